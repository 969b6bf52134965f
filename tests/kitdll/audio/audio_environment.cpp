// The environment of the audio test program, read once by the seams, so set
// before main: the audio log and the vehicle sound fix on, mods off.

#include "platform/environment.h"

namespace {

const bool g_environment_ready = [] {
  plankrun::platform::set_env("PN_AUDIO_LOG", "1");
  plankrun::platform::set_env("PN_VEHICLE_SOUND_FIX", "1");
  plankrun::platform::set_env("PLANKRUN_MODS", "none");
  return true;
}();

}  // namespace
