// The sound manager against OpenAL Soft's null device (ALSOFT_DRIVERS=null): the effect pool, the
// music source, lengths, load failures and stale source names.
#include "game/sound/SoundManager.h"
#include "common/FileError.h"

#include "AudioFiles.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

// Test sounds live in their own folder under the sound folder and are named relative to it.
const std::string TestFolder = "test-" + std::to_string(getpid()) + "/";
// Sound names are relative to this folder, itself relative to the working directory, so the tests
// must be started from a folder beside data.
const std::string SoundRoot = "../data/sound/";

// Writes a sine tone of seconds × rate frames per channel, e.g. 0.5 s mono at 44100 Hz gives 22050
// samples, and returns its name relative to SoundRoot, the form loadSound takes.
std::string writeTone(const std::string& name, float seconds, int channels, int rate = 44100) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(float(i) * 0.05f);
    audiofiles::writeWav(SoundRoot + TestFolder + name, samples, channels, rate);
    return TestFolder + name;
}

std::string writeBytes(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any load reads the file.
    std::ofstream(SoundRoot + TestFolder + name, std::ios::binary) << bytes;
    return TestFolder + name;
}

bool playing(int source) {
    // Starts at 0 so that a query that sets nothing reads as not playing.
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

class SoundManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder name holds the process id, so two test runs at once do not write over each
        // other's files.
        std::system(("mkdir -p '" + SoundRoot + TestFolder + "'").c_str());
        loopName = writeTone("loop.wav", 0.5f, 1);
        // The looping tone is loaded once for the whole suite and shared by each test through
        // loopName.
        SoundManager::instance()->loadSound(loopName, true);
    }
    // Removes every file writeTone and writeBytes made.
    static void TearDownTestSuite() { std::system(("rm -rf '" + SoundRoot + TestFolder + "'").c_str()); }

    // SoundManager is one object for the whole process, so each test resets the music, listener,
    // scale and volumes the one before may have changed; effects still playing are not stopped.
    void SetUp() override {
        sound = SoundManager::instance();
        sound->stopMusic();
        sound->setListenerPosition(0, 0, 0);
        sound->setScale(1.0f);
        sound->setSoundVolume(1.0f);
        sound->setMusicVolume(1.0f);
    }

    // Fills the pool with looping effects at ground distance `distance` from the origin along x.
    std::vector<int> fillPool(float distance) {
        std::vector<int> sources;
        for (std::size_t i = 0; i < SoundManager::MaxSources; ++i) {
            // The y of 50 × i does not count, so every effect is the same ground distance from the
            // origin.
            const SoundEntry entry = sound->playSoundAt(loopName, 1.0f, distance, 50.0f * i, 0.0f);
            // Kept even when -1, so the result has one entry per pool slot.
            sources.push_back(entry.source);
        }
        return sources;
    }

    // Static because SetUpTestSuite, which sets it, is static.
    static std::string loopName;
    SoundManager* sound = nullptr;
};

std::string SoundManagerTest::loopName;

TEST_F(SoundManagerTest, AFullPoolGivesWayOnlyToAStrictlyNearerSound) {
    // Pool of 13 at x = 100 .. 112, one unit apart on the ground plane (y does not count).
    std::vector<int> sources;
    for (std::size_t i = 0; i < SoundManager::MaxSources; ++i)
        sources.push_back(sound->playSoundAt(loopName, 1.0f, 100.0f + i, 500.0f, 0.0f).source);
    ASSERT_EQ(sound->getSources().size(), SoundManager::MaxSources);
    for (int s : sources)
        EXPECT_TRUE(playing(s));

    // As far as the farthest (112): not played.
    SoundEntry refused = sound->playSoundAt(loopName, 1.0f, 0.0f, 0.0f, 112.0f);
    // A tie is refused: the entry is a default one with source -1, no name and buffer 0.
    EXPECT_EQ(refused.source, -1);
    EXPECT_EQ(refused.name, "");
    EXPECT_EQ(refused.buffer, 0u);
    EXPECT_EQ(sound->getSources().size(), SoundManager::MaxSources);

    // Nearer: the farthest playing effect is cut off and the new one plays.
    SoundEntry nearer = sound->playSoundAt(loopName, 1.0f, 50.0f, 0.0f, 0.0f);
    ASSERT_NE(nearer.source, -1);
    EXPECT_EQ(nearer.name, loopName);
    EXPECT_TRUE(playing(nearer.source));
    EXPECT_EQ(sound->getSources().size(), SoundManager::MaxSources);
    const std::vector<unsigned int>& pool = sound->getSources();
    const bool farthestGone = sources.back() == nearer.source ||  // OpenAL may reuse the name
                              std::find(pool.begin(), pool.end(), unsigned(sources.back())) == pool.end();
    EXPECT_TRUE(farthestGone);
    // Only the farthest was cut off; every other effect keeps playing.
    for (std::size_t i = 0; i + 1 < sources.size(); ++i)
        EXPECT_TRUE(playing(sources[i])) << i;
}

TEST_F(SoundManagerTest, AListenerRelativeSoundCompetesWithTheListenersDistanceFromTheOrigin) {
    sound->setListenerPosition(100.0f, 0.0f, 0.0f);
    // The whole pool is then 50 from the listener at x 100.
    fillPool(150.0f);                                        // 50 from the listener
    // A sound with no position counts as the listener's distance from the origin, here 100, so it
    // loses to the pool.
    EXPECT_EQ(sound->playSound(loopName, 1.0f).source, -1);  // 100 from the listener: farther

    sound->setListenerPosition(10.0f, 0.0f, 0.0f);  // pool now 140 away, the origin 10
    // At 10 it is nearer than the pool's 140 and takes the place of one of its effects.
    const SoundEntry entry = sound->playSound(loopName, 1.0f);
    ASSERT_NE(entry.source, -1);
    ALint relative = AL_FALSE;
    // The effect is placed relative to the listener, not in the world.
    alGetSourcei(entry.source, AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE);
}

TEST_F(SoundManagerTest, TheSameLoopingSoundTwiceGivesTwoSourcesAndTheEntryKeepsTheSecond) {
    const SoundEntry first = sound->playSoundAt(loopName, 1.0f, 0, 0, 0);
    const SoundEntry second = sound->playSoundAt(loopName, 1.0f, 0, 0, 0);
    ASSERT_NE(first.source, -1);
    ASSERT_NE(second.source, -1);
    EXPECT_NE(first.source, second.source);
    EXPECT_TRUE(playing(first.source));
    EXPECT_TRUE(playing(second.source));
    // The entry for a name holds one source only, the latest one played.
    EXPECT_EQ(sound->findEntry(loopName)->source, second.source);
}

TEST_F(SoundManagerTest, StoppedSourcesAreReclaimedAtTheNextAllocation) {
    const std::string shortName = writeTone("short.wav", 0.02f, 1);
    sound->loadSound(shortName, false);
    const SoundEntry blip = sound->playSound(shortName, 1.0f);
    ASSERT_NE(blip.source, -1);
    // OpenAL's mixer plays it out on its own thread, which a busy machine may run late.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (playing(blip.source) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(playing(blip.source)) << "a 20 ms tone still played after a minute";

    // Stopped sources are collected when a new one is asked for, not when they end: after this
    // call the stopped tone's entry reads -1 and every source left in the pool plays.
    sound->playSound(loopName, 1.0f);
    EXPECT_EQ(sound->findEntry(shortName)->source, -1);
    for (unsigned int s : sound->getSources())
        EXPECT_TRUE(playing(int(s)));
}

TEST_F(SoundManagerTest, ANewMusicReplacesThePreviousOne) {
    const std::string musicName = writeTone("music.wav", 0.5f, 2);
    sound->loadSound(musicName, true);
    sound->setMusicVolume(0.5f);
    const SoundEntry first = sound->playMusic(musicName, 0.8f);
    ASSERT_NE(first.source, -1);
    const SoundEntry second = sound->playMusic(musicName, 0.8f);
    ASSERT_NE(second.source, -1);
    ASSERT_EQ(sound->getMusicSources().size(), 1u);
    EXPECT_EQ(sound->getMusicSources().front(), unsigned(second.source));
    EXPECT_TRUE(playing(second.source));
    ALfloat gain = 0;
    alGetSourcef(second.source, AL_GAIN, &gain);
    // The gain is the call's volume times the music volume: 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(gain, 0.4f);
    ALint looping = AL_FALSE;
    alGetSourcei(second.source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);

    sound->stopMusic();
    EXPECT_TRUE(sound->getMusicSources().empty());
    // Stopping the music deletes its source, not only stops it.
    EXPECT_FALSE(alIsSource(second.source));
    // The entry still holds the deleted number, so code holding it must not count on it, as the
    // next test shows.
    EXPECT_EQ(sound->findEntry(musicName)->source, second.source);  // keeps its old number
}

TEST_F(SoundManagerTest, StaleSourceNamesAndStaleErrorsEndNothing) {
    const SoundEntry music = sound->playMusic(loopName, 1.0f);
    ASSERT_NE(music.source, -1);
    sound->stopMusic();
    // Clears any pending OpenAL error, so the check below sees only what setSoundPosition left.
    alGetError();
    sound->setSoundPosition(music, 1, 2, 3);  // the kept source is gone
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    // An error left by code outside the manager must not be taken by it as its own failure.
    alSourcei(0xdeadbeef, AL_LOOPING, AL_FALSE);  // leaves AL_INVALID_NAME behind
    EXPECT_NO_THROW(sound->playSoundAt(loopName, 1.0f, 0, 0, 0));
}

TEST_F(SoundManagerTest, PositionsAreScaledFromWorldToAudio) {
    sound->setScale(0.5f);
    // With scale 0.5 the world point (10, 20, 30) becomes (5, 10, 15) for OpenAL, and the
    // listener's (2, 4, 6) becomes (1, 2, 3).
    const SoundEntry entry = sound->playSoundAt(loopName, 1.0f, 10.0f, 20.0f, 30.0f);
    ASSERT_NE(entry.source, -1);
    ALfloat x = 0, y = 0, z = 0;
    alGetSource3f(entry.source, AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(y, 10.0f);
    EXPECT_FLOAT_EQ(z, 15.0f);
    sound->setListenerPosition(2.0f, 4.0f, 6.0f);
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, 3.0f);
}

TEST_F(SoundManagerTest, SoundLengthComesFromTheBufferProperties) {
    const std::string second = writeTone("second.wav", 1.0f, 2);
    sound->loadSound(second, false);
    // One second of stereo at 44100 Hz must come out as 1.0 whatever the channel count; an entry
    // with no buffer gives 0.
    EXPECT_FLOAT_EQ(sound->getSoundLength(*sound->findEntry(second)), 1.0f);
    EXPECT_FLOAT_EQ(sound->getSoundLength(SoundEntry()), 0.0f);
}

TEST_F(SoundManagerTest, LoadingAgainKeepsTheFirstBufferAndFlag) {
    const SoundEntry before = *sound->findEntry(loopName);
    // The first load wins: asking again with loop false changes neither the buffer nor the loop
    // flag.
    sound->loadSound(loopName, false);
    EXPECT_EQ(sound->findEntry(loopName)->buffer, before.buffer);
    EXPECT_TRUE(sound->findEntry(loopName)->loop);
}

TEST_F(SoundManagerTest, UnknownNamesPlayNothing) {
    const std::size_t before = sound->getSources().size();
    // Unknown names return -1 and take no slot in the pool.
    EXPECT_EQ(sound->playSound("never/loaded.wav", 1.0f).source, -1);
    EXPECT_EQ(sound->playMusic("never/loaded.ogg", 1.0f).source, -1);
    EXPECT_EQ(sound->getSources().size(), before);
}

TEST_F(SoundManagerTest, LoadFailuresAreReportedWithTheirText) {
    try {
        sound->loadSound(TestFolder + "missing.wav", false);
        FAIL() << "no exception";
    } catch (const FileError& error) {
        // The message names the full path under SoundRoot, and getFile returns that path too.
        EXPECT_EQ(std::string(error.what()),
                  "File " + SoundRoot + TestFolder + "missing.wav could not be opened.");
        EXPECT_EQ(error.getFile(), SoundRoot + TestFolder + "missing.wav");
    }
    // A folder is refused by name, not handed to the decoder.
    for (const std::string name : {std::string("music/."), TestFolder}) {
        try {
            sound->loadSound(name, false);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "File " + SoundRoot + name + " could not be opened.");
        }
    }
    const std::string junk = writeBytes("junk.wav", "this is not a sound file at all");
    try {
        sound->loadSound(junk, false);
        FAIL() << "no exception";
    } catch (const FileError& error) {
        // No entry is left behind for a file the decoder refused.
        EXPECT_EQ(std::string(error.what()), "Unsupported file type.");
    }
    EXPECT_EQ(sound->findEntry(junk), nullptr);
}

TEST_F(SoundManagerTest, TheGamesOwnSoundsAndMusicLoad) {
    for (const char* name : {"Tiles/flipTones/flip_1.wav", "Player/Footsteps/foot_grass_walk.wav",
                             "objects/blood_pickup.ogg", "music/DomesOfDusk.ogg"}) {
        // The game's own files in several folders and both formats must load, each longer than 0.1
        // s.
        EXPECT_NO_THROW(sound->loadSound(name, false)) << name;
        ASSERT_NE(sound->findEntry(name), nullptr) << name;
        EXPECT_GT(sound->getSoundLength(*sound->findEntry(name)), 0.1f) << name;
    }
}

// Run alone in a process of its own by the test below: plays a sound and lets the process end.
TEST_F(SoundManagerTest, DISABLED_PlayThenEndTheProcess) {
    // Leaves an effect and the music playing, so ending the process must close them itself.
    sound->playSound(loopName, 1.0f);
    sound->playMusic(loopName, 1.0f);
}

// Ending the process closes the context and the device: OpenAL finds none left open.
TEST(SoundManagerExit, TheDeviceIsClosedWhenTheProcessEnds) {
    char self[4096];
    // readlink does not end the text with a NUL, hence the one byte kept free and the terminator
    // set below.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    // Runs this same program again with only the disabled test; 2>&1 joins standard error, so a
    // message from OpenAL about a device left open is read too.
    const std::string command = std::string("'") + self +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=SoundManagerTest.DISABLED_PlayThenEndTheProcess 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(pclose(child), 0) << output;
    // Makes sure the filter matched and one test ran, so an empty run cannot pass.
    EXPECT_NE(output.find("1 test"), std::string::npos) << output;
    EXPECT_EQ(output.find("not closed"), std::string::npos) << output;
}

using SoundManagerDeathTest = SoundManagerTest;

TEST_F(SoundManagerDeathTest, AnUnreadableOggEndsTheProgramWithItsMessage) {
    const std::string bad = writeBytes("bad.ogg", "OggS but not really a vorbis stream");
    // EXPECT_EXIT runs the load in a child process, which must end with code 255 and print this
    // message; the dots are escaped because the text is a regular expression.
    EXPECT_EXIT(sound->loadSound(bad, false), ::testing::ExitedWithCode(255),
                "Error opening " + SoundRoot + TestFolder + "bad.ogg for decoding\\.\\.\\.");
}

}  // namespace
