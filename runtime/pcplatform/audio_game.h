#pragma once
// AudioGame: game sound: crowd, sound effects, sound banks, movies and CD-music
// tracks. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

// A 12-byte text holding the three words little-endian, in order: how an
// attribute record travels with a call.
std::string dwords(std::uint32_t a, std::uint32_t b, std::uint32_t c);

class AudioGame {
 public:
  AudioGame(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // The crowd of levels that have one.
  void crowd_start();  // 0x42F300 Crowd_Start
  void crowd_stop();   // 0x42F370 Crowd_Stop
  // 1 when the guest word was moved a step towards the target, else 0.
  std::uint32_t crowd_move_towards(std::uint32_t address, std::int32_t target,
                                   std::int32_t step);  // 0x42F3E0 Crowd_MoveTowards
  void crowd_update();                                  // 0x42F430 Crowd_Update
  void crowd_react_to_score(std::int32_t score);        // 0x42F540 Crowd_ReactToScore
  void crowd_react_to_bail(std::int32_t value);         // 0x42F680 Crowd_ReactToBail
  void crowd_react_to_trick(std::int32_t score);        // 0x42F700 Crowd_ReactToTrick
  void crowd_boo(std::int32_t volume);                  // 0x42F800 Crowd_Boo

  // Sound effects and voices. A voice handle of -1 stands for no voice and
  // is ignored wherever a voice is taken.
  std::int32_t sfx_play(std::int32_t sound, std::uint32_t volume, std::uint32_t extra);  // 0x4AD620 SFX_PlayX
  std::int32_t sfx_play_lr(std::int32_t sound, std::uint32_t left, std::uint32_t right,
                           std::uint32_t extra);  // 0x4AD750 SFX_PlayLR
  std::int32_t play_positional_sound(std::int32_t sound, std::uint32_t position,
                                     std::uint32_t extra);  // 0x4AD7D0 Audio_PlayPositionalSound
  std::int32_t voice_frequency(std::int32_t voice);         // 0x4AD870 SFX_GetVoiceFrequency
  void set_voice_frequency(std::int32_t voice, std::uint32_t frequency);  // 0x4AD890 SFX_SetVoiceFrequency
  void modify_position(std::int32_t voice, std::uint32_t position);       // 0x4AD8B0 SFX_ModifyPos
  void update_positional_sound(std::int32_t voice, std::int32_t left,
                               std::int32_t right);  // 0x4AD950 Audio_UpdatePositionalSound
  void sfx_pause();                                  // 0x4AD9C0 SFX_Pause
  void sfx_resume();                                 // 0x4AD9D0 SFX_Resume
  void stop_voice(std::int32_t voice);               // 0x4AD9F0 SFX_StopVoice
  void stop_all_sounds();                            // 0x4F38D0 Audio_StopAll
  void set_reverb(std::uint32_t preset);             // 0x4ADA20 SFX_SetReverb
  void reverb_off();                                 // 0x4ADB90 SFX_ReverbOff: set_reverb(0)
  std::uint32_t set_reverb_depth(std::uint32_t left, std::uint32_t right);  // 0x4ADBA0 SFX_SetReverbDepth

  // Sound banks: one front-end bank and one level bank open at a time.
  void open_frontend_vab(std::uint32_t name);  // 0x4AD020 Audio_OpenFrontendVab
  void close_frontend_vab();                   // 0x4ACFF0 Audio_CloseFrontendVab
  void open_level_vab(std::uint32_t name);     // 0x4AD180 Audio_OpenLevelVab
  void close_level_vab();                      // 0x4AD5B0 Audio_CloseLevelVab
  void stop_all_and_close();                   // 0x4ADA10 SFX_StopAllAndCloseVab

  // The pitch factor of the sound record times the pitch scale, truncated,
  // into the last pitch word.
  void store_pitch(std::uint32_t record);
  // A random value 0..n-1 from the game's Rnd; every call steps its sequence.
  std::uint32_t rnd(std::uint32_t n);

  pcplatform::PcKit bridge;

 private:
  // The sound record of the id, 0 for a missing sound (no bank supplies it,
  // or the id lies outside the sound table).
  std::uint32_t sound_record(std::int32_t sound) const;
  // The record, or the missing-sound log line and 0.
  std::uint32_t playable_record(std::int32_t sound);
  // The id a flagged character plays in a two-player game; -2 drops the sound.
  std::int32_t two_player_sound(std::int32_t sound) const;
  // The current level's record; whether its level has a crowd, and whether
  // the crowd acts (a crowd and game mode 1).
  std::uint32_t level_record() const;
  bool crowd_present() const;
  bool crowd_mode() const;
  void competition_cheer(std::int32_t sound, std::int32_t score);
  // Frees the bank whose number the guest word holds, if one is open.
  void close_bank(std::uint32_t bank_word);
  // Audio_PlaySound with the two channel levels; its voice handle.
  std::int32_t play(std::int32_t sound, std::int32_t left, std::int32_t right, std::uint32_t extra);
};

}  // namespace plankrun::runtime::pcplatform
