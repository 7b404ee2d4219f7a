#include "game/render/RenderSettings.h"

namespace {
// The level size from which the solids flush pays on the software renderer (measured with the level
// benchmark: below it the flush made the follow camera's frames slower; in real play, measured with
// game_play_bench, the campaign's levels of 67 to 338 tiles were no faster with it).
const int FlushFromTiles = 500;
// The level size from which the groups of squares pay (measured with the level benchmark: with the
// follow camera they paid on no level, seen whole only from 64 x 64 dense levels of 4 096 tiles on;
// the campaign's levels, 67 to 338 tiles, are far below).
const int GroupsFromTiles = 4000;
}  // namespace

const char* nameOf(RendererProfile profile) {
    return profile == RendererProfile::Software ? "software" : "hardware";
}

RenderSettings RenderSettings::forProfile(RendererProfile profile) {
    RenderSettings settings;
    settings.profile = profile;
    const bool software = profile == RendererProfile::Software;
    settings.squareGroups = software;
    settings.squareGroupsFromTiles = GroupsFromTiles;
    settings.solidsFlushed = software;
    settings.solidsFlushFromTiles = FlushFromTiles;
    settings.heapThresholdsFixed = software;
    settings.skyAfterSolids = software;
    settings.solidsFrontToBack = software;
    settings.trilinearFiltering = software;
    settings.skyFullSizeOnly = software;
    settings.colourClearSkipped = software;
    settings.shadowsBounded = software;
    settings.effectsNearestMipmap = software;
    return settings;
}

RenderSettings RenderSettings::none(RendererProfile profile) {
    RenderSettings settings;
    settings.profile = profile;
    settings.staticBatch = false;
    settings.squareGroups = false;
    settings.fixedEffectBounds = false;
    settings.hiddenEffectsFrozen = false;
    settings.tilesOutOfQueries = false;
    settings.emptyEffectsSkipped = false;
    settings.distantEffectsThinned = false;
    settings.solidsFlushed = false;
    settings.heapThresholdsFixed = false;
    settings.skyAfterSolids = false;
    settings.solidsFrontToBack = false;
    settings.trilinearFiltering = false;
    settings.skyFullSizeOnly = false;
    settings.colourClearSkipped = false;
    settings.shadowsBounded = false;
    settings.effectsNearestMipmap = false;
    return settings;
}
