// How long the Custom Maps list of 1,000 levels takes to build beside a profile of 60 MB (a
// benchmark, not a test). The baseline, measured in the same run, is the same list beside a
// profile of one line; the last rows read the profile afresh for each level, as each lookup did
// before, on 10 levels only (at 1,000 it would run for minutes).
// Run from build/bin:   ../tests/game_menus_bench
#include "game/core/profile/MapList.h"
#include "game/core/profile/Profile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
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

// Level files named level0.klf ... of the game's first campaign level.
std::vector<std::string> levels(int count) {
    std::ifstream in("../data/levels/Campaign/level1.klf", std::ios::binary);
    const std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("level" + std::to_string(i) + ".klf");
        if (access((folder() + names.back()).c_str(), F_OK) != 0)
            std::ofstream(folder() + names.back(), std::ios::binary) << level;
    }
    return names;
}

// A profile of about the given size: the listed levels' records last, after records of other levels.
std::string profile(const std::string& name, std::size_t bytes, int listed) {
    const std::string path = folder() + name;
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "another" + std::to_string(i) + ".klf 100 1 0 0\r\n";
    for (int i = 0; i < listed; ++i)
        text += "level" + std::to_string(i) + ".klf " + std::to_string(i + 1) + " 2 1 0\r\n";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

void customList(benchmark::State& state, std::size_t profileBytes) {
    const std::vector<std::string> names = levels(static_cast<int>(state.range(0)));
    const std::string path = profile("p" + std::to_string(profileBytes) + ".profile", profileBytes, 1000);
    for (auto _ : state) {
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

}  // namespace

BENCHMARK_CAPTURE(customList, profile_one_line, 0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(customList, profile_60MB, 60u << 20)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(customListReadPerLevel, profile_60MB, 60u << 20)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
