#pragma once

#include "game/sound/SoundEntry.h"

#include <string>
#include <vector>

// The game's only access to OpenAL and ALUT. Every sound is loaded once into a buffer, named by its
// path under the data folder's "sound/" (".ogg" files are decoded whole with libvorbisfile, anything else goes
// through ALUT). Effects play on a pool of at most 13 sources, either relative to the listener or at
// a world position times the world-to-audio scale; when the pool is full the farthest playing effect
// gives way to a nearer new one. Music plays on a separate source that each new music replaces.
// Buffers live for the whole run; a source is deleted when stopped, replaced or reclaimed.
// A sound file that cannot be loaded is thrown as a FileError, a failure of OpenAL itself as a
// std::runtime_error. Created on first use, never deleted.
//
// Without a sound device (no audio hardware, or OpenAL finding no driver) the game plays silently:
// the manager says so once in the log and on standard error, still checks that every sound file
// is there, and plays nothing.
class SoundManager {
public:
    static constexpr std::size_t MaxSources = 13;

    static SoundManager* instance();
    // False when no sound device could be opened: nothing is heard.
    bool hasDevice() const { return device; }

    // Loads the file once; a name already loaded keeps its buffer and its loop flag.
    void loadSound(const std::string& name, bool loop);

    // Each returns a copy of the entry; an empty entry (no name, buffer 0, source -1) when the name
    // was never loaded or no source could be had.
    SoundEntry playSound(const std::string& name, float gain);
    SoundEntry playSoundAt(const std::string& name, float gain, float x, float y, float z);
    SoundEntry playMusic(const std::string& name, float gain);
    void stopMusic();

    void setSoundPosition(const SoundEntry& entry, float x, float y, float z);
    void setSourcePosition(int source, float x, float y, float z);
    void setListenerPosition(float x, float y, float z);
    void setListenerOrientation(float x, float y, float z);

    void setScale(float value) { scale = value; }
    // A new volume affects only sources allocated afterwards.
    void setMusicVolume(float value) { musicVolume = value; }
    void setSoundVolume(float value) { soundVolume = value; }
    float getMusicVolume() const { return musicVolume; }
    float getSoundVolume() const { return soundVolume; }

    // Seconds of sound in the entry's buffer; 0 when it holds no valid buffer.
    float getSoundLength(const SoundEntry& entry) const;

    // Read-only views for the screens and tests.
    const std::vector<unsigned int>& getSources() const { return sources; }
    const std::vector<unsigned int>& getMusicSources() const { return musicSources; }
    const SoundEntry* findEntry(const std::string& name) const;

    static std::string alErrorText(int code);
    static std::string alutErrorText(int code);

private:
    SoundManager();
    void init();
    // Deletes every source and buffer and closes the context and the device (at process exit).
    void closeDevice();

    SoundEntry* find(const std::string& name);
    void loadBuffer(const std::string& name, bool loop);
    static void decodeOgg(const std::string& path, std::vector<char>& samples, int& format, int& frequency);

    void allocateSource(SoundEntry& entry, float gain, float x, float y, float z);
    void allocateMusicSource(SoundEntry& entry, float gain);
    // Generates a source and sets it up for the entry (pitch 1, the gain, at the origin relative to
    // the listener, still, the entry's looping). Returns its name.
    unsigned int createSource(const SoundEntry& entry, float gain);
    // The last entry that holds this source forgets it.
    void releaseEntrySource(unsigned int source);
    void throwIfAlError();
    static std::string alutErrorMessage(int code);

    std::vector<unsigned int> sources;
    std::vector<unsigned int> musicSources;
    std::vector<SoundEntry> entries;
    std::string baseFolder;
    float scale;
    float musicVolume;
    float soundVolume;
    bool device = false;
};
