#pragma once
// Sound: clips, sources on scene objects, the listener, the audio clock and
// the backend that makes the noise.
//
//   AudioClip          mono float samples at 44100 Hz, shared and immutable
//   AudioSource        a component that plays clips (play, one-shots, scheduled)
//   AudioListener      the ears (one active at a time) plus the process-wide
//                      master volume and pause
//   Audio              the audio clock, the backend choice, process reset
//   AudioWorld         the scene service that ticks the sources once a frame
//   AudioBackend       what turns voices into sound: RecordingAudioBackend
//                      (headless, keeps a list of events) and
//                      MixerAudioBackend (SDL2_mixer, see MixerBackend.h)
//
// The game-side model is the truth: every voice's position, loop and end are
// tracked here on the audio clock, whatever the backend does, so headless runs
// and the window behave alike. The backend only hears "start", "change" and
// "stop".
//
// Ticking: every scene that holds audio sources gets an AudioWorld, whose
// `animate` (after the frame's sequences, see Scene.h) starts scheduled plays
// that are due, advances positions by real time x pitch, ends finished
// one-shots and sends volume, pitch and pan changes to the backend. Nothing
// needs to be called by the main loop.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

inline constexpr int kAudioSampleRate = 44100;  // samples a second, every clip

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1, at kAudioSampleRate
    float length() const { return static_cast<float>(samples.size()) / kAudioSampleRate; }  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// One thing that happened to a voice, as the recording backend keeps it.
struct AudioEvent {
    enum class Kind { Play, OneShot, Scheduled, Stop };
    Kind kind = Kind::Play;
    std::string clip;          // clip name
    std::string source;        // name of the object carrying the source
    double time = 0;           // audio clock when it started (or was stopped)
    double scheduledTime = 0;  // asked-for start of a scheduled play; = time otherwise
    float volume = 0;          // effective: master x source x one-shot scale x distance (0 when muted)
    float pitch = 1;
    bool loop = false;
};
std::string_view toString(AudioEvent::Kind k);

using VoiceId = uint64_t;

// What a backend needs to know about a sounding voice, every frame it changes.
struct VoiceParams {
    float volume = 1;     // effective, 0..1
    float pitch = 1;      // playback rate, >= 0
    float pan = 0;        // -1 left .. 1 right
    bool paused = false;  // the source or the listener is paused
    double position = 0;  // seconds into the clip, as the game-side model has it
    bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    // A voice begins (`params.position` may be past 0 when it resumes elsewhere).
    virtual void start(VoiceId id, const AudioClipPtr& clip, const AudioEvent& e,
                       const VoiceParams& params) = 0;
    // Volume, pitch, pan or pause changed since the last call.
    virtual void change(VoiceId id, const VoiceParams& params) = 0;
    // The game stopped the voice (a stop, a new play on its source, the source going away).
    virtual void stop(VoiceId id, const AudioEvent& e) = 0;
    // The voice reached its clip's end on the game's clock; let whatever is left ring out.
    virtual void finished(VoiceId id) = 0;
    // Once a frame or more (per scene with sources), with the audio clock.
    virtual void tick(double dspTime) { (void)dspTime; }
};

// Headless runs and tests: no sound, a list of what would have sounded.
class RecordingAudioBackend : public AudioBackend {
public:
    std::string_view name() const override { return "recording"; }
    void start(VoiceId id, const AudioClipPtr& clip, const AudioEvent& e, const VoiceParams& params) override;
    void change(VoiceId, const VoiceParams&) override {}
    void stop(VoiceId id, const AudioEvent& e) override;
    void finished(VoiceId) override {}

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Starts (play, one-shot or scheduled) of the named clip.
    int countStarts(std::string_view clip) const;
    // The last event of the named clip, or null.
    const AudioEvent* last(std::string_view clip) const;

private:
    std::vector<AudioEvent> events_;
};

class Audio {
public:
    // The audio clock: real seconds since process start; it runs on while the
    // time scale is 0 and while the listener is paused. Frame-granular: it
    // reads the same all through one frame.
    static double dspTime();

    // Chooses the backend at start-up (voices already sounding are not carried
    // over). Null goes back to a fresh recording backend, the default. The
    // window: `Audio::useBackend(MixerAudioBackend::open(&why))` falls back to
    // recording when there is no device; put it back to null before SDL_Quit.
    static void useBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The recording backend when it is the one in use, else null.
    static RecordingAudioBackend* recording();

    // Process start: master volume 1, listener not paused, recording emptied.
    static void reset();

    static VoiceId newVoiceId();
};

class AudioListener : public Component {
    SNIPER_COMPONENT(AudioListener)
public:
    // Master volume of every source, 0..1 (values outside are clamped when used).
    static inline float volume = 1;
    // Pauses every source (one-shots and scheduled plays too) except those
    // that ignore the listener's pause; their clocks stand still.
    static inline bool pause = false;

    // The listener enabled most recently and still enabled, or null.
    static AudioListener* active();

    void onEnable() override;
    void onDisable() override;
};

class AudioSource : public Component {
    SNIPER_COMPONENT(AudioSource)
public:
    enum class Rolloff { Logarithmic, Linear };

    AudioClipPtr clip;
    float volume = 1;          // 0..1
    float pitch = 1;           // playback rate; slow motion lowers it (the game sets it), 0 freezes
    bool loop = false;         // for play() and playScheduled(); one-shots never loop
    bool playOnAwake = false;  // play `clip` whenever the source is enabled
    float spatialBlend = 0;    // 0 = 2D (no distance, no pan), 1 = fully 3D
    float minDistance = 1;     // metres: full volume within
    float maxDistance = 500;   // metres: no further fall-off beyond
    Rolloff rolloff = Rolloff::Logarithmic;  // min/d (log) or a straight line to 0 at max (linear)
    bool mute = false;                       // plays on at volume 0
    bool ignoreListenerPause = false;        // UI sounds on a pause panel

    // Plays `clip` from its start, cutting off the previous play or scheduled play.
    void play();
    // Stops every voice of this source: the play, its one-shots, a scheduled play.
    void stop();
    // Holds every voice where it is, until unPause() or play().
    void pause();
    void unPause();
    // Plays `c` once on top of whatever plays; `volumeScale` multiplies the volume.
    void playOneShot(const AudioClipPtr& c, float volumeScale = 1);
    // Plays `clip` when the audio clock reaches `audioTime` (at once if it has),
    // cutting off the previous play or scheduled play. It starts at the first
    // frame at or after that time.
    void playScheduled(double audioTime);
    // Something plays or is scheduled here; a source held by pause() reads false.
    bool isPlaying() const;
    // Seconds into the clip of the play (or scheduled play), 0 when none.
    float time() const;
    // Volume a voice of this source gets: master x volume x `volumeScale` x
    // distance fall-off (blended by spatialBlend); 0 when muted; within 0..1.
    float effectiveVolume(float volumeScale = 1) const;

    // --- lifecycle and the frame (AudioWorld) ------------------------------------
    void onEnable() override;
    void onDisable() override;
    void reflect(Members& m) override;
    void tickVoices(double now);

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        AudioEvent::Kind kind = AudioEvent::Kind::Play;
        float volumeScale = 1;
        bool loop = false;
        bool started = false;
        double startAt = 0;   // audio clock (scheduled plays)
        double position = 0;  // seconds into the clip
        double lastTick = 0;  // audio clock of the last position update
        VoiceParams sent;
    };
    bool isMain(const Voice& v) const { return v.kind != AudioEvent::Kind::OneShot; }
    void stopMain();
    void stopVoice(Voice& v, double now);
    void begin(Voice& v, double now);
    void advance(Voice& v, double now);
    VoiceParams paramsFor(const Voice& v) const;
    float pan() const;
    float distanceGain() const;
    bool held() const;
    AudioEvent eventFor(const Voice& v, AudioEvent::Kind kind, double now) const;
    void dropEnded();

    std::vector<Voice> voices_;
    bool paused_ = false;
};

// Ticks the audio sources of one scene, once a frame (see the top of this file).
class AudioWorld : public SceneSystem {
public:
    explicit AudioWorld(Scene&) {}
    void animate(float dt, float realDt) override;
    void add(AudioSource* s);
    void remove(AudioSource* s);

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
