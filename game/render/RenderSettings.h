#pragma once

#include <string>

// The kind of renderer that draws the game. Some speed-ups pay only on a software rasteriser (Mesa's
// llvmpipe, softpipe or swrast, the only renderer of a machine without a graphics card), where every
// draw call and every idle rasteriser thread costs the CPU; a graphics card's driver is better left
// to itself.
enum class RendererProfile { Software, Hardware };

const char* nameOf(RendererProfile profile);

// What the scene does to draw faster: one object for every speed-up of game/render. The scene takes
// it once at set-up (SceneContext::setup); the level benchmark and the tests switch the speed-ups by
// handing a changed copy to SceneSpeedUps::configure.
struct RenderSettings {
    RendererProfile profile = RendererProfile::Software;
    // What the GL driver calls itself (GL_RENDERER), for reports; empty when not known.
    std::string renderer;

    // The tiles whose looks never change, and the platforms while they rest, drawn from one static
    // batch per square of 8 x 8 cells (LevelScenery).
    bool staticBatch = true;
    // What each frame after a load spends on building the static batch, at most (it builds one
    // square or group even when that takes longer): a few milliseconds of the machine's own time,
    // so the level shows at once and the frames stay smooth. How many a frame builds then depends
    // on how busy the machine is; at 0 every frame builds exactly one, as the tests have it, so that
    // what a frame shows does not.
    double batchBuildMsPerFrame = 4.0;
    // Every 2 x 2 squares also batched as one, drawn in their place while the view takes in all four.
    // Halves a big level's draw calls for twice the batches' memory: software only, and only on a
    // level of at least squareGroupsFromTiles tiles. On a smaller one a group seldom has all four
    // squares in view, and the memory buys nothing.
    bool squareGroups = true;
    int squareGroupsFromTiles = 0;
    // Tile effects keep bounds that hold every particle they can emit (TileEffects).
    bool fixedEffectBounds = true;
    // A tile effect out of view for half a second stops simulating until it is seen again.
    bool hiddenEffectsFrozen = true;
    // Scene queries (the sun's search for shadow casters) pass over the tile entities (TileEntity).
    bool tilesOutOfQueries = true;
    // An effect with no particle leaves itself out of the frame (ParticleEffect).
    bool emptyEffectsSkipped = true;
    // The save pads' smoke thins out with distance from the camera (ParticleEffect): fewer sprites
    // where the smoke is a few pixels high.
    bool distantEffectsThinned = true;
    // The solids flushed to GL before a frame's first blended draw (SolidsFlush): software only, and
    // only on a level of at least solidsFlushFromTiles tiles. On a small level the rasteriser's
    // second start each frame costs more than the overlap saves.
    bool solidsFlushed = true;
    int solidsFlushFromTiles = 0;
    // The C library's heap keeps freed memory for reuse at fixed thresholds, so the GL driver's
    // scratch memory is not handed back to the system and fetched again each frame. Process-wide:
    // applied once at set-up, never switched afterwards. Software only.
    bool heapThresholdsFixed = true;
    // The sky box drawn after the opaque surfaces, where the depth test leaves it only the pixels
    // they do not cover, and the see-through draws after the sky (DrawOrder). Software only: the
    // rasteriser shades every pixel it is given.
    bool skyAfterSolids = true;
    // The opaque surfaces drawn nearest first, so the depth test rejects what lies behind them
    // before it is shaded (DrawOrder). Software only.
    bool solidsFrontToBack = true;
    // Textures filtered trilinearly instead of anisotropically. Unlike the others this one changes
    // pixels (surfaces seen at a grazing angle come out blurrier), and it is here because the
    // software rasteriser's anisotropic filtering now and then takes seconds over one frame: the
    // samples it takes for a very stretched pixel run away. A graphics card keeps the anisotropy.
    bool trilinearFiltering = true;
    // The sky box's cube textures read from their full-size level only, and the window's colour not
    // cleared while the sky box covers what nothing else does (SkyFill). Neither changes a pixel.
    // Software only: the rasteriser does the work a graphics card does for nothing.
    bool skyFullSizeOnly = true;
    bool colourClearSkipped = true;
    // The sun's shadow volumes and the quad that darkens what they mark kept, by the scissor test,
    // to the part of the window the shadows can reach (ShadowBound). Changes no pixel. Software only:
    // a graphics card rejects the rest of the quad for nothing.
    bool shadowsBounded = true;
    // The particle sprites' and the clouds' textures read from their nearest mipmap level instead of
    // a blend of the two nearest (EffectMipmaps). Changes pixels inside the sprites by a few steps.
    // Software only: a graphics card keeps the blend.
    bool effectsNearestMipmap = true;

    // The speed-ups that pay on the given renderer.
    static RenderSettings forProfile(RendererProfile profile);
    // Every speed-up off (the heap's thresholds included), for measuring what they save.
    static RenderSettings none(RendererProfile profile);
};
