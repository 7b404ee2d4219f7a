#pragma once

#include "game/render/RenderSettings.h"

#include <string>

namespace Ogre {
class RenderSystem;
}

// Chooses, once at start-up, the speed-ups that pay on the renderer in use (see RenderSettings).
namespace RendererChoice {

// The environment variable that forces a profile: "software" or "hardware" ("auto" or empty leaves
// it to the renderer's name). It wins over the "rendererProfile" value of graphicsconfig.txt.
extern const char* const Variable;
// The configuration file (under the data folder) and its key.
extern const char* const ConfigFile;
extern const char* const ConfigKey;

// The profile a renderer of that GL_RENDERER name gets: software for Mesa's rasterisers (llvmpipe,
// softpipe, swrast), hardware for anything else.
RendererProfile profileOf(const std::string& rendererName);

// The profile for the renderer unless `forced` ("software", "hardware"; "auto" or "" for none)
// says otherwise. Any other value is refused with a std::runtime_error naming `source`.
RendererProfile choose(const std::string& rendererName, const std::string& forced, const std::string& source);

// Refuses, as choose does, a forced value that names no profile: the game checks it at start.
void checkForcedProfile();

// The settings for the render system's renderer, forced by the environment variable or the
// configuration value when either is given.
RenderSettings settingsFor(Ogre::RenderSystem* renderSystem);

}  // namespace RendererChoice
