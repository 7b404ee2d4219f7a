/*
 * Decides the renderer profile and builds its settings. settingsFor takes the GL device name from
 * the render system's capabilities and hands it to chosenFor. There a non-empty environment
 * variable, or else the configuration value, may force the profile through choose; with nothing
 * forced, profileOf matches the name against Mesa's rasteriser names. checkForcedProfile runs the
 * same choice at start, so a value naming no profile throws early.
 */
#include "game/render/RendererChoice.h"

#include "common/AsciiCase.h"
#include "game/core/ConfigReader.h"
#include "common/FileError.h"
#include "common/GamePaths.h"

#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

const char* const RendererChoice::Variable = "KORVANTH_RENDERER_PROFILE";
const char* const RendererChoice::ConfigFile = "config/graphicsconfig.txt";
const char* const RendererChoice::ConfigKey = "rendererProfile";

namespace {
std::string lowerCase(const std::string& text) {
    return asciiLowerCase(text);
}

// The configuration's value, or "" when the file or the key is missing (the level's own read of the
// file reports a missing file when it matters).
std::string configuredProfile() {
    try {
        const ConfigReader config(GamePaths::data(RendererChoice::ConfigFile));
        return config.hasKey(RendererChoice::ConfigKey) ? config.getString(RendererChoice::ConfigKey) : "";
    } catch (const FileError&) {
        return "";
    }
}
}  // namespace

RendererProfile RendererChoice::profileOf(const std::string& rendererName) {
    // Lower-casing first lets any capitalisation match, and the substring search finds a driver's
    // name anywhere in the longer GL_RENDERER text.
    const std::string name = lowerCase(rendererName);
    // Mesa's classic swrast driver calls itself "Software Rasterizer".
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(rasteriser) != std::string::npos)
            return RendererProfile::Software;
    // An empty name, as for an unknown renderer, matches nothing and so counts as hardware.
    return RendererProfile::Hardware;
}

RendererProfile RendererChoice::choose(const std::string& rendererName, const std::string& forced,
                                       const std::string& source) {
    // Only the comparison ignores case; the error message quotes `forced` as it was given.
    const std::string value = lowerCase(forced);
    if (value == "software")
        return RendererProfile::Software;
    if (value == "hardware")
        return RendererProfile::Hardware;
    if (value.empty() || value == "auto")
        return profileOf(rendererName);
    throw std::runtime_error(source + " must be \"auto\", \"software\" or \"hardware\", not \"" + forced +
                             "\".");
}

namespace {
// The profile for the renderer, forced by the environment variable or else the configuration.
RendererProfile chosenFor(const std::string& renderer) {
    const char* variable = std::getenv(RendererChoice::Variable);
    // A variable set to an empty string is treated as unset and leaves the choice to the
    // configuration.
    if (variable && *variable)
        return RendererChoice::choose(renderer, variable,
                                      std::string("The environment variable ") + RendererChoice::Variable);
    return RendererChoice::choose(
        renderer, configuredProfile(),
        std::string("The value ") + RendererChoice::ConfigKey + " in " + RendererChoice::ConfigFile);
}
}  // namespace

void RendererChoice::checkForcedProfile() {
    // The profile it returns is dropped; only the exception for a bad forced value matters here.
    chosenFor("");
}

RenderSettings RendererChoice::settingsFor(Ogre::RenderSystem* renderSystem) {
    const Ogre::RenderSystemCapabilities* capabilities =
        renderSystem ? renderSystem->getCapabilities() : nullptr;
    // Without a render system or its capabilities the name is empty, which gives hardware unless
    // forced, and settings.renderer stays empty.
    const std::string renderer = capabilities ? capabilities->getDeviceName() : "";
    RenderSettings settings = RenderSettings::forProfile(chosenFor(renderer));
    settings.renderer = renderer;
    return settings;
}
