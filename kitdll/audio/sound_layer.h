#pragma once
// The state and the shared steps of the retail sound layer's seams: the guest
// records in their retail layout, the host's slot for each sound record with
// its eight buffers, the audio table in use, and the steps that several seams
// take (start a buffer, release one, the audio table's voice calls with their
// PN_AUDIO_LOG lines).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kitdll/arena/guest_access.h"
#include "kitdll/audio/silent_audio.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll::sound {

// Guest records.
inline constexpr std::uint32_t kSoundOn = 0x29D8360;
inline constexpr std::uint32_t kSoundOnValue = 0xA0D10001;
inline constexpr std::uint32_t kRecords = 0x29D6920;
inline constexpr std::uint32_t kRecordSize = 40;
inline constexpr std::uint32_t kSounds = 128;
inline constexpr std::uint32_t kBuffers = 8;
inline constexpr std::uint32_t kIdTable = 0x29D7D20;
inline constexpr std::uint32_t kIds = 400;
inline constexpr std::uint32_t kBanks = 0x54CA50;
inline constexpr std::uint32_t kBankSize = 3432;
inline constexpr std::uint32_t kBankCount = 19;
inline constexpr std::uint32_t kEntrySize = 52;
inline constexpr std::uint32_t kEntriesPerBank = 66;
inline constexpr std::uint32_t kEndOfBank = 0xFFFFFFFF;
inline constexpr std::uint32_t kHandleInUse = 0x80000000;

// Flags of a sound record.
inline constexpr std::uint32_t kLoopRunning = 1u << 0;
inline constexpr std::uint32_t kSoundLoops = 1u << 1;

// Bank entry fields.
inline constexpr std::uint32_t kEntryVolume = 4;
inline constexpr std::uint32_t kEntryFrequency = 8;
inline constexpr std::uint32_t kEntryName = 12;
inline constexpr std::uint32_t kEntryNameSize = 32;
inline constexpr std::uint32_t kEntryLoop = 44;
inline constexpr std::uint32_t kEntryIndex = 48;

// Retail texts and words read here.
inline constexpr std::uint32_t kSoundFolder = 0x55BBC8;
inline constexpr std::uint32_t kSoundSuffix = 0x55BBC0;
inline constexpr std::uint32_t kPlaceholderName = 0x55FE10;
inline constexpr std::uint32_t kControlMode = 0x6A6964;
inline constexpr std::uint32_t kContextLow = 0x5685F4;
inline constexpr std::uint32_t kContextHigh = 0x56A8D4;
inline constexpr std::size_t kTextLimit = 260;

inline constexpr std::int32_t kSilence = -10000;
inline constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;

struct Buffer {
  bool active = false;
  std::uint32_t voice = 0;  // the audio table's voice, 0 = none
  std::int32_t volume = 0;  // millibels
  std::int32_t pan = 0;     // millibels
  std::uint32_t frequency = 0;
  std::uint32_t saved_position = 0;  // bytes
  bool loop = false;
};

struct Slot {
  std::uint32_t sound = 0;  // the audio table's sound, 0 = none
  std::uint32_t sample_rate = 0;
  std::array<Buffer, kBuffers> buffers{};
};

// The vehicle sound fix's memory of a looping sound within one context.
struct SharedVolume {
  std::uint64_t key = ~std::uint64_t{0};
  std::int32_t loudest = -1;
  bool silenced = false;
};

struct VoiceId {
  std::uint32_t index;
  std::uint32_t buffer;
};

struct SoundLayer {
  const PnHalAudio* audio = &kSilent;
  std::array<Slot, kSounds> slots{};
  std::array<SharedVolume, kSounds> shared{};
};

// The process's sound layer.
SoundLayer& layer();

// Guest records.
inline std::uint32_t record(std::uint32_t index) { return kRecords + kRecordSize * index; }
inline std::uint32_t handle_word(std::uint32_t index, std::uint32_t buffer) { return record(index) + 4 * buffer; }
inline std::uint32_t flags_word(std::uint32_t index) { return record(index) + 0x20; }
inline std::uint32_t entry_word(std::uint32_t index) { return record(index) + 0x24; }

inline std::uint32_t flags(std::uint32_t index) { return arena::load_word(flags_word(index)); }
inline void set_flags(std::uint32_t index, std::uint32_t value) { arena::store_word(flags_word(index), value); }
inline std::uint32_t bank_entry(std::uint32_t index) { return arena::load_word(entry_word(index)); }
inline bool entry_loops(std::uint32_t entry) { return (arena::load_word(entry + kEntryLoop) & 0xFF) != 0; }

inline bool sound_on() { return arena::load_word(kSoundOn) != 0; }

inline std::string guest_string(std::uint32_t address, std::size_t limit) { return arena::read_text(address, limit).value_or(""); }

// The sound and buffer a voice id names; nothing when the sound index is above 127.
std::optional<VoiceId> decode(std::uint32_t voice);

bool audio_log();                 // PN_AUDIO_LOG set, read once
bool vehicle_sound_fix();         // PN_VEHICLE_SOUND_FIX begins with "1", read once
// "audio: <name>(a, b, c)" with PN_AUDIO_LOG.
void report(const char* name, std::uint32_t a, std::uint32_t b, std::uint32_t c);

// The audio table's voice calls (a null slot does nothing, or answers 0).
std::uint32_t hal_play(std::uint32_t sound, const Buffer& buffer, std::uint32_t at);
void hal_update(const Buffer& buffer);
void hal_stop(std::uint32_t voice);
bool hal_playing(std::uint32_t voice);
std::uint32_t hal_position(std::uint32_t voice);

// The conversions of the entry's values at the guest's precision.
std::int32_t volume_of(std::uint32_t entry, std::int32_t left, std::int32_t right);
std::int32_t pan_of(std::int32_t left, std::int32_t right);
std::uint32_t frequency_of_entry(std::uint32_t entry);
// A volume outside -10000..0 is reported ("SND_SetVolume Err") and not applied.
bool volume_valid(std::uint32_t index, std::int32_t volume);

// Sets a buffer's levels from the volumes (already clamped at 0) and plays it.
void start_buffer(std::uint32_t index, std::uint32_t buffer_number, std::int32_t left, std::int32_t right);
// Stops a buffer's voice and forgets the buffer; its record handle becomes 0.
void release_buffer(std::uint32_t index, std::uint32_t buffer_number);

}  // namespace plankrun::kitdll::sound
