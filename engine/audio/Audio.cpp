/*
 * Turns calls on a source into voices that are tracked on the audio clock, and reports their
 * starts, changes and ends to the one backend in use. A play, one-shot or scheduled play adds a
 * Voice to its source. AudioWorld then ticks each registered source, which begins due voices,
 * moves the running ones on and sends only differences from what was last sent. A voice whose clip
 * is null has ended and waits for dropEnded. All scenes share the backend slot, the list of
 * enabled listeners and the master volume and pause.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/StaticFields.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& backendSlot() {
    // Built on first use, so the slot does not depend on static initialisation order. It is never
    // left null, which lets backend() dereference it unchecked.
    static std::unique_ptr<AudioBackend> b = std::make_unique<RecordingAudioBackend>();
    return b;
}

std::vector<AudioListener*>& enabledListeners() {
    static std::vector<AudioListener*> l;
    return l;
}

// Scripts and the inspector reach the master volume and pause by name.
const bool kRegistered = [] {
    registerStaticFloat("AudioListener.volume", &AudioListener::volume);
    registerStaticBool("AudioListener.pause", &AudioListener::pause);
    return true;
}();

// Changes below these do not reach the backend (every frame would otherwise
// resend the same distance gain with rounding noise).
constexpr float kVolumeEpsilon = 1e-4f;
constexpr float kPitchEpsilon = 1e-4f;

// Position is left out because it moves every frame and would force a change call each time. The
// comparison is with the last values sent, so slow drift adds up: a volume falling 0.00004 a frame
// is sent on the third frame.
bool sameSound(const VoiceParams& a, const VoiceParams& b) {
    return std::abs(a.volume - b.volume) < kVolumeEpsilon && std::abs(a.pitch - b.pitch) < kPitchEpsilon &&
           std::abs(a.pan - b.pan) < kVolumeEpsilon && a.paused == b.paused;
}

}  // namespace

std::string_view toString(AudioEvent::Kind k) {
    switch (k) {
        case AudioEvent::Kind::Play:
            return "play";
        case AudioEvent::Kind::OneShot:
            return "oneshot";
        case AudioEvent::Kind::Scheduled:
            return "scheduled";
        case AudioEvent::Kind::Stop:
            return "stop";
    }
    return "?";
}

// --- RecordingAudioBackend ------------------------------------------------------------

void RecordingAudioBackend::start(VoiceId, const AudioClipPtr&, const AudioEvent& e, const VoiceParams&) {
    events_.push_back(e);
}

void RecordingAudioBackend::stop(VoiceId, const AudioEvent& e) {
    events_.push_back(e);
}

int RecordingAudioBackend::countStarts(std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        // Stop events carry the clip name too, so they must be filtered out here.
        return e.clip == clip && e.kind != AudioEvent::Kind::Stop;
    }));
}

const AudioEvent* RecordingAudioBackend::last(std::string_view clip) const {
    // Searches from the newest event back. The pointer aims into events_, so a later start, stop
    // or clear can invalidate it.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

// --- Audio -------------------------------------------------------------------------------

double Audio::dspTime() {
    return Time::unscaledTime();
}

void Audio::useBackend(std::unique_ptr<AudioBackend> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

AudioBackend& Audio::backend() {
    return *backendSlot();
}

RecordingAudioBackend* Audio::recording() {
    return dynamic_cast<RecordingAudioBackend*>(backendSlot().get());
}

void Audio::reset() {
    (void)kRegistered;
    AudioListener::volume = 1;
    AudioListener::pause = false;
    if (auto* r = recording()) r->clear();
}

VoiceId Audio::newVoiceId() {
    // Ids begin at 1, so no live voice shares the 0 of a default Voice. reset() does not restart
    // the count.
    static VoiceId next = 0;
    return ++next;
}

// --- AudioListener ----------------------------------------------------------------------

AudioListener* AudioListener::active() {
    auto& l = enabledListeners();
    return l.empty() ? nullptr : l.back();
}

void AudioListener::onEnable() {
    // Removing any earlier entry first keeps the list free of duplicates and moves this listener
    // to the back, where active() looks.
    onDisable();
    enabledListeners().push_back(this);
}

void AudioListener::onDisable() {
    auto& l = enabledListeners();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// --- AudioSource: what the game calls --------------------------------------------------------

void AudioSource::play() {
    // Cleared before the clip check, so even a play() that starts nothing lifts the source's
    // pause.
    paused_ = false;
    stopMain();
    if (!clip || !isActiveAndEnabled()) return;
    Voice v;
    v.id = Audio::newVoiceId();
    v.clip = clip;
    v.kind = AudioEvent::Kind::Play;
    v.loop = loop;
    // Begins even while the listener is paused: the backend then gets a start with paused set,
    // whereas a scheduled voice waits unstarted.
    begin(v, Audio::dspTime());
    voices_.push_back(std::move(v));
}

void AudioSource::stop() {
    double now = Audio::dspTime();
    for (auto& v : voices_) stopVoice(v, now);
    voices_.clear();
}

void AudioSource::pause() {
    // Only sets a flag; the backend hears of it at the next tick, through paramsFor.
    paused_ = true;
}
void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::playOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    Voice v;
    v.id = Audio::newVoiceId();
    v.clip = c;
    v.kind = AudioEvent::Kind::OneShot;
    v.volumeScale = volumeScale;
    begin(v, Audio::dspTime());
    voices_.push_back(std::move(v));
}

void AudioSource::playScheduled(double audioTime) {
    stopMain();
    if (!clip || !isActiveAndEnabled()) return;
    Voice v;
    v.id = Audio::newVoiceId();
    v.clip = clip;
    v.kind = AudioEvent::Kind::Scheduled;
    v.loop = loop;
    v.startAt = audioTime;
    double now = Audio::dspTime();
    // A voice that is early or held is stored unstarted for tickVoices to begin. With audioTime
    // 5.0 and frames at 4.99 and 5.006, it starts at 5.006 from position 0.
    if (audioTime <= now && !held()) begin(v, now);
    voices_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    return !paused_ && !voices_.empty();
}

float AudioSource::time() const {
    // There is at most one main voice, since play() and playScheduled() both call stopMain()
    // first.
    for (auto& v : voices_)
        if (isMain(v) && v.started) return static_cast<float>(v.position);
    return 0;
}

float AudioSource::effectiveVolume(float volumeScale) const {
    if (mute) return 0;
    // The scale has no upper limit of its own, so it can lift a quiet source: 0.5 master x 0.8
    // volume x 2 gives 0.8 at full gain, while a scale of 4 gives 1.6 and is cut to 1.
    float v = clamp01(AudioListener::volume) * std::clamp(volume, 0.f, 1.f) * std::max(0.f, volumeScale) *
              distanceGain();
    return std::clamp(v, 0.f, 1.f);
}

// --- AudioSource: lifecycle and the frame --------------------------------------------------

void AudioSource::onEnable() {
    scene().system<AudioWorld>().add(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    // Without this, a source disabled while paused would come back held.
    paused_ = false;
    if (auto* w = scene().findSystem<AudioWorld>()) w->remove(this);
}

void AudioSource::reflect(Members& m) {
    m.field("volume", volume);
    m.field("pitch", pitch);
    m.field("loop", loop);
    m.field("mute", mute);
    m.field("playOnAwake", playOnAwake);
    m.field("spatialBlend", spatialBlend);
    m.field("minDistance", minDistance);
    m.field("maxDistance", maxDistance);
    m.op("Play", [this] { play(); });
    m.op("Stop", [this] { stop(); });
    m.op("Pause", [this] { pause(); });
    m.op("UnPause", [this] { unPause(); });
}

void AudioSource::tickVoices(double now) {
    for (auto& v : voices_) {
        if (!v.started) {
            // A voice that falls due during a pause starts at the first tick after it, from the
            // beginning of the clip.
            if (now >= v.startAt && !held()) begin(v, now);
            continue;
        }
        // Advancing comes before the new parameters are stored, so the elapsed time counts at the
        // pitch and pause state that held during it.
        advance(v, now);
        if (v.clip == nullptr) continue;  // ended: told the backend in advance()
        VoiceParams p = paramsFor(v);
        if (!sameSound(p, v.sent)) {
            v.sent = p;
            Audio::backend().change(v.id, p);
        }
    }
    dropEnded();
}

// --- AudioSource: voices ----------------------------------------------------------------------

void AudioSource::stopMain() {
    double now = Audio::dspTime();
    for (auto& v : voices_)
        if (isMain(v)) {
            stopVoice(v, now);
            // Nulled only after stopVoice, which needs the clip for its check and for the event's
            // name.
            v.clip = nullptr;
        }
    dropEnded();
}

void AudioSource::stopVoice(Voice& v, double now) {
    // A scheduled voice that never started is unknown to the backend, so it goes without a Stop
    // event.
    if (v.started && v.clip) Audio::backend().stop(v.id, eventFor(v, AudioEvent::Kind::Stop, now));
}

void AudioSource::begin(Voice& v, double now) {
    v.started = true;
    v.position = 0;
    v.lastTick = now;
    // Must be set before eventFor, which copies volume and pitch from v.sent.
    v.sent = paramsFor(v);
    Audio::backend().start(v.id, v.clip, eventFor(v, v.kind, now), v.sent);
}

// Moves the voice on by the real time since its last tick at the pitch it
// played at; a held voice stands still. Ends a voice that ran out (clip = null).
void AudioSource::advance(Voice& v, double now) {
    double elapsed = now - v.lastTick;
    v.lastTick = now;
    if (!v.sent.paused && elapsed > 0) v.position += elapsed * v.sent.pitch;
    double len = v.clip->length();
    // A loop wraps and keeps the remainder: position 5.3 in a 2 s clip becomes 1.3. An empty clip
    // skips the fmod by zero and ends below, looping or not.
    if (v.loop && len > 0) {
        v.position = std::fmod(v.position, len);
        return;
    }
    if (v.position >= len) {
        Audio::backend().finished(v.id);
        v.clip = nullptr;
    }
}

VoiceParams AudioSource::paramsFor(const Voice& v) const {
    VoiceParams p;
    p.volume = effectiveVolume(v.volumeScale);
    // A negative pitch becomes 0, so the voice stands still instead of running backwards.
    p.pitch = std::max(0.f, pitch);
    p.pan = pan();
    p.paused = held();
    p.position = v.position;
    return p;
}

bool AudioSource::held() const {
    return paused_ || (AudioListener::pause && !ignoreListenerPause);
}

// 1 within minDistance; beyond it min/d (log) or a line down to 0 at
// maxDistance (linear); no further change past maxDistance. Without a
// listener a 3D source is heard as 2D.
float AudioSource::distanceGain() const {
    float blend = clamp01(spatialBlend);
    AudioListener* l = AudioListener::active();
    if (blend <= 0 || !l) return 1;
    float lo = std::max(0.f, minDistance);
    // Keeps hi from falling below lo, which std::clamp requires.
    float hi = std::max(lo, maxDistance);
    float d = std::clamp(glm::distance(transform().position(), l->transform().position()), lo, hi);
    float att;
    if (rolloff == Rolloff::Linear)
        att = hi > lo ? 1 - (d - lo) / (hi - lo) : 1;
    else
        att = d > 0 ? std::min(1.f, lo / d) : 1;
    // Blends between no fall-off and the full one. Logarithmic with minDistance 2 at 8 m gives
    // 0.25, and a blend of 0.5 makes that 0.625.
    return 1 + (att - 1) * blend;
}

float AudioSource::pan() const {
    float blend = clamp01(spatialBlend);
    AudioListener* l = AudioListener::active();
    if (blend <= 0 || !l) return 0;
    Vec3 dir = transform().position() - l->transform().position();
    float len = glm::length(dir);
    // Too close to have a direction; dividing by a zero length would give NaN.
    if (len < 1e-4f) return 0;
    return std::clamp(glm::dot(dir / len, l->transform().right()), -1.f, 1.f) * blend;
}

AudioEvent AudioSource::eventFor(const Voice& v, AudioEvent::Kind kind, double now) const {
    AudioEvent e;
    e.kind = kind;
    e.clip = v.clip ? v.clip->name : std::string();
    e.source = object().name;
    e.time = now;
    // Tests the voice's own kind, not the event's, so the Stop of a scheduled voice still reports
    // its asked-for start.
    e.scheduledTime = v.kind == AudioEvent::Kind::Scheduled ? v.startAt : now;
    e.volume = v.sent.volume;
    e.pitch = v.sent.pitch;
    e.loop = v.loop;
    return e;
}

void AudioSource::dropEnded() {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.clip; }),
                  voices_.end());
}

// --- AudioWorld -------------------------------------------------------------------------------

void AudioWorld::animate(float, float) {
    double now = Audio::dspTime();
    // Walks a copy, so add() or remove() during a tick cannot invalidate the loop. One clock
    // reading serves all sources and the backend.
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->tickVoices(now);
    Audio::backend().tick(now);
}

void AudioWorld::add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioWorld::remove(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

}  // namespace engine
