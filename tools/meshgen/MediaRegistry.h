#pragma once
// Each source file of the media generator registers the media it writes; main() runs them all.
// A later model (player, bird, creatures, pickups) adds one source file with its own registration.

#include <functional>
#include <string>
#include <vector>

struct MediaOutput {
    std::string meshDir;     // .mesh and .skeleton files
    std::string textureDir;  // .png files
};

using MediaGenerator = std::function<void(const MediaOutput&)>;

struct MediaRegistry {
    static std::vector<std::pair<std::string, MediaGenerator>>& all();
};

struct MediaRegistration {
    MediaRegistration(const std::string& name, MediaGenerator gen) {
        MediaRegistry::all().emplace_back(name, std::move(gen));
    }
};

#define MEDIA_CONCAT2(a, b) a##b
#define MEDIA_CONCAT(a, b) MEDIA_CONCAT2(a, b)
#define REGISTER_MEDIA(name, fn) static MediaRegistration MEDIA_CONCAT(mediaReg_, __LINE__)(name, fn)
