#pragma once
// The window's audio backend, on SDL2_mixer. Clips become 16-bit stereo
// chunks at 44100 Hz (made once per clip and pitch step, kept until the
// backend closes); each voice plays on a mixer channel with its volume and
// pan. Pitch is done by resampling the chunk in quarter-tone steps from 0.25
// to 4; below 0.25 (deep slow motion) a voice is held silent and picks up
// where the game's clock has it once the pitch comes back. A voice that
// changes pitch step restarts from its current position in the new chunk.
//
// With SDL_AUDIODRIVER=dummy it opens and runs without a sound card.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device. Null, with the reason in `error`, when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string* error = nullptr);
    ~MixerAudioBackend() override;

    std::string_view name() const override { return "mixer"; }
    void start(VoiceId id, const AudioClipPtr& clip, const AudioEvent& e, const VoiceParams& params) override;
    void change(VoiceId id, const VoiceParams& params) override;
    void stop(VoiceId id, const AudioEvent& e) override;
    void finished(VoiceId id) override;
    void tick(double dspTime) override;

    // For checks: mixer channels sounding now, and chunks made so far.
    int playingChannels() const;
    int cachedChunks() const;

    struct Impl;

private:
    explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
