#pragma once
// The front end's own sounds, beside the game's clips: a shot of each kind, a hit and a kill
// (cued by the picture's effects) and a click on the interface; each synthesised.
#include "platform/AudioClip.h"

namespace vessar::frontend {

enum class SoundCue { CannonShot, MissileShot, LaserShot, PulseShot, Hit, Death, Click, Count };

// The sound of a cue: a thump for the cannon, a hiss for a missile, a falling zap for a beam, a
// low wobble for a pulse, a tick for a hit, a rising pop for a kill, a short blip for a click.
platform::SynthSound CueSound(SoundCue cue);

}  // namespace vessar::frontend
