/*
 * Keeps one process-wide manager that opens the OpenAL device through ALUT, turns sound files into
 * OpenAL buffers and hands out a source for each play. A sound must be loaded by name before it
 * can play. Each play looks the name up, takes a source, and returns a copy of the entry carrying
 * that source. Effect sources are capped at MaxSources and recycled once stopped; otherwise the
 * farthest playing one gives way to a nearer sound. Music keeps its own list, in which a new track
 * replaces the oldest. Without a device, loads still check the file and record an entry with
 * buffer 0, and every play returns an empty entry.
 */
#include "game/sound/SoundManager.h"

#include "common/GamePaths.h"
#include "common/FileError.h"
#include "common/RegularFile.h"

#include <AL/al.h>
#include <AL/alut.h>
#include <OgreLogManager.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>
#include <utility>

SoundManager* SoundManager::instance() {
    // Created on first call and never deleted. The device is closed by the atexit handler that
    // init registers, not by a destructor.
    static SoundManager* manager = new SoundManager();
    return manager;
}

SoundManager::SoundManager() : scale(1.0f), musicVolume(1.0f), soundVolume(1.0f) {
    init();
}

void SoundManager::init() {
    baseFolder = GamePaths::data("sound/");
    scale = musicVolume = soundVolume = 1.0f;
    // A failed open leaves device false and returns before the exit handler is registered, so no
    // close ever runs for a device that never opened.
    if (!alutInit(nullptr, nullptr)) {
        const std::string warning = "No sound device could be opened (" + alutErrorMessage(alutGetError()) +
                                    "): the game plays without sound.";
        std::cerr << warning << std::endl;
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage(warning, Ogre::LML_CRITICAL);
        return;
    }
    device = true;
    // The manager lives to the end of the process: whichever way the process ends (main returning,
    // an error, exit), the device and context are closed before OpenAL's own clean-up runs. A forked
    // child has no mixer thread to stop and leaves the device to its parent.
    static const pid_t opener = getpid();
    std::atexit([] {
        if (getpid() == opener)
            SoundManager::instance()->closeDevice();
    });

    // Places the listener at the origin, facing negative z with y up. The listener setters below
    // change this later.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
}

SoundEntry* SoundManager::find(const std::string& name) {
    // Searches from the back, so the most recently added entry with a given name is found first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

const SoundEntry* SoundManager::findEntry(const std::string& name) const {
    return const_cast<SoundManager*>(this)->find(name);
}

void SoundManager::loadSound(const std::string& name, bool loop) {
    // Loading a name already present does nothing, even with a different loop flag: the first
    // load's flag stays.
    if (!find(name))
        loadBuffer(name, loop);
}

void SoundManager::closeDevice() {
    // Music goes first, then effect sources, then buffers, because OpenAL will not delete a buffer
    // still attached to a source. alutExit runs last, once nothing is left open.
    stopMusic();
    for (const ALuint source : sources)
        if (alIsSource(source))
            alDeleteSources(1, &source);
    sources.clear();
    for (SoundEntry& entry : entries)
        if (alIsBuffer(entry.buffer))
            alDeleteBuffers(1, &entry.buffer);
    entries.clear();
    alutExit();
}

void SoundManager::loadBuffer(const std::string& name, bool loop) {
    const std::string path = baseFolder + name;
    // A folder (a music name such as ".") is no sound: refused by name, like a missing file.
    if (!RegularFile::isReadable(path))
        throw FileError(path, "File " + path + " could not be opened.");
    // With no device an entry with buffer 0 is still kept, so the name counts as loaded and
    // loadSound does not try again.
    if (!device) {
        entries.emplace_back(name, 0, loop);
        return;
    }

    alGetError();  // a stale error must not be blamed on this load
    alutGetError();
    ALuint buffer = 0;
    // Any path containing ".ogg" anywhere goes to the Vorbis decoder; every other file is left to
    // ALUT's loader.
    if (path.find(".ogg") != std::string::npos) {
        alGenBuffers(1, &buffer);
        throwIfAlError();
        std::vector<char> samples;
        int format = 0, frequency = 0;
        decodeOgg(path, samples, format, frequency);
        // The whole decoded stream goes into one buffer, so a long track is held in memory in
        // full.
        alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size()), frequency);
        throwIfAlError();
    } else {
        buffer = alutCreateBufferFromFile(path.c_str());
        const ALenum error = alutGetError();
        if (error != ALUT_ERROR_NO_ERROR)
            throw FileError(path, alutErrorMessage(error));
    }
    // The entry starts without a source; one is assigned at each play.
    entries.emplace_back(name, buffer, loop);
}

void SoundManager::decodeOgg(const std::string& path, std::vector<char>& samples, int& format,
                             int& frequency) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::cerr << "Cannot open " << path << " for reading..." << std::endl;
        std::exit(-1);
    }
    OggVorbis_File ogg;
    if (ov_open(file, &ogg, nullptr, 0) != 0) {
        std::fclose(file);
        std::cerr << "Error opening " << path << " for decoding..." << std::endl;
        std::exit(-1);
    }
    const vorbis_info* info = ov_info(&ogg, -1);
    // Any channel count other than one is declared stereo. ov_read below is asked for 16-bit
    // samples to match.
    format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    frequency = static_cast<int>(info->rate);

    char chunk[32768];
    int bitstream = 0;
    for (;;) {
        // The arguments ask for little-endian (0), 16-bit (2), signed (1) samples. ov_read returns
        // 0 at the end of the stream and a negative value on a decoding error.
        const long bytes = ov_read(&ogg, chunk, sizeof chunk, 0, 2, 1, &bitstream);
        if (bytes < 0) {
            ov_clear(&ogg);
            std::cerr << "Error decoding " << path << "..." << std::endl;
            std::exit(-1);
        }
        if (bytes == 0)
            break;
        // Each chunk is appended as it is read. A full 32768-byte chunk of 16-bit stereo holds
        // 8192 sample frames.
        samples.insert(samples.end(), chunk, chunk + bytes);
    }
    ov_clear(&ogg);  // also closes the file
}

void SoundManager::releaseEntrySource(unsigned int source) {
    // Only the stored entry forgets its source; copies already handed to callers keep the old
    // number.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->source == static_cast<int>(source)) {
            it->source = -1;
            return;
        }
    }
}

unsigned int SoundManager::createSource(const SoundEntry& entry, float gain) {
    alGetError();  // clear a stale error so only this set-up is tested
    ALuint source = 0;
    alGenSources(1, &source);
    throwIfAlError();
    // The source starts listener-relative at the origin, so a plain playSound is heard at the
    // listener wherever it stands. playSoundAt switches it to world coordinates afterwards.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(entry.buffer));
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcef(source, AL_GAIN, gain);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, entry.loop ? AL_TRUE : AL_FALSE);
    throwIfAlError();
    return source;
}

void SoundManager::allocateSource(SoundEntry& entry, float gain, float x, float y, float z) {
    // Reset first, so every early return below leaves the entry without a source.
    entry.source = -1;
    if (!device || !alIsBuffer(entry.buffer))
        return;

    // Before the sweep, room is certain only when fewer than MaxSources are listed. The sweep can
    // free more.
    bool free = sources.size() < MaxSources;

    // Reclaim every source that has stopped playing; names OpenAL no longer knows stay listed.
    for (std::size_t i = 0; i < sources.size();) {
        const ALuint source = sources[i];
        if (alIsSource(source)) {
            ALint state = AL_STOPPED;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) {
                releaseEntrySource(source);
                alDeleteSources(1, &source);
                sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
                free = true;
                continue;
            }
        }
        ++i;
    }

    if (!free) {
        // All sources play: the farthest one on the ground plane gives way to a strictly nearer sound.
        ALfloat lx = 0, ly = 0, lz = 0;
        alGetListener3f(AL_POSITION, &lx, &ly, &lz);
        std::vector<std::pair<float, std::size_t>> distances;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            ALfloat px = 0, py = 0, pz = 0;
            alGetSource3f(sources[i], AL_POSITION, &px, &py, &pz);
            distances.emplace_back((lx - px) * (lx - px) + (lz - pz) * (lz - pz), i);
        }
        std::sort(distances.begin(), distances.end());
        const float newDistance = (lx - x * scale) * (lx - x * scale) + (lz - z * scale) * (lz - z * scale);
        // Written as a negation so that a tie keeps the playing sound: a new sound at squared
        // distance 25 does not take a farthest one at 25. A sound that loses keeps source -1, and
        // its play call returns an empty entry.
        if (!(distances.back().first > newDistance))
            return;
        const std::size_t farthest = distances.back().second;
        const ALuint source = sources[farthest];
        releaseEntrySource(source);
        if (alIsSource(source))
            alDeleteSources(1, &source);
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(farthest));
    }

    // The gain is fixed when the source is created, as gain times soundVolume: 0.5 at volume 0.8
    // plays at 0.4.
    const unsigned int source = createSource(entry, gain * soundVolume);
    sources.push_back(source);
    entry.source = static_cast<int>(source);
}

void SoundManager::allocateMusicSource(SoundEntry& entry, float gain) {
    entry.source = -1;
    if (!device || !alIsBuffer(entry.buffer))
        return;
    // A new track takes the place of the oldest music source. Stopped music sources are not swept
    // the way effect sources are.
    if (!musicSources.empty()) {
        const ALuint old = musicSources.front();
        if (alIsSource(old))
            alDeleteSources(1, &old);
        musicSources.erase(musicSources.begin());
    }
    const unsigned int source = createSource(entry, gain * musicVolume);
    musicSources.push_back(source);
    entry.source = static_cast<int>(source);
}

SoundEntry SoundManager::playSound(const std::string& name, float gain) {
    SoundEntry* entry = find(name);
    if (!entry)
        return SoundEntry();
    allocateSource(*entry, gain, 0.0f, 0.0f, 0.0f);
    // No device, no buffer or a lost contest for a source all give -1 here, and the caller gets an
    // empty entry instead of an error.
    if (entry->source == -1)
        return SoundEntry();
    alSourcePlay(static_cast<ALuint>(entry->source));
    // The returned copy carries the source number, so a looping sound can later be moved with
    // setSoundPosition.
    return *entry;
}

SoundEntry SoundManager::playSoundAt(const std::string& name, float gain, float x, float y, float z) {
    SoundEntry* entry = find(name);
    if (!entry)
        return SoundEntry();
    allocateSource(*entry, gain, x, y, z);
    if (entry->source == -1)
        return SoundEntry();
    // allocateSource created the source listener-relative; positioning it here, before play
    // starts, makes it absolute at the scaled spot.
    setSourcePosition(entry->source, x, y, z);
    alSourcePlay(static_cast<ALuint>(entry->source));
    return *entry;
}

SoundEntry SoundManager::playMusic(const std::string& name, float gain) {
    SoundEntry* entry = find(name);
    if (!entry)
        return SoundEntry();
    allocateMusicSource(*entry, gain);
    if (entry->source == -1)
        return SoundEntry();
    alSourcePlay(static_cast<ALuint>(entry->source));
    return *entry;
}

void SoundManager::stopMusic() {
    for (auto it = musicSources.rbegin(); it != musicSources.rend(); ++it) {
        const ALuint source = *it;
        if (alIsSource(source))
            alDeleteSources(1, &source);
    }
    musicSources.clear();
}

void SoundManager::setSoundPosition(const SoundEntry& entry, float x, float y, float z) {
    if (entry.source != -1)
        setSourcePosition(entry.source, x, y, z);
}

void SoundManager::setSourcePosition(int source, float x, float y, float z) {
    // A kept source may have been reclaimed since: touching a dead name would leave an error behind.
    if (!device || source < 0 || !alIsSource(static_cast<ALuint>(source)))
        return;
    // Once positioned, a source stays in world space. Each coordinate is multiplied by scale, as
    // the listener's are.
    alSourcei(static_cast<ALuint>(source), AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(static_cast<ALuint>(source), AL_POSITION, x * scale, y * scale, z * scale);
}

void SoundManager::setListenerPosition(float x, float y, float z) {
    // Without a device the listener calls return at once, so menus may set the listener whether or
    // not sound opened.
    if (!device)
        return;
    alListener3f(AL_POSITION, x * scale, y * scale, z * scale);
}

void SoundManager::setListenerOrientation(float x, float y, float z) {
    if (!device)
        return;
    const ALfloat orientation[6] = {x, y, z, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
}

float SoundManager::getSoundLength(const SoundEntry& entry) const {
    if (!device || !alIsBuffer(entry.buffer))
        return 0.0f;
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(entry.buffer, AL_SIZE, &size);
    alGetBufferi(entry.buffer, AL_CHANNELS, &channels);
    alGetBufferi(entry.buffer, AL_BITS, &bits);
    alGetBufferi(entry.buffer, AL_FREQUENCY, &frequency);
    // Bytes times eight, divided by channels, bits and frequency, gives seconds. For example,
    // 176400 bytes of 16-bit stereo at 44100 Hz is 176400 * 8 / (2 * 16 * 44100) = 1 second. Zero
    // channels, bits or frequency return 0 instead of dividing by zero.
    const float divisor = static_cast<float>(channels) * bits * frequency;
    return divisor > 0 ? static_cast<float>(size) * 8.0f / divisor : 0.0f;
}

void SoundManager::throwIfAlError() {
    // Reading the error also clears OpenAL's error state. The exception text is the code's name
    // from alErrorText, which is empty for a code the table lacks.
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        throw std::runtime_error(alErrorText(error));
}

std::string SoundManager::alErrorText(int code) {
    switch (code) {
        case AL_NO_ERROR: return "AL_NO_ERROR";
        case AL_INVALID_NAME: return "AL_INVALID_NAME";
        case AL_INVALID_ENUM: return "AL_INVALID_ENUM";
        case AL_INVALID_VALUE: return "AL_INVALID_VALUE";
        case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION";
        case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY";
        default: return "";
    }
}

std::string SoundManager::alutErrorText(int code) {
    switch (code) {
        case ALUT_ERROR_OUT_OF_MEMORY: return "ALUT ran out of memory.";
        case ALUT_ERROR_INVALID_OPERATION: return "ALUT has not been initialised.";
        case ALUT_ERROR_NO_CURRENT_CONTEXT: return "There is no current AL context.";
        case ALUT_ERROR_AL_ERROR_ON_ENTRY:
            return "There was already an AL error on entry to alutCreateBufferFromFile.";
        case ALUT_ERROR_ALC_ERROR_ON_ENTRY:
            return "There was already an ALC error on entry to alutCreateBufferFromFile.";
        case ALUT_ERROR_GEN_BUFFERS: return "There was an error generating an AL buffer.";
        case ALUT_ERROR_BUFFER_DATA: return "There was an error passing buffer data to AL.";
        case ALUT_ERROR_IO_ERROR: return "I/O error, consult errno for more details.";
        case ALUT_ERROR_UNSUPPORTED_FILE_TYPE: return "Unsupported file type.";
        case ALUT_ERROR_UNSUPPORTED_FILE_SUBTYPE:
            return "Unsupported mode within an otherwise usable file type.";
        case ALUT_ERROR_CORRUPT_OR_TRUNCATED_DATA: return "The sound data was corrupt or truncated.";
        default: return "";
    }
}

// The table's text, or ALUT's own description for a code the table lacks (opening the device fails
// with such a code, and an empty message would tell the player nothing).
std::string SoundManager::alutErrorMessage(int code) {
    std::string text = alutErrorText(code);
    if (text.empty())
        text = alutGetErrorString(code);
    return text;
}
