#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {
namespace {

void growTo(Buffer& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.f);
}

// Exponential glide from f0 to f1 at fraction u (0..1) of a note.
float glide(float f0, float f1, float u) {
    if (f0 <= 0 || f1 <= 0 || f0 == f1) return f0 + (f1 - f0) * u;
    return f0 * std::pow(f1 / f0, u);
}

// sin(2 pi p) for p in [0, 1): a refined parabola, within 0.1 % of the
// real thing and many times cheaper; plenty for sound.
float fastSine(float p) {
    // Half a cycle on: sin(2 pi p) = -sin(pi x) with x = 2p - 1 in -1..1, a
    // form without a branch, so loops of it vectorise.
    float x = 2 * p - 1;
    float y = -4 * x * (1 - std::abs(x));
    return 0.225f * (y * std::abs(y) - y) + y;
}

// tanh for saturation: a rational fit, exact at 0 and flat from |x| = 3.
float softClip(float x) {
    x = std::clamp(x, -3.f, 3.f);
    float x2 = x * x;
    return x * (27 + x2) / (27 + 9 * x2);
}

}  // namespace

int samplesFor(float seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * kRate)));
}
Buffer silence(float seconds) {
    return Buffer(samplesFor(seconds), 0.f);
}

float waveAt(Wave w, float p) {
    switch (w) {
        case Wave::Sine:
            return fastSine(p);
        case Wave::Triangle:
            return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
        case Wave::Saw:
            return 2 * p - 1;
        case Wave::Square:
            return p < 0.5f ? 1.f : -1.f;
    }
    return 0;
}

float Envelope::at(float t, float length) const {
    if (t < 0 || t > length) return 0;
    float level;
    if (t < attack)
        level = attack > 0 ? t / attack : 1;
    else if (t < attack + hold)
        level = 1;
    else
        level = decay > 0 ? std::exp(-(t - attack - hold) / decay) : 0;
    float left = length - t;
    if (release > 0 && left < release) level *= left / release;
    return level;
}

namespace {
// Walks an Envelope sample by sample: exact every kStep samples, a straight
// line in between (no exp() per sample; 8 samples is 0.2 ms, finer than any
// attack we use).
class EnvelopeCursor {
public:
    EnvelopeCursor(const Envelope& e, float length) : e_(e), length_(length), level_(e.at(0, length)) {}
    float next() {
        if (left_ == 0) {
            float target = e_.at(static_cast<float>(i_ + kStep) / kRate, length_);
            step_ = (target - level_) / kStep;
            left_ = kStep;
        }
        float v = level_;
        level_ += step_;
        --left_;
        ++i_;
        return v;
    }
    // The next `m` levels into `out`, a straight piece at a time.
    void fill(float* out, int m) {
        for (int j = 0; j < m;) {
            if (left_ == 0) {
                float target = e_.at(static_cast<float>(i_ + kStep) / kRate, length_);
                step_ = (target - level_) / kStep;
                left_ = kStep;
            }
            int run = std::min(left_, m - j);
            for (int k = 0; k < run; ++k) out[j + k] = level_ + step_ * static_cast<float>(k);
            level_ += step_ * static_cast<float>(run);
            left_ -= run;
            i_ += run;
            j += run;
        }
    }

private:
    static constexpr int kStep = 8;
    const Envelope& e_;
    float length_;
    float level_, step_ = 0;
    int left_ = 0, i_ = 0;
};
}  // namespace

namespace {

// The inner loop of a note, one copy per wave so that the wave is not
// chosen again for every sample.
template <Wave W>
void renderNote(float* out, int n, float amp, EnvelopeCursor& level, double f0, double step, bool exponential,
                float rate, float depth) {
    float phase = 0, lfo = 0;
    const float lfoInc = rate / kRate;
    double inc = f0 / kRate;
    const double incStep = exponential ? step : step / kRate;
    for (int i = 0; i < n; ++i) {
        float di = static_cast<float>(inc);
        if (depth > 0) {
            di *= 1 + depth * fastSine(lfo);
            lfo += lfoInc;
            if (lfo >= 1) lfo -= 1;
        }
        float v;
        if constexpr (W == Wave::Sine)
            v = fastSine(phase);
        else if constexpr (W == Wave::Saw)
            v = 2 * phase - 1;
        else
            v = waveAt(W, phase);
        out[i] += amp * level.next() * v;
        phase += di;
        if (phase >= 1) phase -= std::floor(phase);
        inc = exponential ? inc * incStep : inc + incStep;
    }
}

}  // namespace

void toneVibrato(Buffer& out, float start, float seconds, Wave w, float f0, float f1, float amp,
                 const Envelope& env, float rate, float depth) {
    int first = samplesFor(start);
    int n = samplesFor(seconds);
    growTo(out, static_cast<size_t>(first + n));
    EnvelopeCursor level(env, seconds);
    bool exponential = f0 > 0 && f1 > 0;
    double step =
        n > 1 ? (exponential ? std::pow(double(f1) / f0, 1.0 / (n - 1)) : (f1 - f0) / (n - 1.0)) : 0;
    float* dst = out.data() + first;
    switch (w) {
        case Wave::Sine:
            renderNote<Wave::Sine>(dst, n, amp, level, f0, step, exponential, rate, depth);
            break;
        case Wave::Saw:
            renderNote<Wave::Saw>(dst, n, amp, level, f0, step, exponential, rate, depth);
            break;
        case Wave::Triangle:
            renderNote<Wave::Triangle>(dst, n, amp, level, f0, step, exponential, rate, depth);
            break;
        case Wave::Square:
            renderNote<Wave::Square>(dst, n, amp, level, f0, step, exponential, rate, depth);
            break;
    }
}

void tone(Buffer& out, float start, float seconds, Wave w, float f0, float f1, float amp,
          const Envelope& env) {
    if (f0 == f1)
        chord(out, start, seconds, w, {f0}, amp, env);  // steady: the quicker path
    else
        toneVibrato(out, start, seconds, w, f0, f1, amp, env, 0, 0);
}

namespace {

constexpr int kBlock = 1024;  // samples a block of steady waves

// Adds a block of a steady wave. The phase of each sample is worked out from
// the block's start (no running sum) and the length is fixed, so the compiler
// does several samples at a time.
template <Wave W>
void addSteadyWave(float* mixed, float base, float inc) {
    for (int j = 0; j < kBlock; ++j) {
        float x = base + static_cast<float>(j) * inc;
        float p = x - static_cast<float>(static_cast<int>(x));  // x >= 0: truncation is floor
        float v;
        if constexpr (W == Wave::Sine)
            v = fastSine(p);
        else if constexpr (W == Wave::Saw)
            v = 2 * p - 1;
        else if constexpr (W == Wave::Triangle)
            v = 1 - 4 * std::abs(p - 0.5f);
        else
            v = 1 - 2 * static_cast<float>(p >= 0.5f);
        mixed[j] += v;
    }
}

}  // namespace

void chord(Buffer& out, float start, float seconds, Wave w, const std::vector<float>& freqs, float amp,
           const Envelope& env) {
    int first = samplesFor(start);
    int n = samplesFor(seconds);
    growTo(out, static_cast<size_t>(first + n));
    EnvelopeCursor level(env, seconds);
    float* dst = out.data() + first;
    float mixed[kBlock];
    for (int b0 = 0; b0 < n; b0 += kBlock) {
        int m = std::min(kBlock, n - b0);
        std::fill(mixed, mixed + kBlock, 0.f);
        for (float f : freqs) {
            double inc = std::max(0.f, f) / kRate;
            double at = b0 * inc;
            auto base = static_cast<float>(at - std::floor(at));
            auto finc = static_cast<float>(inc);
            switch (w) {
                case Wave::Sine:
                    addSteadyWave<Wave::Sine>(mixed, base, finc);
                    break;
                case Wave::Saw:
                    addSteadyWave<Wave::Saw>(mixed, base, finc);
                    break;
                case Wave::Triangle:
                    addSteadyWave<Wave::Triangle>(mixed, base, finc);
                    break;
                case Wave::Square:
                    addSteadyWave<Wave::Square>(mixed, base, finc);
                    break;
            }
        }
        float shape[kBlock];
        level.fill(shape, m);
        float* to = dst + b0;
        if (m == kBlock)  // whole blocks: a fixed count the compiler vectorises
            for (int j = 0; j < kBlock; ++j) to[j] += amp * shape[j] * mixed[j];
        else
            for (int j = 0; j < m; ++j) to[j] += amp * shape[j] * mixed[j];
    }
}

void noise(Buffer& out, float start, float seconds, float amp, const Envelope& env, Rng& rng) {
    int first = samplesFor(start);
    int n = samplesFor(seconds);
    growTo(out, static_cast<size_t>(first + n));
    EnvelopeCursor level(env, seconds);
    for (int i = 0; i < n; ++i) out[first + i] += amp * level.next() * rng.bipolar();
}

Biquad::Biquad(Kind kind, float freq, float q) {
    set(kind, freq, q);
}

void Biquad::set(Kind kind, float freq, float q) {
    freq = std::clamp(freq, 10.f, kRate * 0.45f);
    q = std::max(q, 0.05f);
    float w0 = 2 * kPi * freq / kRate;
    float cs = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    float a0 = 1 + alpha;
    float b0, b1, b2;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cs) / 2, b1 = 1 - cs, b2 = (1 - cs) / 2;
            break;
        case Kind::HighPass:
            b0 = (1 + cs) / 2, b1 = -(1 + cs), b2 = (1 + cs) / 2;
            break;
        default:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;  // band pass, 0 dB peak
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * cs / a0, a2_ = (1 - alpha) / a0;
}

float Biquad::process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

OnePole::OnePole(float cutoff) : a_(1 - std::exp(-2 * kPi * std::max(cutoff, 1.f) / kRate)) {}

void filter(Buffer& b, Biquad::Kind kind, float freq, float q) {
    Biquad f(kind, freq, q);
    for (float& x : b) x = f.process(x);
}

void filterSweep(Buffer& b, Biquad::Kind kind, float f0, float f1, float q) {
    Biquad f(kind, f0, q);
    const size_t n = b.size();
    constexpr size_t kRetune = 32;  // samples between coefficient updates
    for (size_t i = 0; i < n; ++i) {
        if (i % kRetune == 0) f.set(kind, glide(f0, f1, n > 1 ? static_cast<float>(i) / (n - 1) : 0.f), q);
        b[i] = f.process(b[i]);
    }
}

void echo(Buffer& b, float delay, float feedback, float wet) {
    int d = samplesFor(delay);
    if (d <= 0) return;
    Buffer line(b.size(), 0.f);
    for (size_t i = 0; i < b.size(); ++i) {
        float back = i >= static_cast<size_t>(d) ? line[i - d] : 0.f;
        line[i] = b[i] + back * feedback;
        b[i] += wet * back;
    }
}

namespace {

// out[i] = x[i - xLag] + g * fb[i - d] for i in [d, n), where fb may be out
// itself; with `acc`, also acc[i] += out[i] * accGain. Eight samples at a
// time: every value read lies at least d >= 8 back, so a block's reads are
// done before its writes.
void delayedSum(float* out, const float* x, size_t xLag, const float* fb, float g, size_t d, size_t n,
                float* acc = nullptr, float accGain = 0) {
    size_t i = d;
    if (d >= 8)
        for (; i + 8 <= n; i += 8) {
            float t[8];
            for (int k = 0; k < 8; ++k) t[k] = x[i - xLag + k] + g * fb[i - d + k];
            for (int k = 0; k < 8; ++k) out[i + k] = t[k];
            if (acc)
                for (int k = 0; k < 8; ++k) acc[i + k] += t[k] * accGain;
        }
    for (; i < n; ++i) {
        out[i] = x[i - xLag] + g * fb[i - d];
        if (acc) acc[i] += out[i] * accGain;
    }
}

}  // namespace

void reverb(Buffer& b, float size, float decaySeconds, float wet, bool wrap) {
    // Mutually prime delay times (seconds) of a classic small-room network.
    constexpr int kCombs = 4;
    const float combTimes[kCombs] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    const float passTimes[] = {0.005f, 0.0017f};
    size = std::clamp(size, 0.1f, 2.f);
    const size_t n = b.size();
    // A loop first hears its own last `decaySeconds` (so its start carries the
    // end's tail) and keeps what follows; a one-off sound gets room for its tail.
    size_t warm = wrap ? std::min(n, static_cast<size_t>(samplesFor(decaySeconds))) : 0;
    Buffer in(b.end() - warm, b.end());
    in.insert(in.end(), b.begin(), b.end());
    if (!wrap) in.resize(n + samplesFor(decaySeconds), 0.f);
    // Each comb: y[i] = x[i - d] + g y[i - d]; each all-pass: v[i] = x[i] +
    // v[i - d] / 2, out[i] = v[i - d] - v[i] / 2. Flat arrays, one pass each.
    const size_t total = in.size();
    Buffer sum(total, 0.f), y(total, 0.f);
    for (float ct : combTimes) {
        size_t d = std::max(1, samplesFor(ct * size));
        float g = std::pow(0.001f, ct * size / std::max(decaySeconds, 0.01f));  // -60 dB after decaySeconds
        std::fill(y.begin(), y.begin() + std::min(d, total), 0.f);
        // y[i] = x[i - d] + g y[i - d], and the four combs' average into sum
        delayedSum(y.data(), in.data(), d, y.data(), g, d, total, sum.data(), 1.f / kCombs);
    }
    for (float pt : passTimes) {
        size_t d = std::max(1, samplesFor(pt * size));
        Buffer& v = y;
        std::copy(sum.begin(), sum.begin() + std::min(d, total), v.begin());
        delayedSum(v.data(), sum.data(), 0, v.data(), 0.5f, d, total);  // v[i] = x[i] + v[i - d] / 2
        for (size_t i = total; i-- > d;) sum[i] = v[i - d] - v[i] * 0.5f;
        for (size_t i = 0; i < std::min(d, total); ++i) sum[i] = -v[i] * 0.5f;
    }
    b.resize(in.size() - warm, 0.f);
    for (size_t i = 0; i < b.size(); ++i) b[i] = in[warm + i] * (1 - wet * 0.5f) + sum[warm + i] * wet;
}

void mix(Buffer& dst, const Buffer& src, float start, float gain) {
    int first = samplesFor(start);
    growTo(dst, first + src.size());
    for (size_t i = 0; i < src.size(); ++i) dst[first + i] += src[i] * gain;
}

float peak(const Buffer& b) {
    float p = 0;
    for (float x : b) p = std::max(p, std::abs(x));
    return p;
}

void normalize(Buffer& b, float target) {
    float p = peak(b);
    if (p <= 0) return;
    float k = target / p;
    for (float& x : b) x *= k;
}

void saturate(Buffer& b, float drive) {
    float norm = softClip(drive);
    for (float& x : b) x = softClip(x * drive) / norm;
}

void tremolo(Buffer& b, float rate, float depth) {
    float lfo = 0;
    const float inc = rate / kRate;
    for (float& x : b) {
        x *= 1 - depth * 0.5f * (1 + fastSine(lfo));
        lfo += inc;
        if (lfo >= 1) lfo -= 1;
    }
}

void fadeIn(Buffer& b, float seconds) {
    size_t n = std::min(b.size(), static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / n;
}

void fadeOut(Buffer& b, float seconds) {
    size_t n = std::min(b.size(), static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

void foldLoop(Buffer& b, float seconds) {
    size_t n = static_cast<size_t>(samplesFor(seconds));
    if (n == 0) return;
    for (size_t i = n; i < b.size(); ++i) b[i % n] += b[i];
    b.resize(n, 0.f);
}

float noteHz(float semitones) {
    return 440.f * std::exp2(semitones / 12.f);
}

}  // namespace engine::synth
