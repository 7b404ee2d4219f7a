// How fast each game reader refuses a file of 100 MB (a benchmark, not a test). The baseline,
// measured in the same run, is the same reader on a small file of the game's own; the last entry
// reads the 100 MB file through a plain text stream line by line, as the readers did before
// they were bounded, to show what the refusal spares.
// Run from build/bin:   ../tests/game_core_bench
#include "game/core/ConfigReader.h"
#include "common/FileError.h"
#include "game/core/TextTable.h"
#include "game/core/profile/Profile.h"
#include "game/creatures/CreatureConfig.h"
#include "game/hud/LayoutConfig.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// A sparse file: made at once, and only a reader that reads it pays for its size.
const std::string& hugeFile() {
    static const std::string path = [] {
        const std::string p = "/tmp/korvanth_bench_huge_" + std::to_string(getpid()) + ".klf";
        std::ofstream(p) << "medalTime: 60\n";
        if (truncate(p.c_str(), 100 << 20) != 0)
            std::perror(p.c_str());
        std::atexit([] { unlink(hugeFile().c_str()); });
        return p;
    }();
    return path;
}

const std::string Small = "../data/config/playerconfig.txt";
const std::string SmallLayout = "../data/config/menuconfig.txt";
const std::string SmallTexts = "../data/config/text.txt";
const std::string SmallProfile = "../data/profiles/Default.profile";
const std::string SmallCreature = "../data/config/Creatures/Rabbit/rabbitconfig_normal.txt";

using ReadFile = std::function<void(const std::string&)>;

void run(benchmark::State& state, const ReadFile& read, const std::string& path) {
    ConfigReader::setCaching(false);
    for (auto _ : state) {
        try {
            read(path);
        } catch (const FileError& refusal) {
            benchmark::DoNotOptimize(std::strlen(refusal.what()));
        }
    }
}

const ReadFile config = [](const std::string& p) { ConfigReader(p).hasKey("speedRun"); };
const ReadFile texts = [](const std::string& p) { TextTable{p}; };
const ReadFile profile = [](const std::string& p) {
    ProfileRecord record;
    Profile(p).lookup("level1.klf", record);
};
const ReadFile layout = [](const std::string& p) { LayoutConfig().readMenuConfig(p); };
const ReadFile creature = [](const std::string& p) { CreatureConfig::readByPosition(p, {1}); };

void unboundedLineScan(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(hugeFile(), std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

}  // namespace

BENCHMARK_CAPTURE(run, config_small, config, Small);
BENCHMARK_CAPTURE(run, config_100MB, config, hugeFile());
BENCHMARK_CAPTURE(run, text_table_small, texts, SmallTexts);
BENCHMARK_CAPTURE(run, text_table_100MB, texts, hugeFile());
BENCHMARK_CAPTURE(run, profile_small, profile, SmallProfile);
BENCHMARK_CAPTURE(run, profile_100MB, profile, hugeFile());
BENCHMARK_CAPTURE(run, layout_small, layout, SmallLayout);
BENCHMARK_CAPTURE(run, layout_100MB, layout, hugeFile());
BENCHMARK_CAPTURE(run, creature_small, creature, SmallCreature);
BENCHMARK_CAPTURE(run, creature_100MB, creature, hugeFile());
BENCHMARK(unboundedLineScan)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
