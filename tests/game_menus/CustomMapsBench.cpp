// How long the level lists take beside a large profile (a benchmark, not a test).
//
// The list alone: the Custom Maps list of 1,000 levels built beside a profile of 60 MB, against the
// same list beside a profile of one line; the last rows read the profile afresh for each level, as
// each lookup did before, on 10 levels only (at 1,000 it would run for minutes). Then one record
// stored into a profile of 63 MiB, the largest the game reads.
//
// The page in the real game: from the click on the main page's Campaign or Custom Maps button to the
// end of the first frame that shows the page, with 1,000 levels beside a profile of 60 MB against
// one level beside an empty profile. The click comes 1 s after the menu's first frame, as a
// player's would. Each run is a game of its own (Ogre started in a child process, its start not
// timed); needs an X display with GLX.
// Run from build/bin, the baseline interleaved with the rest:
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ../tests/game_menus_bench \
//       --benchmark_filter=Page --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "game/app/Entry.h"
#include "common/RegularFile.h"
#include "game/core/profile/MapList.h"
#include "game/core/profile/Profile.h"
#include "game/screens/MainMenuState.h"
#include "tests/game_app/AppSandbox.h"
#include "tests/game_menus/MenuDriver.h"
#include "tests/game_menus/ScriptedApp.h"
#include "tests/support/OgreTestHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string& folder() {
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string& path =
        *new std::string("/tmp/korvanth_bench_custom_" + std::to_string(getpid()) + "/");
    static const bool made = [] {
        std::system(("mkdir -p '" + path + "'").c_str());
        std::atexit([] { std::system(("rm -rf '" + path + "'").c_str()); });
        return true;
    }();
    static_cast<void>(made);
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game's first campaign level, which names its picture (level1.png), as built.
const std::string& sampleLevel() {
    static const std::string level = readFile(KORV_BINARY_DIR "/data/levels/Campaign/level1.klf");
    return level;
}

// Level files named level0.klf ... of the game's first campaign level, in the folder.
std::vector<std::string> levels(int count, const std::string& where = folder()) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("level" + std::to_string(i) + ".klf");
        if (access((where + names.back()).c_str(), F_OK) != 0)
            std::ofstream(where + names.back(), std::ios::binary) << sampleLevel();
    }
    return names;
}

// A profile of about the given size: the listed levels' records last, after records of other levels.
std::string profileText(std::size_t bytes, int listed) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "another" + std::to_string(i) + ".klf 100 1 0 0\r\n";
    for (int i = 0; i < listed; ++i)
        text += "level" + std::to_string(i) + ".klf " + std::to_string(i + 1) + " 2 1 0\r\n";
    return text;
}

std::string profile(const std::string& name, std::size_t bytes, int listed) {
    const std::string path = folder() + name;
    std::ofstream(path, std::ios::binary) << profileText(bytes, listed);
    return path;
}

void customList(benchmark::State& state, std::size_t profileBytes) {
    const std::vector<std::string> names = levels(static_cast<int>(state.range(0)));
    const std::string path = profile("p" + std::to_string(profileBytes) + ".profile", profileBytes, 1000);
    for (auto _ : state) {
        // A new time on the file: the last read is not kept for it, the profile is read again.
        state.PauseTiming();
        utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
        state.ResumeTiming();
        // What the page does: one profile for the whole list.
        const auto maps = MapList::loadCustom(Profile(path), names, folder());
        benchmark::DoNotOptimize(maps.size());
    }
}

void customListReadPerLevel(benchmark::State& state, std::size_t profileBytes) {
    const std::vector<std::string> names = levels(static_cast<int>(state.range(0)));
    const std::string path = profile("p" + std::to_string(profileBytes) + ".profile", profileBytes, 1000);
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& name : names) {
            ProfileRecord record;
            found += Profile(path).lookup(name, record);
        }
        benchmark::DoNotOptimize(found);
    }
}

// One record stored into the largest profile the game reads (just under RegularFile::MaxBytes): what
// another copy holding the lock may take, and so how long the last write at the program's end
// waits for it (Profile::LastLockWait).
void storeIntoTheLargestProfile(benchmark::State& state) {
    const std::string path = folder() + "largest.profile";
    std::string text = profileText(RegularFile::MaxBytes - (1 << 20), 1000);
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        state.ResumeTiming();
        std::string error;
        if (!Profile(path).store("level0.klf", ProfileRecord{1, 3, 3, 3}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

// Buttons of the main page, in its 800 x 600 frame.
enum PageButton { CampaignButton, CustomMapsButton };

// From the menu's first frame to the click.
constexpr std::chrono::seconds PlayersPause(1);

// In a child process: a run folder whose campaign (Campaign) or custom-level folder (Custom Maps)
// holds the levels, each with the picture it names beside it, and whose profile is of the given
// size; the real game started there clicks the page's button. Returns the seconds from the click
// to the end of the frame that first shows the page, or a negative number when the run failed.
double timePage(PageButton button, int count, std::size_t profileBytes) {
    AppSandbox sandbox("menus_page_bench");
    const std::string profilePath = menudriver::separateProfiles(sandbox.binDir());
    korvtest::writePreparedOgreConfig(sandbox.binDir() + "/ogre.cfg", 800, 600);
    std::string where = "../UserCreated/";
    if (button == CampaignButton) {
        where = "../data/levels/Campaign/";
        if (unlink("../data/levels/Campaign") != 0 || mkdir(where.c_str(), 0755) != 0)
            return -1;
    }
    std::string list;
    for (const std::string& name : levels(count, where))
        list += name + "\r\n";
    std::ofstream(where + "campaign.maps", std::ios::binary) << list;
    std::ofstream(where + "level1.png", std::ios::binary)
        << readFile(KORV_BINARY_DIR "/data/levels/Campaign/level1.png");
    std::ofstream(profilePath, std::ios::binary) << (profileBytes ? profileText(profileBytes, count) : "");

    ScriptedApp app(nullptr);  // the game's own first screen
    app.frameLimit = 3000;
    MainMenuState* menu = nullptr;
    const int page = button == CampaignButton ? MainMenuState::CampaignPage : MainMenuState::CustomMapPage;
    std::chrono::steady_clock::time_point shown, clicked, drawn;
    app.steps = {
        [&] {
            menu = dynamic_cast<MainMenuState*>(app.getCurrentState());
            shown = std::chrono::steady_clock::now();
            return menu != nullptr;
        },
        // A player's click comes a while after the menu shows: the pointer has to reach the button.
        [&] { return std::chrono::steady_clock::now() - shown >= PlayersPause; },
        [&] {
            menudriver::pointAt(app, 180, button == CampaignButton ? 195 : 260);
            clicked = std::chrono::steady_clock::now();
            menudriver::click(app);
            return true;
        },
        // The page is made at the start of a frame; the frame after it begins once it is drawn.
        [&] { return menu->getPage() == page; },
        [&] {
            drawn = std::chrono::steady_clock::now();
            return true;
        },
    };
    if (runApplication(app) != 0 || app.stepsDone != app.steps.size() || !menu)
        return -1;
    const std::size_t listed =
        button == CampaignButton ? menu->getCampaignMaps().size() : menu->getCustomMaps().size();
    if (listed != static_cast<std::size_t>(count))
        return -1;
    return std::chrono::duration<double>(drawn - clicked).count();
}

// One run of the game in a child process (Ogre starts once a process), its time through a pipe.
double timePageInChild(PageButton button, int count, std::size_t profileBytes) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const double seconds = timePage(button, count, profileBytes);
        const ssize_t written = write(ends[1], &seconds, sizeof seconds);
        _exit(written == sizeof seconds ? 0 : 1);
    }
    close(ends[1]);
    double seconds = -1;
    if (child < 0 || read(ends[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    close(ends[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return seconds;
}

void page(benchmark::State& state, PageButton button) {
    const int count = static_cast<int>(state.range(0));
    const std::size_t profileBytes = static_cast<std::size_t>(state.range(1)) << 20;
    for (auto _ : state) {
        const double seconds = timePageInChild(button, count, profileBytes);
        if (seconds < 0) {
            state.SkipWithError("the game did not show the page (is there an X display with GLX?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

}  // namespace

BENCHMARK_CAPTURE(customList, profile_one_line, 0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(customList, profile_60MB, 60u << 20)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(customListReadPerLevel, profile_60MB, 60u << 20)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(storeIntoTheLargestProfile)->Unit(benchmark::kMillisecond)->Iterations(3);
// Arguments: levels, profile size in MB. The first row of each page is its baseline.
BENCHMARK_CAPTURE(page, CustomMapsPage, CustomMapsButton)
    ->Args({1, 0})
    ->Args({1000, 60})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page, CampaignPage, CampaignButton)
    ->Args({1, 0})
    ->Args({1000, 60})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
