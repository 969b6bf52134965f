// The sound layer's start-up and its banks: the WAV files of a retail bank
// loaded as sounds of the audio table, and freed again.

#include <cstdio>
#include <vector>

#include "kitdll/audio/audio_seam_handlers.h"
#include "kitdll/audio/sound_bank_file.h"
#include "kitdll/audio/sound_layer.h"
#include "kitdll/audio/standalone_audio.h"
#include "shared/wav/wav_pcm_asset.h"

namespace plankrun::kitdll::sound {

namespace {

// The first free sound index, or nothing.
std::optional<std::uint32_t> free_sound() {
  // A zero handle word for buffer 0 marks a free index. The search claims nothing: load_sound
  // takes the index by writing that word at its end.
  for (std::uint32_t index = 0; index < kSounds; ++index) {
    if (arena::load_word(handle_word(index, 0)) == 0) return index;
  }
  return std::nullopt;
}

// Shared by both catch blocks; the -1 ends up in the bank entry as "no sound".
std::int32_t wav_error(const std::string& path, const std::exception& error) {
  std::fprintf(stderr, "game: ERROR!!!!!! Loading WAV file %s (%s)\n", path.c_str(), error.what());
  return -1;
}

// Loads one bank entry's WAV file as a sound; its index, or -1.
std::int32_t load_sound(const std::string& path) {
  // With sound off no index is looked for, and the load fails in the same way as when all are
  // taken.
  const auto index = sound_on() ? free_sound() : std::nullopt;
  if (!index) {
    std::fprintf(stderr, "game: ERROR: Too many sound effects (%s)\n", path.c_str());
    return -1;
  }
  set_flags(*index, 0);
  assets::WavPcmAsset wav;
  try {
    // A file that is missing or malformed leaves here with the handle word still zero, so the
    // index stays free for the next load.
    wav = assets::WavPcmAsset::parse(read_bank_file(path), path);
  } catch (const assets::WavFormatError& error) {
    return wav_error(path, error);
  } catch (const BankFileError& error) {
    return wav_error(path, error);
  }

  Slot& slot = layer().slots[*index];
  slot = Slot{};
  const PnHalSoundDesc desc{{wav.sample_rate, wav.channels, wav.bits_per_sample},
                            wav.samples.data(),
                            static_cast<std::uint32_t>(wav.data_length)};
  // A sound of 0 is not treated as a failed load: the index is taken and the entry counts as
  // loaded.
  slot.sound = layer().audio->sound_create != nullptr ? layer().audio->sound_create(&desc) : 0;
  slot.sample_rate = wav.sample_rate;
  slot.buffers[0].active = true;
  // The shift binds tighter than the bitwise or, so index 3 adds 0x300 to the in-use mark. From
  // here on free_sound() passes over this index.
  arena::store_word(handle_word(*index, 0), kHandleInUse | *index << 8);
  report("  sound_create", *index, wav.sample_rate, static_cast<std::uint32_t>(wav.data_length));
  return static_cast<std::int32_t>(*index);
}

// Visits entries up to the end marker, or the whole bank when there is none. A return inside the
// visitor skips just that entry.
template <typename Visit>
void for_each_entry(std::uint32_t bank, Visit&& visit) {
  const std::uint32_t first = kBanks + kBankSize * bank;
  for (std::uint32_t number = 0; number < kEntriesPerBank; ++number) {
    const std::uint32_t entry = first + kEntrySize * number;
    const std::uint32_t id = arena::load_word(entry);
    if (id == kEndOfBank) break;
    visit(entry, id);
  }
}

}  // namespace

std::uint32_t sound_start_up(const SeamWords&, const std::string&) {
  // A table without an init function counts as ready. The handler answers 0 either way; the
  // outcome is left in the sound-on word.
  const bool ready = layer().audio->init == nullptr || layer().audio->init() != 0;
  if (!ready) {
    arena::store_word(kSoundOn, 0);
    return 0;
  }
  const std::vector<std::uint8_t> zeros(kRecordSize * kSounds, 0);
  // The same zero buffer clears both tables, so 4 * kIds must not exceed kRecordSize * kSounds.
  arena::store(kIdTable, zeros.data(), 4 * kIds);
  arena::store(kRecords, zeros.data(), zeros.size());
  layer().slots = {};
  layer().shared = {};
  // Written last, once the guest tables and the host slots are both empty.
  arena::store_word(kSoundOn, kSoundOnValue);
  return 0;
}

std::uint32_t sound_bank_load(const SeamWords& words, const std::string&) {
  if (words.empty() || words[0] >= kBankCount) return 0;
  const std::string placeholder = guest_string(kPlaceholderName, kTextLimit);
  const std::string folder = guest_string(kSoundFolder, kTextLimit);
  const std::string suffix = guest_string(kSoundSuffix, kTextLimit);
  for_each_entry(words[0], [&](std::uint32_t entry, std::uint32_t id) {
    const std::string name = guest_string(entry + kEntryName, kEntryNameSize - 1);
    // Placeholder entries are passed over whole: no file, no index and no place in the id table.
    if (name == placeholder) return;
    const std::int32_t index = load_sound(folder + name + suffix);
    // A failed load stores -1, that is 0xFFFFFFFF, which free_sound_bank reads as nothing to free.
    arena::store_word(entry + kEntryIndex, static_cast<std::uint32_t>(index));
    if (index >= 0) {
      const auto sound = static_cast<std::uint32_t>(index);
      arena::store_word(entry_word(sound), entry);
      if (entry_loops(entry)) set_flags(sound, flags(sound) | kSoundLoops);
    }
    // Filed even when the load failed, so the id still leads to its entry. Id 5 goes to byte 20 of
    // the table; ids past its end are not filed.
    if (id < kIds) arena::store_word(kIdTable + 4 * id, entry);
  });
  return 0;
}

std::uint32_t free_sound_bank(const SeamWords& words, const std::string&) {
  if (words.empty() || words[0] >= kBankCount) return 0;
  for_each_entry(words[0], [&](std::uint32_t entry, std::uint32_t id) {
    const std::uint32_t index = arena::load_word(entry + kEntryIndex);
    if (index == 0xFFFFFFFF) return;
    // With sound off, or an index out of range, the slots are left alone, but the entry and its id
    // are still cleared below.
    if (index < kSounds && sound_on()) {
      // Voices are stopped and active buffers released before the sound they use is destroyed.
      stop_sound(index);
      for (std::uint32_t buffer = 0; buffer < kBuffers; ++buffer) {
        if (layer().slots[index].buffers[buffer].active) release_buffer(index, buffer);
      }
      Slot& slot = layer().slots[index];
      if (slot.sound != 0 && layer().audio->sound_destroy != nullptr) layer().audio->sound_destroy(slot.sound);
      slot.sound = 0;
      set_flags(index, 0);
    }
    // Marks the entry as empty, so freeing the same bank twice does not touch an index that
    // another bank may have taken since.
    arena::store_word(entry + kEntryIndex, 0xFFFFFFFF);
    if (id < kIds) arena::store_word(kIdTable + 4 * id, 0);
  });
  return 0;
}

}  // namespace plankrun::kitdll::sound
