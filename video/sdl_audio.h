#pragma once
// The audio table "sdl-audio": copies of the game's PCM sounds played as any
// number of voices (each its own SDL audio stream on the output device, fed
// by a callback on SDL's audio thread), and up to eight PCM streams for movie
// sound and music.

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

extern const PnHalAudio pn_hal_sdl_audio;

// The SDL audio driver in use ("?" when SDL names none; empty before init).
const char* pn_hal_sdl_audio_driver();

}  // namespace plankrun::video
