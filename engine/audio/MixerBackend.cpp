#include "engine/audio/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr int kOutChannels = 2;      // stereo, so that 3D sources can pan
constexpr int kBufferFrames = 1024;  // ~23 ms of latency
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 128;
constexpr int kStepsPerOctave = 24;                // quarter tones
constexpr int kLowestStep = -2 * kStepsPerOctave;  // pitch 0.25
constexpr int kHighestStep = 2 * kStepsPerOctave;  // pitch 4
constexpr float kLowestPitch = 0.25f;
constexpr int kBytesPerFrame = kOutChannels * 2;

int stepFor(float pitch) {
    int s = static_cast<int>(std::lround(kStepsPerOctave * std::log2(std::max(pitch, kLowestPitch))));
    return std::clamp(s, kLowestStep, kHighestStep);
}
double ratioFor(int step) {
    return std::exp2(static_cast<double>(step) / kStepsPerOctave);
}

// One clip at one pitch step, in the device's format.
struct Rendered {
    AudioClipPtr clip;  // held so that its address is never reused for another clip
    double ratio = 1;
    std::vector<int16_t> pcm;  // interleaved stereo
    Mix_Chunk* chunk = nullptr;
    int frames() const { return static_cast<int>(pcm.size() / kOutChannels); }
};

std::vector<int16_t> resampleToStereo(const std::vector<float>& in, double ratio) {
    size_t n = in.size();
    size_t out = n == 0 ? 0 : static_cast<size_t>(std::ceil(n / ratio));
    std::vector<int16_t> pcm(out * kOutChannels);
    for (size_t i = 0; i < out; ++i) {
        double src = i * ratio;
        size_t a = static_cast<size_t>(src);
        float f = static_cast<float>(src - a);
        float x0 = in[std::min(a, n - 1)];
        float x1 = in[std::min(a + 1, n - 1)];
        float x = std::clamp(x0 + (x1 - x0) * f, -1.f, 1.f);
        int16_t s = static_cast<int16_t>(std::lround(x * 32767.f));
        pcm[i * 2] = s;
        pcm[i * 2 + 1] = s;
    }
    return pcm;
}

}  // namespace

struct MixerAudioBackend::Impl {
    struct Channel {
        VoiceId voice = 0;               // 0: nobody's (free, or ringing out a finished voice)
        Mix_Chunk* partChunk = nullptr;  // a tail of a chunk, when a voice began mid-clip
        int step = 0;
        bool loopAfterPart = false;  // a looping voice plays its tail, then loops whole
    };
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        bool loop = false;
        int channel = -1;
        // No channel yet or any more: it began paused, or its pitch is below
        // the lowest; it starts when it can be heard, where the game has it.
        bool waiting = false;
    };

    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Rendered>> chunks;
    std::vector<Channel> channels;
    std::unordered_map<VoiceId, Voice> voices;

    ~Impl() {
        Mix_HaltChannel(-1);
        for (auto& c : channels)
            if (c.partChunk) Mix_FreeChunk(c.partChunk);
        for (auto& [key, r] : chunks)
            if (r->chunk) Mix_FreeChunk(r->chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Rendered& rendered(const AudioClipPtr& clip, int step) {
        auto& slot = chunks[{clip.get(), step}];
        if (!slot) {
            slot = std::make_unique<Rendered>();
            slot->clip = clip;
            slot->ratio = ratioFor(step);
            slot->pcm = resampleToStereo(clip->samples, slot->ratio);
            slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->pcm.data()),
                                            static_cast<Uint32>(slot->pcm.size() * sizeof(int16_t)));
        }
        return *slot;
    }

    // The channel the voice sounds on, or -1 when it has none (any more).
    int channelOf(VoiceId id, const Voice& v) const {
        if (v.channel < 0 || v.channel >= static_cast<int>(channels.size())) return -1;
        return channels[v.channel].voice == id ? v.channel : -1;
    }

    void apply(int ch, const VoiceParams& p) {
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(p.volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
        float pan = std::clamp(p.pan, -1.f, 1.f);
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 - pan)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1 + pan)));
        Mix_SetPanning(ch, left, right);
        if (p.paused)
            Mix_Pause(ch);
        else
            Mix_Resume(ch);
    }

    // A channel with nothing on it (a paused channel still counts as taken).
    int freeChannel() {
        for (int ch = 0; ch < static_cast<int>(channels.size()); ++ch)
            if (!Mix_Playing(ch)) return ch;
        if (static_cast<int>(channels.size()) >= kMostChannels) return -1;
        int first = static_cast<int>(channels.size());
        channels.resize(Mix_AllocateChannels(std::min(kMostChannels, first + 16)));
        return first < static_cast<int>(channels.size()) ? first : -1;
    }

    // Starts the voice at `position` seconds into its clip, its volume and pan
    // set before the first sample; silent (no channel) while it waits or when
    // every channel is busy.
    void sound(VoiceId id, Voice& v) {
        v.channel = -1;
        v.waiting = v.params.paused || v.params.pitch < kLowestPitch;
        if (v.waiting || v.clip->samples.empty()) return;
        int step = stepFor(v.params.pitch);
        Rendered& r = rendered(v.clip, step);
        int frame = static_cast<int>(v.params.position * kAudioSampleRate / r.ratio);
        if (frame >= r.frames() && !v.loop) return;  // nothing left to hear
        int ch = freeChannel();
        if (ch < 0) return;
        Mix_Chunk* part = nullptr;
        if (frame > 0 && frame < r.frames())
            part = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(r.pcm.data() + frame * kOutChannels),
                                     static_cast<Uint32>((r.frames() - frame) * kBytesPerFrame));
        apply(ch, v.params);
        if (Mix_PlayChannel(ch, part ? part : r.chunk, part || !v.loop ? 0 : -1) < 0) {
            if (part) Mix_FreeChunk(part);
            return;
        }
        take(ch, id, part, step, part && v.loop);
        v.channel = ch;
    }

    void take(int ch, VoiceId id, Mix_Chunk* part, int step, bool loopAfterPart) {
        Channel& c = channels[ch];
        if (c.partChunk) Mix_FreeChunk(c.partChunk);  // that channel was free: its part has finished
        c = Channel{id, part, step, loopAfterPart};
    }

    void silence(VoiceId id, Voice& v) {
        if (int ch = channelOf(id, v); ch >= 0) {
            Mix_HaltChannel(ch);
            channels[ch].voice = 0;
        }
        v.channel = -1;
    }

    // A looping voice that began mid-clip has played its tail: loop the whole chunk.
    void continueLoops() {
        for (auto& [id, v] : voices) {
            int ch = channelOf(id, v);
            if (ch < 0 || !channels[ch].loopAfterPart || Mix_Playing(ch)) continue;
            Rendered& r = rendered(v.clip, channels[ch].step);
            channels[ch].loopAfterPart = false;
            if (Mix_PlayChannel(ch, r.chunk, -1) >= 0)
                apply(ch, v.params);
            else
                channels[ch].voice = 0;
        }
    }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<MixerAudioBackend> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio subsystem");
    // No changes allowed: SDL converts to the device, so chunks are always ours.
    if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kOutChannels, kBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail("audio device");
    }
    auto impl = std::make_unique<Impl>();
    impl->channels.resize(Mix_AllocateChannels(kFirstChannels));
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MixerAudioBackend::~MixerAudioBackend() = default;

void MixerAudioBackend::start(VoiceId id, const AudioClipPtr& clip, const AudioEvent& e,
                              const VoiceParams& p) {
    if (!clip) return;
    auto& v = impl_->voices[id];
    v = Impl::Voice{clip, p, e.loop, -1, false};
    impl_->sound(id, v);
}

void MixerAudioBackend::change(VoiceId id, const VoiceParams& p) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    Impl::Voice& v = it->second;
    v.params = p;
    int ch = impl_->channelOf(id, v);
    if (ch < 0) {
        if (v.waiting) impl_->sound(id, v);  // waits on if still paused or too slow
        return;
    }
    if (p.pitch < kLowestPitch || stepFor(p.pitch) != impl_->channels[ch].step) {
        impl_->silence(id, v);
        impl_->sound(id, v);  // in the new pitch step, or waiting
        return;
    }
    impl_->apply(ch, p);  // volume, pan, pause or resume
}

void MixerAudioBackend::stop(VoiceId id, const AudioEvent&) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    impl_->silence(id, it->second);
    impl_->voices.erase(it);
}

void MixerAudioBackend::finished(VoiceId id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    if (int ch = impl_->channelOf(id, it->second); ch >= 0) impl_->channels[ch].voice = 0;  // rings out
    impl_->voices.erase(it);
}

void MixerAudioBackend::tick(double) {
    impl_->continueLoops();
}

int MixerAudioBackend::playingChannels() const {
    return Mix_Playing(-1);
}
int MixerAudioBackend::cachedChunks() const {
    return static_cast<int>(impl_->chunks.size());
}

}  // namespace engine
