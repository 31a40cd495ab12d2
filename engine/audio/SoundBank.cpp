// Recipes of the game's sounds. Each is a short list of layers (a transient,
// a body, a tail), mixed, levelled and faded. Peaks stay below 1 so that
// several sounds together rarely clip; the music sits lower than the effects.
#include "engine/audio/SoundBank.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "engine/audio/Synth.h"

namespace engine::SoundBank {
namespace {

using namespace synth;
using K = Biquad::Kind;

// --- shared layers -----------------------------------------------------------------------

// A few milliseconds of bright noise: the edge of a click or a crack.
Buffer tick(float seconds, float highPass, float amp, Rng& rng) {
    Buffer b;
    noise(b, 0, seconds, amp, {0.0003f, 0, seconds / 4, 0.001f}, rng);
    filter(b, K::HighPass, highPass);
    return b;
}

// A metal click: a tick and a short ringing partial.
Buffer metalClick(float ringHz, float amp, Rng& rng) {
    Buffer b = tick(0.006f, 2000, amp, rng);
    tone(b, 0, 0.05f, Wave::Sine, ringHz, ringHz * 0.98f, amp * 0.5f, {0.0005f, 0, 0.012f, 0.005f});
    tone(b, 0, 0.04f, Wave::Sine, ringHz * 1.63f, ringHz * 1.6f, amp * 0.25f, {0.0005f, 0, 0.007f, 0.005f});
    return b;
}

// A low knock: a sine falling in pitch, the body of thuds and kicks.
Buffer thump(float f0, float f1, float seconds, float decay, float amp) {
    Buffer b;
    tone(b, 0, seconds, Wave::Sine, f0, f1, amp, {0.001f, 0, decay, 0.01f});
    return b;
}

// Noise through a band that glides: slides, swishes, crunches.
Buffer band(float seconds, float f0, float f1, float q, float amp, const Envelope& env, Rng& rng) {
    Buffer b;
    noise(b, 0, seconds, amp, env, rng);
    filterSweep(b, K::BandPass, f0, f1, q);
    return b;
}

// A voiced sound: a buzzing source shaped by two vowel formants.
Buffer voice(float seconds, float f0, float f1, float formant1, float formant2, const Envelope& env,
             float amp) {
    Buffer src;
    toneVibrato(src, 0, seconds, Wave::Saw, f0, f1, amp, env, 5.5f, 0.015f);
    Buffer a = src, b = src;
    filter(a, K::BandPass, formant1, 5);
    filter(b, K::BandPass, formant2, 6);
    filter(src, K::LowPass, 400);
    Buffer out;
    mix(out, a, 0, 1.4f);
    mix(out, b, 0, 0.7f);
    mix(out, src, 0, 0.35f);
    return out;
}

Buffer finish(Buffer b, float peakLevel, float fade) {
    normalize(b, peakLevel);
    fadeOut(b, fade);
    return b;
}

// --- effects ---------------------------------------------------------------------------------------

// The crack and the boom at the rifle, then the town answering: the first
// slaps off the nearest walls, later and darker ones from further streets,
// and a roll that dies away between the houses.
Buffer shot() {
    Rng rng(101);
    Buffer crack = tick(0.012f, 1500, 1, rng);
    Buffer body;
    noise(body, 0, 0.3f, 0.8f, {0.0005f, 0, 0.05f, 0.01f}, rng);
    filterSweep(body, K::LowPass, 5000, 350);
    Buffer tail;
    noise(tail, 0, 1.6f, 0.22f, {0.01f, 0, 0.35f, 0.1f}, rng);
    filterSweep(tail, K::LowPass, 1800, 220);
    Buffer dry;
    mix(dry, crack, 0);
    mix(dry, body, 0);
    mix(dry, thump(170, 45, 0.3f, 0.06f, 0.9f), 0);
    Buffer out = silence(2.6f);
    mix(out, dry, 0);
    mix(out, tail, 0.004f);
    // Each echo a copy of the shot, quieter and with less top the further it travelled.
    struct Slap {
        float at, gain, cutoff;
    };
    const Slap slaps[] = {{0.16f, 0.32f, 2600},
                          {0.29f, 0.24f, 1900},
                          {0.47f, 0.2f, 1300},
                          {0.71f, 0.13f, 900},
                          {1.05f, 0.09f, 650}};
    for (const Slap& e : slaps) {
        Buffer copy = dry;
        filter(copy, K::LowPass, e.cutoff);
        mix(out, copy, e.at, e.gain);
    }
    Buffer roll;  // the rumble rolling on down the streets
    noise(roll, 0, 2.2f, 0.12f, {0.25f, 0.1f, 0.5f, 0.3f}, rng);
    filter(roll, K::LowPass, 260);
    mix(out, roll, 0.12f);
    saturate(out, 2);
    out.resize(samplesFor(2.6f));
    return finish(out, 0.95f, 0.3f);
}

Buffer boltReload() {
    Rng rng(202);
    Buffer out;
    mix(out, metalClick(2800, 0.8f, rng), 0.00f);                                          // handle up
    mix(out, band(0.18f, 1800, 1200, 2, 0.35f, {0.02f, 0.1f, 0.04f, 0.02f}, rng), 0.07f);  // bolt back
    mix(out, metalClick(2200, 1, rng), 0.27f);                                             // stop
    mix(out, thump(320, 220, 0.06f, 0.02f, 0.4f), 0.27f);
    mix(out, band(0.15f, 1200, 1900, 2, 0.35f, {0.015f, 0.08f, 0.04f, 0.02f}, rng), 0.45f);  // bolt forward
    mix(out, metalClick(3000, 0.9f, rng), 0.61f);  // round chambered
    mix(out, metalClick(2500, 0.8f, rng), 0.72f);  // handle down
    mix(out, thump(260, 180, 0.08f, 0.03f, 0.5f), 0.72f);
    // The spent case bouncing on the concrete of the post: a bright ring, twice.
    for (auto [at, amp] : {std::pair{0.5f, 0.35f}, std::pair{0.62f, 0.18f}}) {
        tone(out, at, 0.12f, Wave::Sine, 5200, 5150, amp, {0.0005f, 0, 0.03f, 0.01f});
        tone(out, at, 0.1f, Wave::Sine, 7900, 7850, amp * 0.5f, {0.0005f, 0, 0.02f, 0.01f});
    }
    Buffer pad = silence(0.9f);
    mix(pad, out, 0);
    return finish(pad, 0.8f, 0.02f);
}

Buffer zoomClick(float high, float low) {
    Rng rng(high > low ? 303 : 304);
    Buffer out;
    mix(out, metalClick(high, 0.8f, rng), 0);
    mix(out, metalClick(low, 0.4f, rng), 0.028f);
    Buffer pad = silence(0.09f);
    mix(pad, out, 0);
    return finish(pad, 0.55f, 0.01f);
}

Buffer gunfire() {
    Rng rng(405);
    Buffer out = silence(1.8f);
    const int shots = 9;
    for (int i = 0; i < shots; ++i) {
        float at = 0.02f + i * 0.095f + rng.range(-0.008f, 0.008f);
        float amp = rng.range(0.7f, 1);
        Buffer pop;
        noise(pop, 0, 0.12f, amp, {0.0005f, 0, 0.025f, 0.01f}, rng);
        filter(pop, K::LowPass, 1300);  // far away: the highs are gone
        mix(pop, thump(120, 50, 0.12f, 0.035f, amp * 0.6f), 0);
        mix(out, pop, at);
    }
    reverb(out, 1.3f, 1.0f, 0.45f);
    filter(out, K::LowPass, 2500);
    out.resize(samplesFor(1.8f));
    return finish(out, 0.8f, 0.3f);
}

Buffer hurt() {
    Rng rng(506);
    Buffer out;
    mix(out, voice(0.32f, 155, 100, 620, 1150, {0.015f, 0.08f, 0.09f, 0.04f}, 1), 0.01f);
    mix(out, band(0.2f, 900, 700, 1.5f, 0.25f, {0.005f, 0.03f, 0.05f, 0.03f}, rng), 0.0f);  // breath
    mix(out, thump(95, 50, 0.15f, 0.04f, 0.8f), 0);  // the hit in the chest
    Buffer pad = silence(0.45f);
    mix(pad, out, 0);
    return finish(pad, 0.85f, 0.03f);
}

Buffer death() {
    Rng rng(607);
    Buffer out = silence(1.8f);
    mix(out, voice(0.9f, 135, 68, 520, 880, {0.05f, 0.3f, 0.25f, 0.15f}, 1), 0);  // groan
    Buffer fall;
    noise(fall, 0, 0.18f, 0.7f, {0.001f, 0, 0.04f, 0.02f}, rng);
    filter(fall, K::LowPass, 500);
    mix(out, fall, 1.0f);
    mix(out, thump(75, 38, 0.3f, 0.08f, 1), 1.0f);       // the body lands
    mix(out, tick(0.03f, 3000, 0.12f, rng), 1.02f);      // kit rattles
    mix(out, thump(90, 45, 0.2f, 0.05f, 0.45f), 1.24f);  // a limb follows
    out.resize(samplesFor(1.8f));
    return finish(out, 0.9f, 0.1f);
}

Buffer explosion() {
    Rng rng(708);
    const float len = 3.5f;
    Buffer body;
    noise(body, 0, len, 1, {0.003f, 0.02f, 0.6f, 0.3f}, rng);
    filterSweep(body, K::LowPass, 5000, 140);
    Buffer rumble;
    noise(rumble, 0, len, 0.9f, {0.2f, 0.3f, 1.0f, 0.4f}, rng);
    filter(rumble, K::LowPass, 170);
    Buffer out;
    mix(out, tick(0.02f, 800, 0.9f, rng), 0);
    mix(out, body, 0);
    mix(out, rumble, 0);
    mix(out, thump(70, 28, 1.6f, 0.4f, 1.2f), 0);
    for (int i = 0; i < 25; ++i) {  // debris falling back
        float at = rng.range(0.2f, 2.2f);
        mix(out, tick(0.01f, 2500, 0.25f * (1 - at / 2.5f), rng), at);
    }
    saturate(out, 1.6f);
    reverb(out, 1.6f, 1.5f, 0.3f);
    out.resize(samplesFor(len));
    return finish(out, 0.95f, 0.4f);
}

Buffer buttonClick() {
    Rng rng(809);
    Buffer out = silence(0.05f);
    tone(out, 0, 0.04f, Wave::Sine, 1800, 1500, 0.8f, {0.0005f, 0, 0.006f, 0.004f});
    mix(out, tick(0.003f, 3000, 0.5f, rng), 0);
    return finish(out, 0.6f, 0.005f);
}

Buffer footstep() {
    Rng rng(910);
    Buffer out = silence(0.22f);
    mix(out, thump(110, 60, 0.1f, 0.025f, 0.6f), 0);  // heel
    Buffer scuff;
    noise(scuff, 0, 0.06f, 0.5f, {0.001f, 0, 0.02f, 0.01f}, rng);
    filter(scuff, K::LowPass, 900);
    mix(out, scuff, 0);
    for (int i = 0; i < 6; ++i)  // gravel under the sole
        mix(out, band(0.03f, 2600, 2200, 0.9f, rng.range(0.2f, 0.4f), {0.001f, 0, 0.008f, 0.005f}, rng),
            0.02f + i * 0.022f + rng.range(0.f, 0.01f));
    out.resize(samplesFor(0.22f));
    return finish(out, 0.6f, 0.02f);
}

Buffer bulletWhoosh() {
    Rng rng(1011);
    const float len = 1.4f;
    Envelope pass{0.65f, 0.05f, 0.25f, 0.2f};  // swells to the moment it passes
    Buffer air = band(len, 2400, 450, 1.2f, 1, pass, rng);
    Buffer hum;
    tone(hum, 0, len, Wave::Triangle, 190, 115, 0.25f, pass);
    Buffer out;
    mix(out, air, 0);
    mix(out, hum, 0);
    saturate(out, 1.3f);
    return finish(out, 0.7f, 0.05f);
}

Buffer impact() {
    Rng rng(1112);
    Buffer out = silence(0.35f);
    mix(out, thump(140, 55, 0.2f, 0.04f, 1), 0);
    Buffer slap;
    noise(slap, 0, 0.05f, 0.8f, {0.0005f, 0, 0.012f, 0.01f}, rng);
    filter(slap, K::LowPass, 1500);
    mix(out, slap, 0);
    mix(out, band(0.15f, 1200, 500, 3, 0.6f, {0.002f, 0.01f, 0.04f, 0.03f}, rng), 0.01f);  // wet
    out.resize(samplesFor(0.35f));
    return finish(out, 0.85f, 0.02f);
}

// A bullet glancing off metal: a sharp ping that whines away.
Buffer ricochet() {
    Rng rng(1213);
    Buffer out = silence(0.6f);
    mix(out, metalClick(3400, 0.7f, rng), 0);
    Buffer whine;
    toneVibrato(whine, 0.01f, 0.45f, Wave::Sine, 2600, 900, 0.45f, {0.005f, 0.05f, 0.12f, 0.05f}, 30, 0.02f);
    mix(out, whine, 0);
    out.resize(samplesFor(0.6f));
    return finish(out, 0.8f, 0.05f);
}

// --- ambience ---------------------------------------------------------------------------------
// Eight-second loops under the mission, one for each kind of set: every
// slow wobble makes a whole number of cycles in the loop and every tail is
// folded back over the start, so the seam is never heard.

constexpr float kAmbienceLoop = 8;
constexpr float kSeam =
    0.5f;  // steady layers fade in and run this far past the end, folded back over the start

// The envelope of a steady layer: in over the seam, out past the loop's end,
// so that folded back it crossfades with its own start.
const Envelope kSteady{kSeam, kAmbienceLoop - kSeam, 10, kSeam};
constexpr float kSteadyLength = kAmbienceLoop + kSeam;

// Wind: low noise that breathes in and out twice a loop.
Buffer wind(float amp, float cutoff, Rng& rng) {
    Buffer b;
    noise(b, 0, kSteadyLength, amp, kSteady, rng);
    filter(b, K::LowPass, cutoff);
    filter(b, K::HighPass, 60);
    tremolo(b, 2 / kAmbienceLoop, 0.6f);
    return b;
}

// A bird's call: a few quick chirps gliding up.
void birdCall(Buffer& out, float at, float pitch, Rng& rng) {
    int chirps = 2 + static_cast<int>(rng.uniform() * 3);
    for (int i = 0; i < chirps; ++i)
        tone(out, at + i * 0.11f, 0.07f, Wave::Sine, pitch, pitch * 1.35f, 0.18f,
             {0.005f, 0.02f, 0.02f, 0.01f});
}

// A car going by: a swell of tyre noise and a low engine note.
void carPassing(Buffer& out, float at, float seconds, float amp, Rng& rng) {
    Envelope by{seconds * 0.5f, 0, seconds * 0.15f, seconds * 0.3f};
    mix(out, band(seconds, 500, 260, 0.8f, amp, by, rng), at);
    Buffer engine;
    tone(engine, 0, seconds, Wave::Saw, 70, 58, amp * 0.3f, by);
    filter(engine, K::LowPass, 250);
    mix(out, engine, at);
}

Buffer loopOf(Buffer b, float level) {
    foldLoop(b, kAmbienceLoop);
    reverb(b, 1.4f, 1.2f, 0.3f, true);
    normalize(b, level);
    return b;
}

// The town: traffic a few streets off, cars going by, birds in the trees, a
// horn, a moped and an ambulance somewhere across town.
Buffer ambienceStreet() {
    Rng rng(1401);
    Buffer out = silence(kSteadyLength);
    Buffer rumble;
    noise(rumble, 0, kSteadyLength, 0.5f, kSteady, rng);
    filter(rumble, K::LowPass, 160);
    tremolo(rumble, 1 / kAmbienceLoop, 0.3f);
    mix(out, rumble, 0);
    carPassing(out, 0.6f, 2.6f, 0.35f, rng);
    carPassing(out, 4.4f, 3.2f, 0.25f, rng);
    for (float at : {1.3f, 2.1f, 3.9f, 5.6f, 6.9f}) birdCall(out, at, rng.range(2800, 4200), rng);
    Buffer horn;
    chord(horn, 0, 0.35f, Wave::Square, {392, 494}, 0.05f, {0.01f, 0.25f, 0.05f, 0.04f});
    filter(horn, K::LowPass, 1200);
    mix(out, horn, 6.2f);
    // A moped buzzing across a street further off, and an ambulance far away.
    Buffer moped;
    tone(moped, 0, 1.8f, Wave::Saw, 140, 175, 0.06f, {0.6f, 0.3f, 0.2f, 0.7f});
    filter(moped, K::LowPass, 900);
    mix(out, moped, 2.9f);
    Buffer siren;
    for (int i = 0; i < 4; ++i)
        tone(siren, i * 0.7f, 0.72f, Wave::Triangle, i % 2 ? 960 : 700, i % 2 ? 700 : 960, 0.035f,
             {0.1f, 0.45f, 0.1f, 0.07f});
    filter(siren, K::LowPass, 1100);
    mix(out, siren, 4.6f);
    return loopOf(out, 0.4f);
}

// The yard: wind through the sheds, the hum of machines and a far clank of metal.
Buffer ambienceYard() {
    Rng rng(1402);
    Buffer out = silence(kSteadyLength);
    mix(out, wind(0.8f, 700, rng), 0);
    Buffer hum;
    chord(hum, 0, kSteadyLength, Wave::Saw, {50, 100.5f, 150.2f}, 0.05f, kSteady);
    filter(hum, K::LowPass, 320);
    mix(out, hum, 0);
    for (float at : {2.3f, 6.0f}) mix(out, metalClick(rng.range(900, 1400), 0.35f, rng), at);
    for (float at : {1.0f, 4.8f}) birdCall(out, at, rng.range(2200, 2800), rng);
    return loopOf(out, 0.4f);
}

// A park or a square: a chorus of birds near and far, the wind in the
// leaves, a fountain's trickle and the town's traffic well off behind it all.
Buffer ambiencePark() {
    Rng rng(1404);
    Buffer out = silence(kSteadyLength);
    Buffer leaves;
    noise(leaves, 0, kSteadyLength, 0.25f, kSteady, rng);
    filter(leaves, K::HighPass, 1800);
    filter(leaves, K::LowPass, 6000);
    tremolo(leaves, 3 / kAmbienceLoop, 0.7f);  // gusts through the crowns
    mix(out, leaves, 0);
    Buffer water;
    noise(water, 0, kSteadyLength, 0.18f, kSteady, rng);
    filter(water, K::BandPass, 2400);
    tremolo(water, 23 / kAmbienceLoop, 0.35f);  // the splash of the jets
    mix(out, water, 0);
    Buffer traffic;
    noise(traffic, 0, kSteadyLength, 0.3f, kSteady, rng);
    filter(traffic, K::LowPass, 120);
    mix(out, traffic, 0);
    // Birds all over the loop, higher and quicker ones near, lower ones far.
    for (int i = 0; i < 14; ++i) {
        float at = 0.2f + i * 0.53f + rng.range(0.f, 0.2f);
        Buffer call = silence(0.8f);
        birdCall(call, 0, rng.range(2400, 5200), rng);
        mix(out, call, at, i % 3 == 0 ? 0.45f : 1.f);
    }
    return loopOf(out, 0.4f);
}

// A town under guard: wind, and sirens wailing somewhere behind the houses.
Buffer ambienceSiege() {
    Rng rng(1403);
    Buffer out = silence(kSteadyLength);
    mix(out, wind(0.6f, 500, rng), 0);
    Buffer siren;
    for (int i = 0; i < 8; ++i) {  // one wail up and down a second
        bool up = i % 2 == 0;
        tone(siren, i * 0.5f + 1, 0.55f, Wave::Triangle, up ? 620 : 900, up ? 900 : 620, 0.12f,
             {0.05f, 0.4f, 0.1f, 0.05f});
    }
    filter(siren, K::LowPass, 1400);  // far away: the edge is gone
    mix(out, siren, 0);
    Buffer far = silence(0.2f);
    mix(far, tick(0.01f, 600, 0.5f, rng), 0);
    filter(far, K::LowPass, 900);
    for (float at : {0.4f, 0.52f, 6.7f}) mix(out, far, at, 0.6f);  // a far shot or two
    return loopOf(out, 0.4f);
}

// --- music -------------------------------------------------------------------------------------

// Four chords of 3 s (A minor, F major, C major, G major) as a soft,
// detuned pad, a sparse bell melody above, a long room; 12 s that loop.
Buffer calmMusic() {
    const float loopLen = 12, chordLen = 3;
    // Root (the sub below doubles it), third and fifth, in semitones from A4.
    const float chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}};
    Buffer pad;
    for (int c = 0; c < 4; ++c) {
        Envelope swell{1.2f, 1.4f, 1.0f, 0.9f};
        float at = c * chordLen;
        std::vector<float> saws;  // each note as a slightly detuned pair
        for (float n : chords[c]) saws.insert(saws.end(), {noteHz(n) * 1.004f, noteHz(n) * 0.996f});
        chord(pad, at, chordLen + 1.2f, Wave::Saw, saws, 0.06f, swell);
        float root = noteHz(chords[c][0] - 24);
        tone(pad, at, chordLen + 1.2f, Wave::Sine, root, root, 0.25f, swell);
    }
    filter(pad, K::LowPass, 900, 0.6f);
    const float melody[][2] = {{0.5f, 3}, {2.0f, 7},  {3.5f, 8}, {5.0f, 7},
                               {6.5f, 3}, {8.0f, 10}, {9.5f, 7}, {11.0f, 0}};
    Buffer bells;
    for (auto& m : melody) {
        float f = noteHz(m[1]);
        tone(bells, m[0], 1.8f, Wave::Sine, f, f, 0.12f, {0.005f, 0, 0.5f, 0.3f});
        tone(bells, m[0], 0.8f, Wave::Sine, f * 2.01f, f * 2.01f, 0.03f, {0.003f, 0, 0.2f, 0.2f});
    }
    Buffer out;
    mix(out, pad, 0);
    mix(out, bells, 0);
    foldLoop(out, loopLen);
    reverb(out, 1.6f, 2.5f, 0.5f, true);
    normalize(out, 0.5f);
    return out;
}

// 120 bpm in A: kick on every beat, snare on 2 and 4, hats on the eighths, a
// sixteenth-note bass riff with a minor second for unease, a tom fill at the
// end; 8 s (four bars) that loop.
Buffer alarmMusic() {
    Rng rng(1314);
    const float loopLen = 8, beat = 0.5f, sixteenth = beat / 4;
    Buffer out = silence(loopLen);
    for (int b = 0; b < 16; ++b) {
        float at = b * beat;
        mix(out, thump(150, 45, 0.3f, 0.08f, 0.9f), at);  // kick
        mix(out, tick(0.004f, 1500, 0.3f, rng), at);
        if (b % 2 == 1) {  // snare
            Buffer snare = band(0.2f, 1900, 1600, 0.8f, 0.7f, {0.001f, 0, 0.05f, 0.03f}, rng);
            tone(snare, 0, 0.1f, Wave::Triangle, 200, 170, 0.35f, {0.001f, 0, 0.035f, 0.02f});
            mix(out, snare, at);
        }
        for (int h = 0; h < 2; ++h)  // hats, the off-beat louder
            mix(out, tick(0.04f, 7000, h ? 0.3f : 0.15f, rng), at + h * beat / 2);
    }
    const int riff[16] = {0, 0, 12, 0, 1, 0, 0, 12, 0, 0, 3, 0, 1, 0, 12, 1};  // semitones above A1
    Buffer bass;
    for (int s = 0; s < 64; ++s) {
        float f = 55.f * std::exp2(riff[s % 16] / 12.f);
        tone(bass, s * sixteenth, sixteenth * 0.95f, Wave::Saw, f, f, 0.35f, {0.003f, 0.02f, 0.05f, 0.01f});
    }
    filter(bass, K::LowPass, 450, 1.5f);
    mix(out, bass, 0);
    for (int t = 0; t < 4; ++t)  // tom fill into the loop's start
        mix(out, thump(220 - t * 35, 90 - t * 10, 0.25f, 0.07f, 0.6f), loopLen - 1 + t * 0.25f);
    Buffer strings;  // a thin, high, trembling pair a semitone apart, all through the loop
    chord(strings, 0, loopLen, Wave::Saw, {noteHz(12), noteHz(13)}, 0.035f, {0, loopLen, 1, 0});
    tremolo(strings, 7, 0.5f);
    filter(strings, K::LowPass, 2500);
    mix(out, strings, 0);
    foldLoop(out, loopLen);
    reverb(out, 0.8f, 0.8f, 0.2f, true);
    saturate(out, 1.4f);
    normalize(out, 0.6f);
    return out;
}

// The menus: D minor at 90 bpm, a low pulse of eighths, a plucked arpeggio
// and a slow horn line over two chords a bar (Dm, Bb, F, C and back); 10.67 s,
// four bars, that loop.
Buffer menuMusic() {
    const float beat = 60.f / 90, bar = beat * 4, loopLen = bar * 4;
    const float chords[4][3] = {{-7, -4, 0}, {-11, -7, -4}, {-16, -12, -9}, {-9, -5, -2}};  // from A4
    Buffer out = silence(loopLen);
    Buffer pulse;
    for (int c = 0; c < 4; ++c) {
        float root = noteHz(chords[c][0] - 24);
        for (int e = 0; e < 8; ++e)
            tone(pulse, c * bar + e * beat / 2, beat * 0.45f, Wave::Saw, root, root, e % 2 ? 0.18f : 0.28f,
                 {0.004f, 0.03f, 0.08f, 0.02f});
        Envelope swell{0.4f, bar - 0.6f, 0.4f, 0.3f};
        std::vector<float> pad;
        for (float n : chords[c]) pad.insert(pad.end(), {noteHz(n - 12) * 1.003f, noteHz(n - 12) * 0.997f});
        chord(out, c * bar, bar + 0.3f, Wave::Saw, pad, 0.035f, swell);
        for (int a = 0; a < 8; ++a) {  // the arpeggio, up and down the chord
            const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            float f = noteHz(chords[c][order[a]] + (a >= 4 ? 12 : 0));
            tone(out, c * bar + a * beat / 2, 0.5f, Wave::Triangle, f, f, 0.1f, {0.002f, 0, 0.12f, 0.05f});
        }
    }
    filter(pulse, K::LowPass, 380, 1.2f);
    mix(out, pulse, 0);
    const float horn[][3] = {{0, 2, -7}, {2, 2, -4}, {4, 1.5f, -2}, {6, 1, -4}, {8, 2, -12}, {10, 2, -9}};
    Buffer line;
    for (auto& h : horn) {
        float f = noteHz(h[2]);
        toneVibrato(line, h[0] * beat, h[1] * beat, Wave::Saw, f, f, 0.09f,
                    {0.08f, h[1] * beat * 0.6f, 0.2f, 0.1f}, 5, 0.006f);
    }
    filter(line, K::LowPass, 1100);
    mix(out, line, bar * 2);
    filter(out, K::LowPass, 3500);
    foldLoop(out, loopLen);
    reverb(out, 1.3f, 1.8f, 0.35f, true);
    normalize(out, 0.5f);
    return out;
}

// --- the bank ------------------------------------------------------------------------------------

using Recipe = std::function<Buffer()>;

const std::vector<std::pair<std::string, Recipe>>& recipes() {
    static const std::vector<std::pair<std::string, Recipe>> r = {
        {"shot", shot},
        {"boltReload", boltReload},
        {"zoomIn", [] { return zoomClick(3200, 4000); }},
        {"zoomOut", [] { return zoomClick(2200, 1700); }},
        {"gunfire", gunfire},
        {"hurt", hurt},
        {"death", death},
        {"explosion", explosion},
        {"buttonClick", buttonClick},
        {"footstep", footstep},
        {"bulletWhoosh", bulletWhoosh},
        {"impact", impact},
        {"ricochet", ricochet},
        {"calmMusic", calmMusic},
        {"alarmMusic", alarmMusic},
        {"menuMusic", menuMusic},
        {"ambienceStreet", ambienceStreet},
        {"ambienceYard", ambienceYard},
        {"ambienceSiege", ambienceSiege},
        {"ambiencePark", ambiencePark},
    };
    return r;
}

std::map<std::string, AudioClipPtr, std::less<>>& cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> c;
    return c;
}

}  // namespace

AudioClipPtr synthesize(std::string_view name) {
    for (auto& [n, recipe] : recipes())
        if (n == name) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = n;
            clip->samples = recipe();
            return clip;
        }
    return nullptr;
}

AudioClipPtr get(std::string_view name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    AudioClipPtr clip = synthesize(name);
    if (clip) c.emplace(std::string(name), clip);
    return clip;
}

const std::vector<std::string>& names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (auto& [name, recipe] : recipes()) v.push_back(name);
        return v;
    }();
    return n;
}

void warmUp() {
    for (auto& n : names()) get(n);
}

}  // namespace engine::SoundBank
