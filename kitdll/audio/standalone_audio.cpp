/*
 * Routes retail addresses to the native audio routines through one table, which both functions
 * search, so an address that has_audio_seam accepts is one that call_audio_seam can run.
 */
#include "kitdll/audio/standalone_audio.h"

#include "kitdll/audio/audio_seam_handlers.h"

namespace plankrun::kitdll {

namespace {

using namespace sound;

// A row's order does not matter, but its address must be unique for its handler to be certain to
// run.
constexpr SeamRow kAudioSeams[] = {
    {kSoundStartUp, sound_start_up},          {kSoundBankLoad, sound_bank_load},
    {kFreeSoundBank, free_sound_bank},        {kPlaySound, play_sound},
    {kSetVoiceVolume, set_voice_volume},      {kSetVoiceFrequency, set_voice_frequency},
    {kGetVoiceFrequency, get_voice_frequency}, {kStopSound, stop_sound_seam},
    {kPauseLooping, pause_looping},           {kResumeLooping, resume_looping},
};

}  // namespace

bool has_audio_seam(std::uint32_t address) { return find_seam_row(kAudioSeams, address) != nullptr; }

bool call_audio_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  return call_seam_row(kAudioSeams, address, words, text, result);
}

}  // namespace plankrun::kitdll
