#pragma once
// AudioGame: game sound: crowd, sound effects, sound banks, movies and CD-music
// tracks. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>
#include <vector>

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

  // Movies played to their end (or a fresh key or pad press) in a loop of
  // their own; 1 after playing, 0 when the movie does not open.
  std::uint32_t play_startup_media(std::uint32_t name);  // 0x4E5EC0 PCMovie_PlayStartupMedia
  std::uint32_t play_game_fmv();                         // 0x4E7090 PCMovie_PlayGameFMV

  // The media stream's stop and pause protocol with the host's stream thread.
  // 0x4E7140 PCMOVIE_StopFMV calls the movie close seam even when nothing plays.
  void stop_fmv();
  void xa_stop();                        // 0x4E7370 PCMOVIE_XAStop
  void movie_pause(std::uint32_t pause);  // 0x4E6E70 PCMOVIE_Pause

  void change_fmv_track(std::int32_t selector);  // 0x454D30 GameFmv_ChangeTrack
  void draw_movie_window(std::uint32_t corners);  // 0x4E6F00 PCMOVIE_DrawWindow
  void start_fmv();     // 0x454E50 GameFmv_Start, 0x4E70E0 PCMOVIE_StartFMV
  void movie_update();  // 0x454E70 GameFmv_Update, 0x4E71C0 PCMOVIE_Update

  // Streamed music and the CD-music state.
  std::uint32_t start_music(std::uint32_t name);  // 0x4E7260 PCMOVIE_StartMusic
  // The music stream of the file named by `text`; `address` is passed to the
  // open seam as the name's guest address. The stream-active byte after the start.
  std::uint32_t start_music_text(const std::string& text, std::uint32_t address);
  void xa_play(std::int32_t group, std::int32_t index);       // 0x4E7310 PCMOVIE_XAPlay
  void set_xa_volume(std::int32_t left, std::int32_t right);  // 0x4E72D0 PCMOVIE_SetXAVolume
  void redbook_reset();                                       // 0x4ABA90 Redbook_Reset
  void redbook_reset_volume();                                // 0x4AB9C0 Redbook_ResetVolume
  void redbook_update_volume();                               // 0x4AB9E0 Redbook_UpdateVolume
  std::uint32_t redbook_play(std::int32_t group, std::int32_t index);  // 0x4ABB00 Redbook_Play
  void redbook_stop();                                        // 0x4ABC80 Redbook_Stop
  void redbook_next(std::int32_t step);                       // 0x4ABCB0 Redbook_Next
  void redbook_set_paused(std::uint32_t paused);              // 0x4ABE20 Redbook_SetPaused
  void redbook_update();                                      // 0x4ABE50 Redbook_Update
  std::uint32_t redbook_can_continue();                       // 0x4ABED0 Redbook_CanContinue
  void redbook_save_position(std::uint32_t record);           // 0x4ABF10 Redbook_SavePosition
  void redbook_restore_position(std::uint32_t record);        // 0x4ABF80 Redbook_RestorePosition
  std::int32_t redbook_track_number();                        // 0x4AC010 Redbook_TrackNumber

  // The service "win32_" + name with the words; its value.
  std::uint32_t win32(const std::string& name, std::vector<std::uint32_t> words);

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
  // Ends a running or paused stream; with `close_movie`, closes an open movie
  // when no stream runs.
  void stop_movie_or_music(bool close_movie);
  // One step of the movie loop's message pump: whether a message arrived,
  // with `ends` set for a quit or key-down message.
  bool pump_message(bool& ends);
  // Clears the stop flag and starts the stream thread, then a frame tick.
  void start_stream_thread();
  // Polls until the stream thread has cleared the stream-active byte; false
  // (the stream closed and cleared) when it did not within the poll limit.
  bool wait_for_stream_thread();
  // The track table's length entry of the track, -1 for no track.
  std::int32_t track_entry(std::int32_t track) const;
  // Whether the file layer, the spooler or a movie keeps a music start waiting.
  bool file_layer_busy() const;
  // Frees the bank whose number the guest word holds, if one is open.
  void close_bank(std::uint32_t bank_word);
  // Audio_PlaySound with the two channel levels; its voice handle.
  std::int32_t play(std::int32_t sound, std::int32_t left, std::int32_t right, std::uint32_t extra);

  // The music fade's game tick at its previous step and its half-step carry.
  std::uint32_t fade_ticks_ = 0;
  std::uint32_t fade_carry_ = 0;
};

}  // namespace plankrun::runtime::pcplatform
