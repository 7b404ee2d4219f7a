#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
}

// Where one frame's pixel work goes (for game_play_bench --passes): the frame on screen is drawn
// again and again without the game moving, first with nothing in it but the cleared window, then
// adding one pass at a time in the order the frame draws them (the opaque surfaces: tiles, ground,
// characters; their shadows; the sky; the clouds; the effects and other see-through objects; the
// HUD). Each pass's cost is what adding it adds to the frame (the GL driver finished after every
// draw of the frame, the median of the repeats), its pixels the samples it adds that pass the depth
// and stencil tests (an occlusion query around every queue group). Only Ogre's own interfaces: the
// same source builds against an older tree.
class FramePasses {
public:
    struct Pass {
        const char* name;
        double ms[2] = {0, 0};      // summed over the measured frames; [1] with the cuts
        double pixels[2] = {0, 0};  // samples drawn, summed over the measured frames
    };
    // Switches the cuts being measured on (true) or off; none when the build has none to switch.
    using Cuts = std::function<void(bool)>;

    explicit FramePasses(Cuts cuts = nullptr);

    // Measures the frame the window shows now, `repeats` times over, and adds it to the totals. With
    // cuts, the frame is drawn both with and without them (interleaved), and the two pictures are
    // compared pixel by pixel; the cuts are left on.
    void measure(Ogre::RenderWindow* window, int repeats);

    int frames() const { return measured; }
    // A table of the passes, averaged over the measured frames, for docs/performance.md.
    std::string table() const;

private:
    Cuts cuts;
    std::vector<Pass> passes;
    double clearedMs[2] = {0, 0};
    double wholeMs[2] = {0, 0};
    std::vector<double> speedUps;  // per frame, whole frame without the cuts over with them
    int largestDifference = 0;     // of any colour channel, 0..255, over every measured frame
    double differingPixels = 0;    // pixels off by more than the tolerance, over every measured frame
    int measured = 0;
};
