#pragma once
// The retail DirectSound layer's ten routines, answered natively: start-up,
// loading and freeing a sound bank of WAV files, playing a sound, changing a
// voice's volume and frequency, reading its frequency back, stopping it, and
// pausing and resuming looping sounds. The retail layer's own records stay in
// the guest arena in their retail layout, so the retail callers keep working;
// the sounds play on the audio table in use (the video library's, or the
// silent table until one is installed).
//
// Guest records: the sound-on word (0x29D8360, 0xA0D10001 once started), 128
// sound records of 40 bytes (0x29D6920: eight buffer handles, flags with bit 0
// "a looping play runs" and bit 1 "the sound loops", the bank entry), the
// sound-id table (0x29D7D20, 400 words) and the retail banks (0x54CA50, 19 of
// 66 entries of 52 bytes). A voice id is the sound index | buffer << 16.
//
// With PN_AUDIO_LOG set (read once) the calls and the audio table's voice
// calls are reported on standard error ("audio: ").

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kSoundStartUp = 0x4F27C0;
inline constexpr std::uint32_t kSoundBankLoad = 0x4F2960;
inline constexpr std::uint32_t kFreeSoundBank = 0x4F2AD0;
inline constexpr std::uint32_t kPlaySound = 0x4F2E20;
inline constexpr std::uint32_t kSetVoiceVolume = 0x4F34B0;
inline constexpr std::uint32_t kSetVoiceFrequency = 0x4F3690;
inline constexpr std::uint32_t kGetVoiceFrequency = 0x4F3720;
inline constexpr std::uint32_t kStopSound = 0x4F37C0;
inline constexpr std::uint32_t kPauseLooping = 0x4F3900;
inline constexpr std::uint32_t kResumeLooping = 0x4F3940;

// True for the ten addresses above.
bool has_audio_seam(std::uint32_t address);

// Runs the audio seam at `address` into `result` (which starts at 0); false
// (result untouched) for any other address.
bool call_audio_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);

// Stops every buffer of the voice's sound (the sound stays loaded).
void stop_sound(std::uint32_t voice);

// The audio table in use; the silent table until another is installed.
const PnHalAudio* standalone_audio_backend();

// Installs the table (null: the silent table); the table now in use.
const PnHalAudio* install_audio_backend(const PnHalAudio* table);

}  // namespace plankrun::kitdll
