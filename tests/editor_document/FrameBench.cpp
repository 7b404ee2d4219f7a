// One frame of the level view on levels of 0, 1k and 10k tiles (a benchmark, not a test): the
// normal view in the middle of the level, the overview (zoomed out to 25%, sixteen times as much
// level)
// and the normal view with every block selected. Frames are drawn by the machine's software
// renderer into an off-screen 1024 x 768 GLX surface and finished before the clock stops. The
// empty level, in the same run, is the baseline. Run from build/bin under a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ../tests/editor_frame_bench
#include "tests/editor_document/BenchLevel.h"
#include "tests/editor_framework/GlxSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/TarvelGame.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
enum View { Normal = 0, Overview = 1, AllSelected = 2 };

// One surface for the whole run: the benchmark calls each case several times, and a display
// closed after GLX use is not always opened again.
GlxSurface* sharedSurface() {
    static GlxSurface surface(kWidth, kHeight);
    static const bool opened = surface.open();
    return opened ? &surface : nullptr;
}

void frame(benchmark::State& run) {
    const int blocks = static_cast<int>(run.range(0));
    const View view = static_cast<View>(run.range(1));
    GlxSurface* surface = sharedSurface();
    if (!surface) {
        run.SkipWithError("no X display with GLX");
        return;
    }
    win32::setGlProvider(surface);
    HWND window = nullptr;
    TarvelGame* game = surface->startFrameDriver(window);
    if (!game) {
        run.SkipWithError("no GL context");
        win32::setGlProvider(nullptr);
        return;
    }
    {
        // Added as the level view adds it; the world owns it.
        auto* editing = new SelectionEnt(CEngineState::instance()->document);
        CWorld::instance()->entities.add(editing);
        BenchLevel level(editing);
        const int side = blocks > 0 ? level.fill(0, blocks, 50) : 0;
        const float middle = static_cast<float>(side * 50) / 2.0f;
        if (view == AllSelected) {
            const float far = static_cast<float>((side - 1) * 50 + 25);
            level.selectRect(25, 25, far, far);
        }
        if (view == Overview) {
            level.state->variables.get("zoom")->value = 25;
        } else {
            level.state->camera.x = std::max(0.0f, middle - kWidth / 2.0f);
            level.state->camera.y = std::max(0.0f, middle - kHeight / 2.0f);
        }
        game->render();  // images reach the GL before the clock starts
        for (auto _ : run)
            game->render();
        run.counters["selected"] = static_cast<double>(level.sel->selected.size());
    }
    delete game;  // the world and the engine state go with it
    DestroyWindow(window);
    win32::setGlProvider(nullptr);
}

}  // namespace

BENCHMARK(frame)
    ->ArgNames({"blocks", "view"})
    ->ArgsProduct({{0, 1000, 10000}, {Normal, Overview, AllSelected}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
