#pragma once

#include <cstdint>
#include <vector>

// A small synthesizer for the game's effects and music: oscillators, noise, filters and envelopes on
// mono float waves at 44.1 kHz. Everything is deterministic, so every build makes the same files.
namespace synth {

constexpr int Rate = 44100;
constexpr float Pi = 3.14159265f;

using Wave = std::vector<float>;

// Deterministic noise source (xorshift).
class Random {
public:
    explicit Random(uint32_t seed) : state(seed ? seed : 1u) {}
    float next();  // uniform in [-1, 1)
    float unit() { return next() * 0.5f + 0.5f; }

private:
    uint32_t state;
};

enum class Shape { Sine, Triangle, Saw, Square };

std::size_t frames(float seconds);
float noteFrequency(int midiNote);

// A tone gliding exponentially from `from` to `to` Hz over its length.
Wave tone(Shape shape, float from, float to, float seconds, float phase = 0.0f);
// Frequency modulation: a bell or metallic ring when the ratio is not whole.
Wave fm(float carrier, float ratio, float index, float seconds, float indexDecay);
// A plucked string (Karplus-Strong).
Wave pluck(float frequency, float seconds, float brightness, Random& random);
Wave noise(float seconds, Random& random);
// Sparse random clicks (crackle of fire, grit of sand).
Wave crackle(float seconds, float perSecond, Random& random);

void lowpass(Wave& wave, float cutoff);
void highpass(Wave& wave, float cutoff);
// Band-pass whose centre glides from `from` to `to` Hz.
void bandpass(Wave& wave, float from, float to, float q);
// Attack then exponential decay to silence over `decay` seconds; fades the tail out.
void envelope(Wave& wave, float attack, float decay);
// Linear fade in and fade out.
void fade(Wave& wave, float in, float out);
// Soft saturation: warmth for growls and roars.
void drive(Wave& wave, float amount);
void gain(Wave& wave, float factor);
void normalize(Wave& wave, float peak);

// Adds `source` times `level` into `target` starting at `at` seconds, growing target as needed.
void mix(Wave& target, const Wave& source, float level, float at = 0.0f);

// A voice-like tone: a saw gliding from->to Hz shaped by two vowel formants, with vibrato.
Wave voice(float from, float to, float seconds, float formant1, float formant2, float vibrato);

}  // namespace synth
