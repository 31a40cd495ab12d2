#pragma once
// A small synthesizer toolkit for the game's sounds: oscillators, noise,
// envelopes, filters, pitch sweeps, delays and mixing, all on mono float
// buffers at 44100 Hz. Everything is deterministic: noise comes from a seeded
// generator of its own, never from the game's random source.
//
//   Rng                 seeded noise source
//   Envelope            attack / hold / decay shapes over a note
//   tone(), noise()     write a shaped note into a buffer
//   Biquad, OnePole     filters (fixed or swept cutoff)
//   comb(), reverb()    echoes and a small room
//   mix(), normalize()  combining and levels
#include <cstdint>
#include <vector>

namespace engine::synth {

inline constexpr float kRate = 44100;  // samples a second
inline constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

int samplesFor(float seconds);
Buffer silence(float seconds);

// xorshift32: fast, repeatable noise.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float uniform() { return static_cast<float>(next() >> 8) * (1.f / 16777216.f); }  // [0, 1)
    float bipolar() { return uniform() * 2 - 1; }                                     // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t s_;
};

enum class Wave { Sine, Triangle, Saw, Square };
// One cycle of the wave at phase 0..1, amplitude 1.
float waveAt(Wave w, float phase);

// The loudness shape of one note, in seconds: a linear rise over `attack`,
// full level for `hold`, then an exponential fall with time constant `decay`
// (down to -60 dB after about 6.9 x decay). `release` fades the last part to 0
// so that notes end without a click.
struct Envelope {
    float attack = 0.002f;
    float hold = 0;
    float decay = 0.1f;
    float release = 0.01f;
    float at(float t, float length) const;
};

// Adds a note of `seconds` at `start` seconds: frequency gliding exponentially
// from f0 to f1 Hz, peak `amp`. Returns nothing; `out` grows to fit.
void tone(Buffer& out, float start, float seconds, Wave w, float f0, float f1, float amp,
          const Envelope& env);
// Like tone() but with a little vibrato (`depth` as a fraction of the frequency, `rate` Hz).
void toneVibrato(Buffer& out, float start, float seconds, Wave w, float f0, float f1, float amp,
                 const Envelope& env, float rate, float depth);
// Adds several steady oscillators under one envelope: chords and detuned
// pads, much cheaper than a tone() per voice.
void chord(Buffer& out, float start, float seconds, Wave w, const std::vector<float>& freqs, float amp,
           const Envelope& env);
// Adds white noise shaped by `env`.
void noise(Buffer& out, float start, float seconds, float amp, const Envelope& env, Rng& rng);

// A second-order filter (the usual cookbook forms). Cutoff/centre in Hz.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float freq, float q);
    void set(Kind kind, float freq, float q);
    float process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A gentle first-order low pass, for smoothing and "distance".
class OnePole {
public:
    explicit OnePole(float cutoff);
    float process(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }

private:
    float a_;
    float z_ = 0;
};

// Filters a range of the buffer (all of it by default).
void filter(Buffer& b, Biquad::Kind kind, float freq, float q = 0.707f);
// Filters with the frequency gliding exponentially from f0 to f1 over the buffer.
void filterSweep(Buffer& b, Biquad::Kind kind, float f0, float f1, float q = 0.707f);

// Feedback echo: `delay` seconds, each repeat `feedback` times the last.
void echo(Buffer& b, float delay, float feedback, float wet);
// A small room: four combs and two all-passes. `size` 0..1 scales the times.
// With `wrap`, the tail past the end folds back onto the start (seamless loops).
void reverb(Buffer& b, float size, float decaySeconds, float wet, bool wrap = false);

// Adds `src` × gain into `dst` at `start` seconds; `dst` grows to fit.
void mix(Buffer& dst, const Buffer& src, float start, float gain = 1);
float peak(const Buffer& b);
// Scales so that the loudest sample is `target` (nothing for silence).
void normalize(Buffer& b, float target);
// Soft (tanh-like) saturation: `drive` > 1 squashes peaks and thickens the sound.
void saturate(Buffer& b, float drive);
// Amplitude wobble: `rate` Hz, `depth` 0..1 (1 dips to silence).
void tremolo(Buffer& b, float rate, float depth);
void fadeIn(Buffer& b, float seconds);
void fadeOut(Buffer& b, float seconds);
// Folds whatever lies past `seconds` back onto the start and cuts there, so a
// loop of that length carries its own tails across the seam.
void foldLoop(Buffer& b, float seconds);

// Frequency of a note in semitones from A4 (440 Hz).
float noteHz(float semitonesFromA4);

}  // namespace engine::synth
