#pragma once
// The game's sound set, synthesized by our own code (see Synth.h) the first
// time each is asked for, then shared. Every clip is deterministic.
//
//   "shot"          rifle crack with a rolling tail, ~1.6 s
//   "boltReload"    bolt up, back, forward, down: clicks and slides, ~0.9 s
//   "zoomIn"        scope click, higher       "zoomOut"  scope click, lower
//   "gunfire"       a distant automatic burst, ~1.8 s
//   "hurt"          a grunt with a thud       "death"    a groan and a body falling
//   "explosion"     boom with a long rumble, ~3.5 s
//   "buttonClick"   UI tick                   "footstep" a step on gravel
//   "bulletWhoosh"  the slow-motion bullet passing, ~1.4 s
//   "impact"        a bullet hitting a body
//   "calmMusic"     12 s seamless loop: an ambient pad in A minor
//   "alarmMusic"    8 s seamless loop: tense drums and a driving bass at 120 bpm
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine::SoundBank {

// The named clip, made on first use; null for a name the bank does not know.
AudioClipPtr get(std::string_view name);
// Every name the bank knows, in the order above.
const std::vector<std::string>& names();
// Makes the clip afresh, bypassing the cache (benchmarks); null when unknown.
AudioClipPtr synthesize(std::string_view name);
// Makes every clip now (a loading screen may), so later gets cost nothing.
void warmUp();

}  // namespace engine::SoundBank
