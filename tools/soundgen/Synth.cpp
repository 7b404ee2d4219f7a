/*
 * Implements the synth functions as plain transforms on mono float waves. Generators allocate
 * `frames(seconds)` samples, and filters and level tools then change a wave in place. All
 * randomness comes from a caller-owned `Random` whose state advances with every sample drawn, so
 * the same seed and call order give the same output. `voice` combines phase accumulation,
 * `bandpass` and `mix`.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

float Random::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing the 32-bit state by 2^31 gives [0, 2), and subtracting 1 shifts that to [-1, 1).
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

std::size_t frames(float seconds) {
    // Negative durations give zero frames, and fractions truncate, so 0.5 s gives 22050 frames.
    return static_cast<std::size_t>(std::max(0.0f, seconds) * Rate);
}

float noteFrequency(int midiNote) {
    // Equal temperament around note 69 at 440 Hz, so note 81 gives 880 Hz and note 57 gives 220
    // Hz.
    return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}

namespace {
float shapeAt(Shape shape, float phase) {  // phase in [0, 1)
    switch (shape) {
        case Shape::Sine: return std::sin(2.0f * Pi * phase);
        case Shape::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Shape::Saw: return 2.0f * phase - 1.0f;
        case Shape::Square: return phase < 0.5f ? 1.0f : -1.0f;
    }
    return 0.0f;
}
}  // namespace

Wave tone(Shape shape, float from, float to, float seconds, float phase) {
    Wave wave(frames(seconds));
    const float ratio = to / from;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        // `t` runs from 0 to just below 1, so the frequency glides exponentially: from 100 to 400
        // Hz it passes 200 Hz halfway through.
        const float t = float(i) / float(std::max<std::size_t>(1, wave.size()));
        const float frequency = from * std::pow(ratio, t);
        phase += frequency / Rate;
        // Wrapping the accumulated phase into [0, 1) keeps the waveform continuous while the
        // frequency changes.
        phase -= std::floor(phase);
        wave[i] = shapeAt(shape, phase);
    }
    return wave;
}

Wave fm(float carrier, float ratio, float index, float seconds, float indexDecay) {
    Wave wave(frames(seconds));
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = float(i) / Rate;
        // The modulation depth decays with time constant `indexDecay` seconds, so the tone is
        // brightest at onset and settles toward a pure sine.
        const float depth = index * std::exp(-t / indexDecay);
        wave[i] = std::sin(2 * Pi * carrier * t + depth * std::sin(2 * Pi * carrier * ratio * t));
    }
    return wave;
}

Wave pluck(float frequency, float seconds, float brightness, Random& random) {
    Wave wave(frames(seconds));
    // The delay line is one period long in samples (441 Hz gives 100). It has at least 2 entries
    // so that `next` exists.
    std::vector<float> line(std::max<std::size_t>(2, std::size_t(Rate / frequency)));
    for (float& s : line)
        s = random.next();
    std::size_t pos = 0;
    for (float& s : wave) {
        const float current = line[pos];
        const float next = line[(pos + 1) % line.size()];
        const float filtered =
            0.996f * (brightness * current + (1.0f - brightness) * 0.5f * (current + next));
        line[pos] = filtered;
        // The old value is output before the filtered one replaces it in the line.
        s = current;
        pos = (pos + 1) % line.size();
    }
    return wave;
}

Wave noise(float seconds, Random& random) {
    Wave wave(frames(seconds));
    for (float& s : wave)
        s = random.next();
    return wave;
}

Wave crackle(float seconds, float perSecond, Random& random) {
    Wave wave(frames(seconds));
    // This is the click probability per sample, so 441 clicks per second gives 0.01.
    const float chance = perSecond / Rate;
    float ring = 0.0f;
    for (float& s : wave) {
        if (random.unit() < chance)
            ring = random.next() > 0 ? 1.0f : -1.0f;
        s = ring * random.next();
        // Each click is a burst of noise whose envelope shrinks by 0.93 per sample, fading within
        // a few dozen samples.
        ring *= 0.93f;
    }
    return wave;
}

void lowpass(Wave& wave, float cutoff) {
    // One-pole smoothing coefficient: a higher cutoff moves `a` toward 1, so the output follows
    // the input more closely.
    const float a = 1.0f - std::exp(-2.0f * Pi * cutoff / Rate);
    float y = 0.0f;
    for (float& s : wave)
        s = y += a * (s - y);
}

void highpass(Wave& wave, float cutoff) {
    const float a = 1.0f - std::exp(-2.0f * Pi * cutoff / Rate);
    float low = 0.0f;
    for (float& s : wave) {
        low += a * (s - low);
        // High-pass output is the input minus its low-passed copy.
        s -= low;
    }
}

void bandpass(Wave& wave, float from, float to, float q) {
    // State-variable filter with a gliding centre.
    float low = 0.0f, band = 0.0f;
    const float damping = 1.0f / q;
    const float ratio = to / from;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = float(i) / float(std::max<std::size_t>(1, wave.size()));
        // The centre is capped at Rate/6 (7350 Hz), which keeps `f` small enough for the
        // state-variable filter to stay stable.
        const float centre = std::min(from * std::pow(ratio, t), Rate / 6.0f);
        const float f = 2.0f * std::sin(Pi * centre / Rate);
        low += f * band;
        const float high = wave[i] - low - damping * band;
        band += f * high;
        wave[i] = band;
    }
}

void envelope(Wave& wave, float attack, float decay) {
    const std::size_t attackFrames = std::max<std::size_t>(1, frames(attack));
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = float(i) / Rate;
        // Linear rise over at least one frame, then a decay that reaches e^-5 (about 0.7%) `decay`
        // seconds after the attack.
        float level = i < attackFrames ? float(i) / attackFrames : std::exp(-(t - attack) * 5.0f / decay);
        wave[i] *= level;
    }
    // The tail fades out over 20 ms, or a quarter of the wave if that is shorter, so the wave ends
    // at zero.
    fade(wave, 0.0f, std::min(0.02f, float(wave.size()) / Rate / 4));
}

void fade(Wave& wave, float in, float out) {
    const std::size_t inFrames = frames(in), outFrames = frames(out);
    for (std::size_t i = 0; i < inFrames && i < wave.size(); ++i)
        wave[i] *= float(i) / inFrames;
    for (std::size_t i = 0; i < outFrames && i < wave.size(); ++i)
        wave[wave.size() - 1 - i] *= float(i) / outFrames;
}

void drive(Wave& wave, float amount) {
    for (float& s : wave)
        s = std::tanh(s * amount) / std::tanh(amount);
}

void gain(Wave& wave, float factor) {
    for (float& s : wave)
        s *= factor;
}

void normalize(Wave& wave, float peak) {
    float max = 0.0f;
    for (float s : wave)
        max = std::max(max, std::fabs(s));
    // A silent wave is left unchanged instead of being divided by zero.
    if (max > 0.0f)
        gain(wave, peak / max);
}

void mix(Wave& target, const Wave& source, float level, float at) {
    const std::size_t offset = frames(at);
    if (target.size() < offset + source.size())
        target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[offset + i] += source[i] * level;
}

Wave voice(float from, float to, float seconds, float formant1, float formant2, float vibrato) {
    Wave source(frames(seconds));
    float phase = 0.0f;
    const float ratio = to / from;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const float t = float(i) / float(std::max<std::size_t>(1, source.size()));
        // Pitch wobbles at 5.5 Hz by ±`vibrato` as a fraction of the frequency.
        const float wobble = 1.0f + vibrato * std::sin(2 * Pi * 5.5f * float(i) / Rate);
        phase += from * std::pow(ratio, t) * wobble / Rate;
        phase -= std::floor(phase);
        source[i] = 2.0f * phase - 1.0f;
    }
    Wave first = source, second = source;
    // Equal start and end frequencies hold each formant fixed; the second formant's higher q makes
    // it narrower.
    bandpass(first, formant1, formant1, 6.0f);
    bandpass(second, formant2, formant2, 8.0f);
    Wave out;
    mix(out, first, 1.0f);
    mix(out, second, 0.6f);
    mix(out, source, 0.05f);
    return out;
}

}  // namespace synth
