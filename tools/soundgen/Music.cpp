/*
 * Renders the game's music as interleaved stereo buffers from hand-written chord progressions.
 * Each Score gives a tempo, one chord per bar, a repeat count and a seed. render walks the bars in
 * order, and renderBar lays pad, bass, arpeggio and optional percussion for one bar into a
 * StereoWave at that bar's start time. The result is cut to the exact loop length, faded at both
 * ends, normalized per channel and interleaved left then right.
 */
#include "Music.h"

#include "Synth.h"

#include <cmath>

using namespace synth;

namespace {

struct Score {
    const char* name;
    float bpm;
    std::vector<std::vector<int>> chords;  // one chord per bar, MIDI notes
    int repeats;
    bool percussion;
    float brightness;  // pad filter opening
    // The seed drives the Random used for plucks and hats, so each piece comes out the same from
    // run to run.
    uint32_t seed;
};

struct StereoWave {
    Wave left, right;
    void add(const Wave& wave, float level, float at, float pan) {  // pan -1 left .. 1 right
        // This is an equal-power pan. At the centre each side gets 0.707 of level, and at -1 the
        // left side gets all of it. The squares of the two gains always add up to the square of
        // level.
        mix(left, wave, level * std::sqrt(0.5f * (1.0f - pan)), at);
        mix(right, wave, level * std::sqrt(0.5f * (1.0f + pan)), at);
    }
};

void renderBar(StereoWave& out, const std::vector<int>& chord, float start, float beat, const Score& score,
               Random& random) {
    // At 70 bpm a beat is 0.857 s and a bar is 3.43 s. The pad below runs 0.3 s past the bar, so
    // it overlaps the next one.
    const float bar = 4.0f * beat;

    // Pad: two slightly detuned saws per note, softened.
    Wave pad;
    for (int note : chord) {
        const float f = noteFrequency(note);
        mix(pad, tone(Shape::Saw, f * 0.997f, f * 0.997f, bar + 0.3f), 0.12f);
        mix(pad, tone(Shape::Saw, f * 1.003f, f * 1.003f, bar + 0.3f, 0.5f), 0.12f);
    }
    lowpass(pad, 600.0f * score.brightness);
    lowpass(pad, 900.0f * score.brightness);
    fade(pad, 0.3f, 0.4f);
    out.add(pad, 0.5f, start, -0.2f);
    Wave padRight = pad;
    out.add(padRight, 0.0f, start, 0.2f);

    // Bass: the chord's root two octaves down on the first and third beat.
    for (int b : {0, 2}) {
        // The first note of the chord is taken as the root, so every chord must have at least one
        // note.
        Wave bass = tone(Shape::Triangle, noteFrequency(chord.front() - 24),
                         noteFrequency(chord.front() - 24), beat * 1.8f);
        envelope(bass, 0.01f, beat * 1.8f);
        out.add(bass, 0.35f, start + b * beat, 0.0f);
    }

    // Arpeggio: eighth notes walking up and down the chord an octave higher.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int i = 0; i < 8; ++i) {
        // The modulo lets chords with fewer than four notes reuse their notes instead of reading
        // past the end.
        const int note = chord[pattern[i] % chord.size()] + 12;
        Wave string = pluck(noteFrequency(note), beat * 1.5f, 0.6f, random);
        envelope(string, 0.002f, beat * 1.4f);
        out.add(string, 0.18f, start + i * beat * 0.5f, i % 2 ? 0.45f : -0.45f);
    }

    if (score.percussion) {
        for (int i = 0; i < 8; ++i) {
            Wave hat = noise(0.05f, random);
            highpass(hat, 7000.0f);
            envelope(hat, 0.001f, 0.04f);
            // Off-beat hats are twice as loud as on-beat ones.
            out.add(hat, i % 2 ? 0.08f : 0.04f, start + i * beat * 0.5f, 0.3f);
        }
        for (int b : {0, 2}) {
            Wave drum = tone(Shape::Sine, 110.0f, 45.0f, 0.3f);
            envelope(drum, 0.002f, 0.25f);
            out.add(drum, 0.35f, start + b * beat, 0.0f);
        }
    }
}

MusicPiece render(const Score& score) {
    Random random(score.seed);
    const float beat = 60.0f / score.bpm;
    StereoWave out;
    float start = 0.0f;
    for (int r = 0; r < score.repeats; ++r) {
        for (const auto& chord : score.chords) {
            renderBar(out, chord, start, beat, score, random);
            start += 4.0f * beat;
        }
    }
    // Cut at the loop point; the tail that rings past it fades into the start when looping.
    out.left.resize(frames(start), 0.0f);
    out.right.resize(frames(start), 0.0f);
    fade(out.left, 0.01f, 0.05f);
    fade(out.right, 0.01f, 0.05f);
    // Each channel is normalized on its own, so panned parts can shift the balance between left
    // and right.
    normalize(out.left, 0.8f);
    normalize(out.right, 0.8f);

    MusicPiece piece{score.name, {}};
    piece.samples.reserve(out.left.size() * 2);
    // Samples are interleaved left then right, the stereo layout the audio writers expect.
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        piece.samples.push_back(out.left[i]);
        piece.samples.push_back(out.right[i]);
    }
    return piece;
}

}  // namespace

std::vector<MusicPiece> makeMusic() {
    // MIDI notes: 60 is middle C.
    const std::vector<Score> scores = {
        // The main menu: slow and dusky in D minor.
        {"music/DomesOfDusk.ogg",
         70.0f,
         {{62, 65, 69, 74},
          {58, 62, 65, 70},
          {60, 65, 69, 72},
          {60, 64, 67, 72},
          {62, 65, 69, 74},
          {55, 62, 67, 70},
          {58, 62, 65, 70},
          {57, 61, 64, 69}},
         2,
         false,
         1.0f,
         11},
        // The level score: bright and open in C major.
        {"music/heavens_of_earth.ogg",
         84.0f,
         {{60, 64, 67, 72},
          {59, 62, 67, 71},
          {57, 60, 64, 69},
          {53, 60, 65, 69},
          {60, 64, 67, 72},
          {52, 59, 64, 67},
          {53, 57, 60, 65},
          {55, 59, 62, 67}},
         1,
         false,
         1.6f,
         12},
        // Level themes.
        {"music/level_meadow.ogg",
         96.0f,
         {{55, 59, 62, 67}, {52, 55, 59, 64}, {48, 52, 55, 60}, {50, 54, 57, 62}},
         4,
         true,
         1.4f,
         13},
        {"music/level_ruins.ogg",
         88.0f,
         {{57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}, {52, 56, 59, 64}},
         4,
         true,
         1.1f,
         14},
        {"music/level_night.ogg",
         72.0f,
         {{52, 55, 59, 64}, {48, 52, 55, 60}, {45, 48, 52, 57}, {47, 51, 54, 59}},
         3,
         false,
         0.8f,
         15},
    };
    std::vector<MusicPiece> pieces;
    // Each render seeds its own Random from its score, so the order of this table does not change
    // any piece.
    for (const Score& score : scores)
        pieces.push_back(render(score));
    return pieces;
}
