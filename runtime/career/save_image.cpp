// The career save image: a fresh image, the live option and selection
// globals copied into it and back, the pad action pointers rebuilt from its
// button maps, and the checks a loaded image passes before it is used.

#include <algorithm>
#include <array>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"
#include "shared/tricks/retail_image.h"
#include "shared/tricks/trick_bindings.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

// Retail routines the reset calls while a host is attached.
constexpr std::uint32_t kClassNew = 0x466B70;
constexpr std::uint32_t kTrickManagerSize = 0x140C;
constexpr std::uint32_t kTricksInitializeManager = 0x4BB4F0;
constexpr std::uint32_t kTrickManagerDelete = 0x4BB770;

constexpr std::uint32_t kDefaultInitials = 0x524ED8;  // addresses of initials texts, ended by 0
constexpr std::uint32_t kLevelSelectWord = 0x561CE4;
constexpr std::uint32_t kCardWord = 0x56BB34;
constexpr std::uint32_t kCardFlag = 0x56ACF9;     // byte
constexpr std::uint32_t kNoCareerFlag = 0x52CB3D;  // byte
constexpr std::uint32_t kValueCheatState = 0x56A396;
constexpr std::uint8_t kValueCheatDefault = 100;
constexpr std::uint32_t kFirstCustomInUse = kCustomSkaters + kCustomInUse;

// Pad records (364 bytes each): their action pointers and button-state records.
constexpr std::uint32_t kPadActionPointers = 0x56B154;
constexpr std::uint32_t kPadButtonStates = 0x56AFF8 + 64;
constexpr std::uint32_t kPadRecordSize = 364;

constexpr std::uint32_t kCharacterNotPicked = 0x22;  // flags that keep a character off the score tables
constexpr std::uint64_t kCharacterDraws = 100000;

// Retail assertion and log texts.
constexpr std::uint32_t kInitialsRange = 0x525030;
constexpr std::uint32_t kResetLog = 0x525018;
constexpr std::uint32_t kBadVersion = 0x525370;
constexpr std::uint32_t kBadCustomSkaters = 0x525398;

// A character byte of an image as the index it stands for; one that is not a
// character (a damaged save) stands for character 0.
std::uint32_t image_character(std::int8_t byte) {
  return byte >= 0 && byte < kCharacters ? static_cast<std::uint32_t>(byte) : 0;
}

}  // namespace

std::uint32_t Career::rnd(std::uint32_t n) {
  bridge.services.note("rnd", {n}, {});
  return bridge.services.value("rnd", 0);
}

// The text at `source` and its NUL to `destination`, cut to fit a field of
// `field` bytes (its last byte always the NUL); only the field's bytes are
// read. The length of the text copied.
std::uint32_t Career::copy_string(std::uint32_t destination, std::uint32_t source, std::uint32_t field) {
  const std::vector<std::uint8_t> bytes = bridge.memory.bytes(source, field - 1);
  const std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
  bridge.set_string(destination, text);
  return static_cast<std::uint32_t>(text.size());
}

// The HORSE word and its length word from one place to the other: the text
// cut to the field, the length to the text copied, and the field's bytes
// past the length zero.
void Career::copy_horse_word(std::uint32_t destination, std::uint32_t source) {
  const std::uint32_t to_length = destination == kHorseWord ? kHorseLength : kImageHorseLength;
  const std::uint32_t from_length = source == kHorseWord ? kHorseLength : kImageHorseLength;
  const std::uint32_t copied = copy_string(destination, source, kHorseField);
  const std::uint32_t length = std::min(get<std::uint32_t>(from_length), copied);
  put<std::uint32_t>(to_length, length);
  const std::vector<std::uint8_t> zeros(kHorseField - length, 0);
  bridge.memory.write(destination + length, zeros.data(), zeros.size());
}

void Career::serialize_live_state() {
  put<std::uint32_t>(kImageSoundLevel, get<std::uint32_t>(kSoundLevel));
  put<std::uint32_t>(kImageMusicLevel, get<std::uint32_t>(kMusicLevel));
  put<std::uint32_t>(kImageTrickText, get<std::uint32_t>(kTrickText));
  put<std::uint32_t>(kImageTrickTips, get<std::uint32_t>(kTrickTips));
  for (std::uint32_t p = 0; p < 2; ++p) {
    put<std::uint32_t>(kImageControllerOptions + 4 * p, get<std::uint32_t>(kControllerOption + 4 * p));
    put<std::uint32_t>(kImageVibration + 4 * p, get<std::uint32_t>(kVibration + 4 * p));
    bridge.memory.copy(kImageButtonMaps + 16 * p, kButtonMap + 16 * p, 16);
  }
  put<std::uint32_t>(kSoundVolume, get<std::uint32_t>(kImageSoundLevel) * kSoundVolumeStep);
  put<std::uint32_t>(kMusicVolume, get<std::uint32_t>(kImageMusicLevel) * kMusicVolumeStep);
  copy_horse_word(kImageHorseWord, kHorseWord);
  copy_string(kImageInitials, kInitials, kInitialsField);
  rebuild_career_pointers();
  for (std::uint32_t p = 0; p < 2; ++p) {
    put<std::uint8_t>(kImageCharacter + p, get<std::uint8_t>(kPlayerCharacter + p));
    put<std::uint8_t>(kImageDeck + p, get<std::uint8_t>(kPlayerDeck + p));
    put<std::uint8_t>(kImageDeckOwner + p, get<std::uint8_t>(kPlayerDeckOwner + p));
    put<std::uint8_t>(kImageTruck + p, get<std::uint8_t>(kPlayerTruck + p));
  }
}

void Career::apply_serialized_state() {
  put<std::uint32_t>(kTrickTips, get<std::uint32_t>(kImageTrickTips));
  put<std::uint32_t>(kTrickText, get<std::uint32_t>(kImageTrickText));
  put<std::uint32_t>(kSoundLevel, get<std::uint32_t>(kImageSoundLevel));
  put<std::uint32_t>(kMusicLevel, get<std::uint32_t>(kImageMusicLevel));
  put<std::uint32_t>(kSoundVolume, get<std::uint32_t>(kImageSoundLevel) * kSoundVolumeStep);
  put<std::uint32_t>(kMusicVolume, get<std::uint32_t>(kImageMusicLevel) * kMusicVolumeStep);
  for (std::uint32_t p = 0; p < 2; ++p) {
    put<std::uint32_t>(kControllerOption + 4 * p, get<std::uint32_t>(kImageControllerOptions + 4 * p));
    put<std::uint32_t>(kVibration + 4 * p, get<std::uint32_t>(kImageVibration + 4 * p));
    bridge.memory.copy(kButtonMap + 16 * p, kImageButtonMaps + 16 * p, 16);
  }
  copy_horse_word(kHorseWord, kImageHorseWord);
  copy_string(kInitials, kImageInitials, kInitialsField);
  for (std::uint32_t i = 0; i < kCharacters; ++i) {
    put<std::uint8_t>(kCharacterDeck + i, 0);
    put<std::uint8_t>(kCharacterDeckOwner + i, static_cast<std::uint8_t>(i));
    put<std::uint8_t>(kCharacterTruck + i, 1);
  }
  for (std::uint32_t p = 0; p < 2; ++p) {
    const std::uint32_t c = image_character(get<std::int8_t>(kImageCharacter + p));
    put<std::uint8_t>(kPlayerCharacter + p, static_cast<std::uint8_t>(c));
    const std::uint8_t deck = get<std::uint8_t>(kImageDeck + p);
    put<std::uint8_t>(kCharacterDeck + c, deck);
    put<std::uint8_t>(kPlayerDeck + p, deck);
    const std::uint8_t owner = get<std::uint8_t>(kImageDeckOwner + p);
    put<std::uint8_t>(kCharacterDeckOwner + c, owner);
    put<std::uint8_t>(kPlayerDeckOwner + p, owner);
    const std::uint8_t truck = get<std::uint8_t>(kImageTruck + p);
    put<std::uint8_t>(kCharacterTruck + c, truck);
    put<std::uint8_t>(kPlayerTruck + p, truck);
  }
}

void Career::rebuild_career_pointers() {
  for (std::uint32_t p = 0; p < 2; ++p) {
    for (std::uint32_t j = 0; j < 4; ++j) {
      const std::uint32_t button = get<std::uint32_t>(kImageButtonMaps + 16 * p + 4 * j);
      if (button > 3) continue;
      put<std::uint32_t>(kPadActionPointers + kPadRecordSize * p + 4 * button,
                         kPadButtonStates + kPadRecordSize * p + 16 * j);
    }
  }
}

void Career::prepare_save() {
  serialize_live_state();
  for (std::uint32_t p = 0; p < 2; ++p) {
    put<std::uint8_t>(kImageCharacter + p, static_cast<std::uint8_t>(skaters->select_slot(static_cast<std::int32_t>(p))));
  }
  for (std::uint32_t p = 0; p < 2; ++p) {
    put<std::uint8_t>(kImageCostume + p, static_cast<std::uint8_t>(skaters->costume_of_slot(p)));
  }
}

void Career::apply_loaded_save(const ResetSource& source) {
  const std::uint32_t version = get<std::uint32_t>(kImage);
  if (get<std::uint8_t>(kFirstCustomInUse) > 1) {
    bridge.services.assert_failed(kBadCustomSkaters);
    bridge.services.note("reload_custom_skaters", {}, {});
    reset_save_image(source);
    return;
  }
  if (version != kImageVersion) {
    bridge.services.assert_failed(kBadVersion);
    reset_save_image(source);
    return;
  }
  // A character that is locked (or no character at all) gives way to character 0.
  for (std::uint32_t p = 0; p < 2; ++p) {
    const std::int8_t byte = get<std::int8_t>(kImageCharacter + p);
    const bool usable = byte >= 0 && byte < kCharacters &&
                        get<std::uint32_t>(character_unlocked(static_cast<std::uint32_t>(byte))) != 0;
    std::int32_t costume = 0;
    if (usable) {
      skaters->select_character(p, byte);
      // A costume below 0 is not wrapped by the roster: it stands for costume 0.
      costume = std::max<std::int32_t>(get<std::int8_t>(kImageCostume + p), 0);
    } else {
      skaters->select_character(p, 0);
    }
    skaters->select_costume(p, costume, true);
  }
  apply_serialized_state();
  reset_runtime_state();
  apply_cheats();
  put<std::uint8_t>(kNoCareerFlag, 0);
}

void Career::reset_save_image(const ResetSource& source) {
  const bool live = bridge.services.host != nullptr;
  put<std::uint32_t>(kLevelSelectWord, 0);
  put<std::uint32_t>(kCurrentLevel, 0);

  // The custom skaters and their appearances outlive every reset.
  const std::vector<std::uint8_t> custom = bridge.memory.bytes(kCustomSkaters, kCustomSkatersSize);
  const std::vector<std::uint8_t> appearance = bridge.memory.bytes(kCustomAppearance, kCustomAppearanceSize);
  std::uint32_t custom_buffer = 0, appearance_buffer = 0;
  if (live) {
    bridge.services.note("alloc", {kCustomSkatersSize, 0, 1, 0}, {});
    custom_buffer = bridge.services.value("alloc", 0);
    if (custom_buffer != 0) bridge.memory.write(custom_buffer, custom);
    bridge.services.note("alloc", {kCustomAppearanceSize, 0, 1, 0}, {});
    appearance_buffer = bridge.services.value("alloc", 0);
    if (appearance_buffer != 0) bridge.memory.write(appearance_buffer, appearance);
  }
  const std::vector<std::uint8_t> zeros(kImageSize, 0);
  bridge.memory.write(kImage, zeros);
  put<std::uint32_t>(kImage, kImageVersion);
  bridge.memory.write(kCustomSkaters, custom);
  if (custom_buffer != 0) bridge.services.note("mem_delete", {custom_buffer}, {});
  bridge.memory.write(kCustomAppearance, appearance);
  if (appearance_buffer != 0) bridge.services.note("mem_delete", {appearance_buffer}, {});

  // The high-score tables: default initials and characters drawn at random,
  // table t from (8 + 4t) x 5000 down by 5000.
  std::uint32_t initials = 0;
  while (get<std::uint32_t>(kDefaultInitials + 4 * initials) != 0) ++initials;
  for (std::uint32_t t = 0; t < kScoreTables; ++t) {
    for (std::uint32_t j = 0; j < kScoreEntries; ++j) {
      const std::uint32_t entry = kHighScores + 8 * (kScoreEntries * t + j);
      const std::uint32_t r = rnd(initials);
      check(r < initials, kInitialsRange);
      // A draw past the initials list (an empty list) has no text to copy:
      // the entry keeps the zero initials of the fresh image.
      if (r < initials) bridge.memory.copy(entry, get<std::uint32_t>(kDefaultInitials + 4 * r), 3);
      put<std::uint32_t>(entry + 4, (8 + 4 * t - j) * 5000);
      BoundedLoop draws("Career_ResetSaveImage", "the draw of a high-score character", kCharacterDraws);
      std::uint32_t c;
      do {
        draws.step();
        c = rnd(kCharacters);
      } while (get<std::uint32_t>(character_unlocked(c)) == 0 ||
               (get<std::uint8_t>(character_flags(c)) & kCharacterNotPicked) != 0);
      put<std::uint8_t>(entry + 3, static_cast<std::uint8_t>(c));
    }
  }
  put<std::uint32_t>(kCardWord, 0);
  bridge.log_line(kResetLog);

  // Every character's trick configuration from the trick file.
  std::vector<std::uint8_t> tricks = source.image;
  std::uint32_t manager = 0;
  if (live) {
    const std::uint32_t object = bridge.engine_value(kClassNew, {kTrickManagerSize});
    if (object != 0) manager = bridge.thiscall_value(kTricksInitializeManager, object);
    tricks = loaded_tricks();
  }
  const TrickDatabase database = TrickDatabase::build(tricks);
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    const bool custom_character = (get<std::uint8_t>(character_flags(c)) & kCustomSkaterFlag) != 0;
    initialize_trick_config(static_cast<std::int32_t>(c), database, tricks);
    if (custom_character) load_custom_appearance(skaters->custom_index(static_cast<std::int32_t>(c)));
  }
  std::vector<std::uint8_t> block = bridge.memory.bytes(kImageBindingBlock, kTrickBindingBlockSize);
  trick_apply_character_bindings(database, tricks, static_cast<std::uint64_t>(trick_section_offset(tricks, 6)), block,
                                 0);
  bridge.memory.write(kImageBindingBlock, block);
  if (manager != 0 && live) bridge.thiscall(kTrickManagerDelete, manager, {1});

  // Each character's deck must be one its deck owner has.
  for (std::uint32_t i = 0; i < kCharacters; ++i) {
    const std::uint8_t deck = get<std::uint8_t>(kCharacterDeck + i);
    const std::uint8_t owner = get<std::uint8_t>(kCharacterDeckOwner + i);
    const std::uint32_t decks = get<std::uint32_t>(career_record(owner) + kRecordDecks);
    if (deck >= 32 || (decks >> deck & 1) == 0) {
      put<std::uint8_t>(kCharacterDeck + i, 0);
      put<std::uint8_t>(kCharacterDeckOwner + i, static_cast<std::uint8_t>(i));
    }
  }
  for (std::uint32_t p = 0; p < 2; ++p) {
    const std::uint32_t c = get<std::uint8_t>(kPlayerCharacter + p);
    put<std::uint8_t>(kPlayerDeck + p, get<std::uint8_t>(kCharacterDeck + c));
    put<std::uint8_t>(kPlayerDeckOwner + p, get<std::uint8_t>(kCharacterDeckOwner + c));
    put<std::uint8_t>(kPlayerTruck + p, get<std::uint8_t>(kCharacterTruck + c));
  }
  serialize_live_state();
  put<std::uint8_t>(kValueCheatState, kValueCheatDefault);
  put<std::uint32_t>(kImageHandicaps, 0);
  put<std::uint32_t>(kImageHandicaps + 4, 0);
  reset_runtime_state();
  put<std::uint8_t>(kCardFlag, 0);
}

}  // namespace plankrun::runtime::career
