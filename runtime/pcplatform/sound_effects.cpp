// Sound effects and voices: which id plays, how loud each channel is, whether
// the start goes into the replay, and the voice, pause and reverb calls that
// the host layer's audio seams carry out.

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/mathkit/x87.h"
#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace audio;
using system::byte;
using system::float_at;
using system::int_word;
using system::set_word;
using system::word;

// Serves both as a sound id that means nothing to play and as a voice handle that means no voice,
// so a failed start's result can go straight into the voice calls below, which ignore it.
constexpr std::int32_t kNoVoice = -1;
// Kept apart from kNoVoice because sfx_play() answers 0 for a dropped sound but -1 for a missing
// one.
constexpr std::int32_t kDropped = -2;

// Attenuation arguments: the distance scale and the level at no distance.
constexpr std::uint32_t kAttenuationScale = 0x400;
constexpr std::uint32_t kAttenuationLevel = 0x2000;
// Each channel of the attenuation word is 12 bits wide, so a masked level times 4 is at most
// 16380, just under kLevelLimit.
constexpr std::uint32_t kChannelMask = 0xFFF;
constexpr std::int32_t kLevelLimit = 0x3FFF;

constexpr std::uint32_t kReverbMaskMode = 1;
constexpr std::uint32_t kReverbMaskDepths = 6;
constexpr std::uint32_t kReverbFailed = 0xFFFFFFFF;
constexpr std::uint32_t kReverbOn = 240;
constexpr std::uint32_t kReverbAllVoices = 0xFFFFFF;
constexpr std::uint32_t kLastPreset = 9;

// (level x 4 x volume) >> shift in 32-bit wrapping arithmetic, the shift arithmetic.
std::int32_t scaled(std::int32_t level, std::int32_t volume, int shift) {
  // Multiplied as unsigned because signed overflow would be undefined. With level 2048 and volume
  // 8192 the product is 67108864, which gives 1024 for shift 16 and 4096 for shift 14.
  const std::uint32_t product = static_cast<std::uint32_t>(level) * 4u * static_cast<std::uint32_t>(volume);
  // The cast back to signed comes before the shift so that a negative level stays negative. The
  // shift rounds down: a product of -400 shifted by 16 gives -1, not 0.
  return static_cast<std::int32_t>(product) >> shift;
}

// The low 16 bits of a caller's volume, signed.
std::int32_t low_signed(std::uint32_t volume) { return static_cast<std::int16_t>(volume & 0xFFFF); }

}  // namespace

// Packs three words into 12 bytes, lowest byte first whatever the host's byte order, as the memory
// block handed along with the reverb attribute calls. The bytes may include zeros, so the string's
// length counts, not a terminator.
std::string dwords(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::string text(12, '\0');
  const std::uint32_t values[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 4; ++k) text[4 * i + k] = static_cast<char>((values[i] >> (8 * k)) & 0xFF);
  }
  return text;
}

// The range test runs on the signed id, so -1 and -2 are turned away before the cast could make
// them huge offsets. A result of 0 means either an id out of range or an empty table entry.
std::uint32_t AudioGame::sound_record(std::int32_t sound) const {
  if (sound < 0 || sound >= kSoundCount) return 0;
  return word(bridge.memory, kSoundTable + 4 * static_cast<std::uint32_t>(sound));
}

// The logging form of sound_record(), for callers about to start the sound; they must give up when
// it returns 0.
std::uint32_t AudioGame::playable_record(std::int32_t sound) {
  const std::uint32_t record = sound_record(sound);
  if (record == 0) bridge.log_line(kMissingSoundLine);
  return record;
}

// Swaps or drops certain sounds, but only with exactly two players, a current skater, and bit 0
// set in the first byte of that skater's character record. Any other id comes back unchanged,
// kNoVoice included.
std::int32_t AudioGame::two_player_sound(std::int32_t sound) const {
  const auto& memory = bridge.memory;
  if (int_word(memory, kPlayerCount) != 2) return sound;
  const std::uint32_t skater = word(memory, kCurrentSkater);
  if (skater == 0) return sound;
  const std::uint32_t character = word(memory, skater + kSkaterCharacter);
  if ((byte(memory, kCharacterRecords + character * kCharacterRecordSize) & 1) == 0) return sound;
  if (sound == 29 || sound == 30) return kDropped;
  if (sound == 28) return 393;
  if (sound >= 181 && sound <= 184) return 394;
  if (sound >= 185 && sound <= 187) return 395;
  if (sound == 384) return 385;
  return sound;
}

std::int32_t AudioGame::play(std::int32_t sound, std::int32_t left, std::int32_t right, std::uint32_t extra) {
  return static_cast<std::int32_t>(bridge.engine_value(
      kPlaySound,
      {static_cast<std::uint32_t>(sound), static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right), extra}));
}

// The start functions call this just before play(), which has no pitch argument; the result is
// left in the kLastPitch word instead.
void AudioGame::store_pitch(std::uint32_t record) {
  const double product = static_cast<double>(float_at(bridge.memory, record + kRecordPitch)) *
                         static_cast<double>(float_at(bridge.memory, kPitchScale));
  set_word(bridge.memory, kLastPitch, static_cast<std::uint32_t>(mathkit::x87::truncate(product)));
}

// The limit n is only noted with the call. The answer comes from the host services and is not
// reduced to a range here.
std::uint32_t AudioGame::rnd(std::uint32_t n) {
  bridge.services.note("rnd", {n}, {});
  return bridge.services.value("rnd", 0);
}

// 0x4AD620 SFX_PlayX
std::int32_t AudioGame::sfx_play(std::int32_t sound, std::uint32_t volume, std::uint32_t extra) {
  // The swap comes first, so the replay entry, the record lookup and the start below all use the
  // replaced id.
  sound = two_player_sound(sound);
  if (sound == kDropped) return 0;
  if (sound == kNoVoice) return kNoVoice;
  const std::uint32_t listed = sound_record(sound);
  // The replay gets the caller's volume before master scaling. The lookup here is the silent one,
  // so a missing sound is not recorded and is logged just once, by playable_record() below.
  if (listed != 0 && byte(bridge.memory, listed + kRecordReplayExempt) == 0) {
    bridge.engine(kRecordSoundStart, {static_cast<std::uint32_t>(sound), volume, extra});
  }
  const std::int32_t master = int_word(bridge.memory, kEffectVolume);
  const std::uint32_t record = playable_record(sound);
  if (record == 0) return kNoVoice;
  store_pitch(record);
  const std::int32_t level = scaled(low_signed(volume), master, 16);
  return play(sound, level, level, extra);
}

// 0x4AD750 SFX_PlayLR
std::int32_t AudioGame::sfx_play_lr(std::int32_t sound, std::uint32_t left, std::uint32_t right,
                                    std::uint32_t extra) {
  // Unlike sfx_play(), this path neither swaps ids for two players nor records the start for the
  // replay.
  if (sound == kNoVoice) return kNoVoice;
  const std::int32_t master = int_word(bridge.memory, kEffectVolume);
  const std::uint32_t record = playable_record(sound);
  if (record == 0) return kNoVoice;
  store_pitch(record);
  return play(sound, scaled(low_signed(left), master, 16), scaled(low_signed(right), master, 16), extra);
}

// 0x4AD7D0 Audio_PlayPositionalSound
std::int32_t AudioGame::play_positional_sound(std::int32_t sound, std::uint32_t position, std::uint32_t extra) {
  // Answers 0 here, while a sound without a record answers kNoVoice further down.
  if (sound == kNoVoice) return 0;
  // One word carries both channels: left in bits 0 to 11, right in bits 16 to 27. For 0x08000400
  // left is 1024 and right 2048; with a master volume of 8192 they become 2048 and 4096.
  const std::uint32_t a = bridge.engine_value(kSpatialAttenuation, {position, kAttenuationScale, kAttenuationLevel});
  const std::int32_t master = int_word(bridge.memory, kEffectVolume);
  const auto left = scaled(static_cast<std::int32_t>(a & kChannelMask), master, 14);
  const auto right = scaled(static_cast<std::int32_t>((a >> 16) & kChannelMask), master, 14);
  const std::uint32_t record = playable_record(sound);
  if (record == 0) return kNoVoice;
  store_pitch(record);
  return play(sound, left, right, extra);
}

// 0x4AD870 SFX_GetVoiceFrequency
std::int32_t AudioGame::voice_frequency(std::int32_t voice) {
  if (voice == kNoVoice) return kNoVoice;
  return static_cast<std::int32_t>(bridge.engine_value(kGetVoiceFrequency, {static_cast<std::uint32_t>(voice)}));
}

// 0x4AD890 SFX_SetVoiceFrequency
void AudioGame::set_voice_frequency(std::int32_t voice, std::uint32_t frequency) {
  if (voice == kNoVoice) return;
  // Only the low 16 bits of the frequency are passed on, so 70000 would arrive as 4464.
  bridge.engine(kSetVoiceFrequency, {static_cast<std::uint32_t>(voice), frequency & 0xFFFF});
}

// 0x4AD8B0 SFX_ModifyPos: the shift is 16 here against 14 at the start, so a
// moved voice plays at a quarter of its starting level (kept).
void AudioGame::modify_position(std::int32_t voice, std::uint32_t position) {
  if (voice == kNoVoice) return;
  const std::uint32_t a = bridge.engine_value(kSpatialAttenuation, {position, kAttenuationScale, kAttenuationLevel});
  // The master volume is read afresh on each move, so a changed setting reaches a playing voice at
  // its next update.
  const std::int32_t master = int_word(bridge.memory, kEffectVolume);
  const auto left = scaled(static_cast<std::int32_t>(a & kChannelMask), master, 16);
  const auto right = scaled(static_cast<std::int32_t>((a >> 16) & kChannelMask), master, 16);
  bridge.engine(kSetVoiceVolume,
                {static_cast<std::uint32_t>(voice), static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right)});
}

// 0x4AD950 Audio_UpdatePositionalSound: levels are limited from above only.
void AudioGame::update_positional_sound(std::int32_t voice, std::int32_t left, std::int32_t right) {
  if (voice == kNoVoice) return;
  const std::int32_t master = int_word(bridge.memory, kEffectVolume);
  const auto level = [master](std::int32_t value) {
    // The limit is applied before the multiplication. There is no factor of 4 as in scaled(),
    // because these levels already span 14 bits: 16383 with a master volume of 8192 gives 8191.
    const std::uint32_t product = static_cast<std::uint32_t>(std::min(value, kLevelLimit)) *
                                  static_cast<std::uint32_t>(master);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(product) >> 14);
  };
  bridge.engine(kSetVoiceVolume, {static_cast<std::uint32_t>(voice), level(left), level(right)});
}

// 0x4AD9C0 SFX_Pause
void AudioGame::sfx_pause() {
  bridge.engine(kPauseLooping);
  redbook_set_paused(1);
}

// 0x4AD9D0 SFX_Resume
void AudioGame::sfx_resume() {
  // Undoes both halves of sfx_pause(), the looping sounds and the redbook music; the two functions
  // must stay paired.
  bridge.engine(kResumeLooping);
  redbook_set_paused(0);
}

// 0x4AD9F0 SFX_StopVoice
void AudioGame::stop_voice(std::int32_t voice) {
  if (voice == kNoVoice) return;
  bridge.engine(kStopSound, {static_cast<std::uint32_t>(voice)});
}

// 0x4F38D0 Audio_StopAll: the slot number is the voice handle.
void AudioGame::stop_all_sounds() {
  // Without a ready audio system the voice table is not looked at. stop_all_and_close() relies on
  // this running before it frees the front-end bank.
  if (word(bridge.memory, kAudioReady) == 0) return;
  for (std::uint32_t slot = 0; slot < kVoiceSlots; ++slot) {
    // A nonzero first word marks a slot to stop; the others are skipped.
    if (word(bridge.memory, kVoiceTable + slot * kVoiceRecordSize) != 0) bridge.engine(kStopSound, {slot});
  }
}

// 0x4ADA20 SFX_SetReverb: presets above 9 are reported and still passed on
// as the mode.
void AudioGame::set_reverb(std::uint32_t preset) {
  // Only the low byte counts, so 0x105 selects preset 5 and 0x100 turns reverb off.
  const std::uint32_t mode = preset & 0xFF;
  if (mode > kLastPreset) bridge.services.assert_failed(kReverbPresetText);
  // The mode is set before the switch is touched; if this fails, both the depth word and the
  // switch keep their former state.
  const std::uint32_t r = bridge.engine_value(kReverbAttributes, {kReverbRecord}, dwords(kReverbMaskMode, mode, 0));
  if (r == kReverbFailed) {
    bridge.services.assert_failed(kReverbFailedText);
    return;
  }
  // Mode 0 is the off path used by reverb_off(): it clears the depth word and switches reverb off
  // for all voices without asking for reverb to be enabled.
  if (mode == 0) {
    set_word(bridge.memory, kReverbDepth, 0);
    bridge.engine(kReverbSwitch, {0, kReverbAllVoices});
    return;
  }
  if (bridge.engine_value(kReverbEnable, {1}) != 0) {
    set_word(bridge.memory, kReverbDepth, kReverbOn);
    bridge.engine(kReverbSwitch, {1, kReverbAllVoices});
  } else {
    // When enabling is refused, reverb is switched off for all voices, but the depth word is not
    // written.
    bridge.services.assert_failed(kReverbUnsupportedText);
    bridge.engine(kReverbSwitch, {0, kReverbAllVoices});
  }
}

// 0x4ADB90 SFX_ReverbOff
void AudioGame::reverb_off() { set_reverb(0); }

// 0x4ADBA0 SFX_SetReverbDepth: left depth x 256 in the low half of the third
// word, right depth x 256 in the high half.
std::uint32_t AudioGame::set_reverb_depth(std::uint32_t left, std::uint32_t right) {
  // Bit 7 in either depth is reported, so the expected range of the low byte is 0 to 127.
  if (((left | right) & 0x80) != 0) bridge.services.assert_failed(kReverbDepthText);
  // The mask keeps left from spilling into right's half, and the shift by 24 drops all but right's
  // low byte. Left 0x28 and right 0x30 give 0x30002800.
  const std::uint32_t depths = (right << 24) | ((left << 8) & 0xFFFF);
  return bridge.engine_value(kReverbAttributes, {kReverbRecord}, dwords(kReverbMaskDepths, 0, depths));
}

}  // namespace plankrun::runtime::pcplatform
