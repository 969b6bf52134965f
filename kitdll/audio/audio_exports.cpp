// The export through which the video library installs its audio table, once
// at start-up (before its movie table).

#include <type_traits>

#include "kitdll/audio/ambience_loops.h"
#include "kitdll/audio/standalone_audio.h"
#include "kitdll/export.h"
#include "shared/kit_abi/kit_abi.h"

// A null table installs the silent table; any other table is installed and
// the ambience player is registered with the draw kit. The table now in use.
PN_EXPORT const PnHalAudio* pn_standalone_set_audio_hal(const PnHalAudio* table) {
  const PnHalAudio* installed = plankrun::kitdll::install_audio_backend(table);
  if (table != nullptr) plankrun::kitdll::register_ambience();
  return installed;
}

static_assert(std::is_same_v<decltype(&pn_standalone_set_audio_hal), PnSetAudioHalFn>);
