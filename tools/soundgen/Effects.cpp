/*
 * Builds the named sound effects by layering synth primitives: tones, filtered noise, crackle, FM
 * and voices. Each layer is shaped with envelopes, filters and timed mix offsets, and the result
 * is normalized to a set peak. Local helpers give families of sounds a shared character, and
 * makeEffects calls them once for each file name. Every random draw comes from one generator with
 * a fixed seed, passed by reference. The output therefore repeats from run to run, but inserting
 * or reordering a call that draws from it changes every sound made after it.
 */
#include "Effects.h"

#include <cmath>

using namespace synth;

namespace {

// Shared building blocks, so families of sounds share one character.

// A footfall: a soft low thump plus the surface's own texture.
Wave footstep(const std::string& surface, float weight, Random& random) {
    Wave out;
    // Weight runs from 0.3 for a walk to 1.0 for a landing, and heavier steps start lower and last
    // longer. Weight 0.3 sweeps from 133.2 Hz down to 55 Hz over 0.15 s; weight 1.0 starts at 108
    // Hz and lasts 0.22 s.
    Wave thump = tone(Shape::Sine, 120.0f * (1.2f - 0.3f * weight), 55.0f, 0.12f + 0.1f * weight);
    envelope(thump, 0.002f, 0.1f + 0.1f * weight);
    mix(out, thump, 0.5f + 0.4f * weight);
    Wave texture = noise(0.08f + 0.12f * weight, random);
    if (surface == "stone") {
        bandpass(texture, 2600.0f, 1800.0f, 2.5f);
        envelope(texture, 0.001f, 0.05f + 0.08f * weight);
    } else if (surface == "grass") {
        highpass(texture, 3000.0f);
        Wave swish = noise(0.15f + 0.1f * weight, random);
        bandpass(swish, 5000.0f, 3500.0f, 1.5f);
        envelope(swish, 0.02f, 0.12f + 0.1f * weight);
        mix(texture, swish, 0.8f);
        envelope(texture, 0.01f, 0.1f + 0.1f * weight);
    } else {  // sandstone: gritty, crunchy
        // Any surface name other than "stone" or "grass" ends up in this branch.
        Wave grit = crackle(0.12f + 0.12f * weight, 900.0f, random);
        bandpass(grit, 1400.0f, 1100.0f, 1.2f);
        mix(texture, grit, 2.0f);
        lowpass(texture, 3500.0f);
        envelope(texture, 0.003f, 0.08f + 0.1f * weight);
    }
    mix(out, texture, 0.6f);
    // The peak also rises with weight, from 0.76 for a walk to 0.9 for a landing.
    normalize(out, 0.7f + 0.2f * weight);
    return out;
}

Wave whoosh(float seconds, float from, float to, Random& random) {
    Wave w = noise(seconds, random);
    bandpass(w, from, to, 2.0f);
    fade(w, seconds * 0.4f, seconds * 0.6f);
    normalize(w, 0.6f);
    return w;
}

// A struck bell: inharmonic FM ring with a slow tail.
Wave bell(float frequency, float seconds, float brightness = 2.0f) {
    Wave w = fm(frequency, 3.5f, brightness, seconds, 0.25f);
    Wave body = tone(Shape::Sine, frequency, frequency, seconds);
    mix(w, body, 0.6f);
    envelope(w, 0.002f, seconds);
    normalize(w, 0.6f);
    return w;
}

// A wooden mallet on a bar: fundamental plus a fast-fading fourth partial.
Wave mallet(float frequency) {
    Wave w = tone(Shape::Sine, frequency, frequency, 0.6f);
    envelope(w, 0.001f, 0.5f);
    Wave partial = tone(Shape::Sine, frequency * 4.0f, frequency * 4.0f, 0.15f);
    envelope(partial, 0.001f, 0.08f);
    mix(w, partial, 0.5f);
    normalize(w, 0.6f);
    return w;
}

Wave knock(float frequency, Random& random) {
    // The pitch falls from 1.5 times the frequency down to the frequency over 0.25 s, and a 20 ms
    // band-limited click marks the contact.
    Wave w = tone(Shape::Sine, frequency * 1.5f, frequency, 0.25f);
    envelope(w, 0.001f, 0.18f);
    Wave click = noise(0.02f, random);
    bandpass(click, 3000.0f, 2000.0f, 2.0f);
    mix(w, click, 0.6f);
    return w;
}

Wave fire(float seconds, Random& random) {
    Wave roar = noise(seconds, random);
    lowpass(roar, 500.0f);
    normalize(roar, 0.5f);
    Wave pops = crackle(seconds, 40.0f, random);
    highpass(pops, 1500.0f);
    mix(roar, pops, 0.5f);
    fade(roar, 0.1f, seconds * 0.5f);
    normalize(roar, 0.7f);
    return roar;
}

Wave chord(const std::vector<int>& notes, float spacing, float length) {
    Wave out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        mix(out, bell(noteFrequency(notes[i]), length), 0.5f, spacing * float(i));
    normalize(out, 0.7f);
    return out;
}

Wave growl(float from, float to, float seconds, float roughness) {
    Wave w = voice(from, to, seconds, 450.0f, 900.0f, 0.04f);
    drive(w, roughness);
    lowpass(w, 2500.0f);
    fade(w, 0.03f, seconds * 0.5f);
    normalize(w, 0.75f);
    return w;
}

Wave chirp(float from, float to, float seconds) {
    Wave w = tone(Shape::Triangle, from, to, seconds);
    fade(w, 0.01f, seconds * 0.4f);
    normalize(w, 0.5f);
    return w;
}

}  // namespace

std::vector<Effect> makeEffects() {
    Random random(20261214);
    std::vector<Effect> effects;
    // add takes the wave by value and moves it into the list, so callers can pass temporaries or
    // keep using their own copy.
    auto add = [&](const std::string& name, Wave wave) { effects.push_back({name, std::move(wave)}); };

    // Player footsteps and voice.
    for (const char* surface : {"stone", "grass", "sandstone"}) {
        const std::string base = std::string("Player/Footsteps/foot_") + surface;
        add(base + "_walk.wav", footstep(surface, 0.3f, random));
        Wave jump = footstep(surface, 0.5f, random);
        // The jump lays a rising whoosh 0.03 s after the footfall.
        mix(jump, whoosh(0.25f, 600.0f, 1800.0f, random), 0.3f, 0.03f);
        add(base + "_jump.wav", jump);
        add(base + "_land.wav", footstep(surface, 1.0f, random));
    }
    add("Player/Voice/player_jump_grunt.wav", growl(150.0f, 210.0f, 0.22f, 1.2f));
    add("Player/Voice/player_land_grunt.wav", growl(170.0f, 120.0f, 0.25f, 1.2f));
    add("Player/Voice/player_fall.wav", growl(320.0f, 110.0f, 1.4f, 1.0f));

    // Tiles: a tuned bell for each step of a bird's run, wood and stone for the platforms.
    const int flipNotes[5] = {72, 74, 76, 79, 81};  // C D E G A: each bounce climbs the scale
    for (int i = 0; i < 5; ++i)
        add("Tiles/flipTones/flip_" + std::to_string(i + 1) + ".wav",
            bell(noteFrequency(flipNotes[i]), 0.9f));
    {
        Wave flip = whoosh(0.35f, 400.0f, 1500.0f, random);
        // The knock lands at 0.28 s, near the end of the 0.35 s whoosh, so the swing is heard
        // before the impact.
        mix(flip, knock(170.0f, random), 0.9f, 0.28f);
        normalize(flip, 0.8f);
        add("Tiles/tile_basic_flipp.wav", flip);
        // The linked variant starts as a copy of the basic flip and adds a bright bell at the same
        // 0.28 s as the knock.
        Wave linked = flip;
        mix(linked, bell(noteFrequency(67), 0.8f, 4.0f), 0.4f, 0.28f);
        normalize(linked, 0.8f);
        add("Tiles/tile_linked_flipp.wav", linked);
    }
    {
        Wave crash = crackle(1.2f, 120.0f, random);
        lowpass(crash, 4000.0f);
        Wave rumble = noise(1.2f, random);
        lowpass(rumble, 180.0f);
        // The rumble is normalized on its own first, so its 0.8 mix level is measured against a
        // known peak and not against the quiet low-passed noise.
        normalize(rumble, 1.0f);
        mix(crash, rumble, 0.8f);
        mix(crash, knock(90.0f, random), 1.0f);
        envelope(crash, 0.005f, 1.1f);
        normalize(crash, 0.85f);
        add("Tiles/tile_cracked_crash.wav", crash);
    }
    add("Tiles/tile_low_wall_burn.wav", fire(1.6f, random));
    add("Tiles/tile_save_save.wav", chord({72, 76, 79, 84}, 0.09f, 1.4f));
    {
        Wave turn = whoosh(0.7f, 300.0f, 2400.0f, random);
        mix(turn, whoosh(0.5f, 2400.0f, 500.0f, random), 0.7f, 0.25f);
        normalize(turn, 0.75f);
        add("Tiles/tile_tornado_redirect.wav", turn);
    }
    {
        Wave hit = knock(110.0f, random);
        Wave feathers = noise(0.3f, random);
        highpass(feathers, 2500.0f);
        envelope(feathers, 0.005f, 0.25f);
        mix(hit, feathers, 0.4f, 0.02f);
        normalize(hit, 0.8f);
        add("Tiles/tile_wall_bird_hit.wav", hit);
    }
    {
        Wave portal;
        for (int i = 0; i < 4; ++i) {
            // Each saw rises two octaves, from an octave below note 60+4i to an octave above it,
            // and each voice sits 4 semitones above the last.
            Wave sweep = tone(Shape::Saw, noteFrequency(60 + 4 * i) * 0.5f, noteFrequency(72 + 4 * i), 2.0f);
            lowpass(sweep, 1800.0f);
            mix(portal, sweep, 0.25f);
        }
        // The high chord enters at 0.8 s, partway through the 2 s sweeps.
        mix(portal, chord({84, 88, 91, 96}, 0.12f, 1.5f), 0.6f, 0.8f);
        fade(portal, 0.4f, 0.8f);
        normalize(portal, 0.8f);
        add("tiles/tile_portal_enter.wav", portal);
    }

    // The thrown bird.
    {
        Wave flap;
        for (int i = 0; i < 2; ++i) {
            Wave beat = noise(0.09f, random);
            bandpass(beat, 500.0f, 900.0f, 1.2f);
            envelope(beat, 0.015f, 0.08f);
            // There are two wingbeats, the second starting 0.11 s after the first.
            mix(flap, beat, 1.0f, 0.11f * i);
        }
        normalize(flap, 0.6f);
        add("Weapons/bird_flap.wav", flap);
    }

    // Creatures: the demon is low and rough, the rabbit small and high.
    add("Creatures/Demon/Demon_attack.wav", growl(95.0f, 70.0f, 0.8f, 3.0f));
    add("Creatures/Demon/Demon_Jump.wav", growl(80.0f, 110.0f, 0.3f, 2.5f));
    add("Creatures/Demon/Demon_Fall.wav", growl(140.0f, 45.0f, 1.2f, 2.5f));
    {
        Wave land = footstep("stone", 1.0f, random);
        // The boom is built once and used twice: at level 0.9 under the landing and 0.4 under the
        // walk.
        Wave boom = tone(Shape::Sine, 70.0f, 35.0f, 0.5f);
        envelope(boom, 0.002f, 0.45f);
        mix(land, boom, 0.9f);
        normalize(land, 0.9f);
        add("Creatures/Demon/Demon_Land.wav", land);
        Wave walk = footstep("stone", 0.7f, random);
        mix(walk, boom, 0.4f);
        normalize(walk, 0.7f);
        add("Creatures/Demon/Demon_walk.wav", walk);
    }
    {
        Wave flame = fire(0.9f, random);
        mix(flame, whoosh(0.6f, 300.0f, 1500.0f, random), 0.8f);
        normalize(flame, 0.8f);
        add("Creatures/Demon/Demon_Flame.wav", flame);
        Wave push = whoosh(0.35f, 200.0f, 900.0f, random);
        mix(push, knock(80.0f, random), 1.0f, 0.2f);
        normalize(push, 0.8f);
        add("Creatures/Demon/Demon_push.wav", push);
    }
    // The rabbit sounds are plain triangle glides: a short high rise for the attack, a lower rise
    // for the jump and a long fall for falling.
    add("Creatures/rabbit_attack.wav", chirp(1800.0f, 2600.0f, 0.18f));
    add("Creatures/rabbit_jump.wav", chirp(450.0f, 950.0f, 0.2f));
    add("Creatures/rabbit_fall.wav", chirp(1500.0f, 400.0f, 0.6f));

    // Pickups.
    {
        Wave maize = bell(noteFrequency(84), 0.5f);
        mix(maize, bell(noteFrequency(88), 0.7f), 1.0f, 0.08f);
        normalize(maize, 0.7f);
        add("objects/maize_pickup.wav", maize);
    }
    {
        Wave secret = chord({76, 79, 83, 86, 88, 91}, 0.07f, 1.2f);
        Wave sparkle = crackle(1.2f, 60.0f, random);
        highpass(sparkle, 5000.0f);
        mix(secret, sparkle, 0.3f, 0.2f);
        normalize(secret, 0.75f);
        add("objects/secret_pickup.wav", secret);
    }
    add("objects/tutorial_activate.wav", chord({79, 84}, 0.12f, 0.8f));
    {
        Wave swell;
        for (int note : {62, 66, 69, 74}) {
            // Each saw glides from just under its note up an octave, so the four-note chord swells
            // upward.
            Wave part = tone(Shape::Saw, noteFrequency(note) * 0.98f, noteFrequency(note + 12), 0.9f);
            mix(swell, part, 0.25f);
        }
        bandpass(swell, 300.0f, 3000.0f, 1.5f);
        fade(swell, 0.3f, 0.4f);
        normalize(swell, 0.75f);
        add("objects/blood_pickup.ogg", swell);
    }

    // Menu: a wooden xylophone for hovering and low chanting voices for clicks.
    const int scale[5] = {69, 72, 74, 76, 79};
    for (int i = 0; i < 5; ++i) {
        add("menu/xylophone/fxm_" + std::to_string(i + 1) + ".wav", mallet(noteFrequency(scale[i])));
        Wave chant =
            voice(noteFrequency(scale[i] - 24), noteFrequency(scale[i] - 24), 0.7f, 400.0f, 800.0f, 0.01f);
        Wave fifth =
            voice(noteFrequency(scale[i] - 17), noteFrequency(scale[i] - 17), 0.7f, 400.0f, 800.0f, 0.012f);
        mix(chant, fifth, 0.6f);
        fade(chant, 0.08f, 0.35f);
        normalize(chant, 0.7f);
        add("menu/monks/flip_" + std::to_string(i + 1) + ".wav", chant);
    }
    return effects;
}
