// The custom-skater records: defaults, randomised looks, colours moved
// between a custom skater object and its record, and the save screen's copy
// of a slot into a loaded career image.

#include "runtime/create/custom_skaters.h"

#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/career/career_layout.h"
#include "runtime/create/custom_record_layout.h"

namespace plankrun::runtime::create {

namespace {

namespace views = core::views;
using namespace custom_record;
namespace career_layout = career::layout;

// Guest addresses handed to assert_failed. The code below goes on after a report, so a bad slot
// also needs an explicit early return.
constexpr std::uint32_t kNoManager = 0x5265E0;
constexpr std::uint32_t kNoTrickManager = 0x5265CC;
constexpr std::uint32_t kManagerBusy = 0x5265B8;
constexpr std::uint32_t kBadSlot = 0x52659C;
constexpr std::uint32_t kBadSlotSigned = 0x526584;
constexpr std::uint32_t kStatOverTen = 0x526544;
constexpr std::uint32_t kNoManagerForSets = 0x52652C;
constexpr std::uint32_t kBadCopySlot = 0x527CDC;

constexpr std::uint32_t kStats = 10;
constexpr std::int8_t kStatCap = 10;
constexpr std::uint32_t kCareerStats = 56;  // of a career record

// The equipment selection bytes.
constexpr std::uint32_t kPlayerCharacter = 0x55FAF8;
// The player fields hold one byte per player. The character arrays start 20 bytes apart and the
// last ends where kPlayerDeck begins, so a character index must stay below 20 or a write lands in
// the next array.
constexpr std::uint32_t kPlayerDeck = 0x55FB36, kPlayerDeckOwner = 0x55FB38, kPlayerTruck = 0x55FB3A;
constexpr std::uint32_t kCharacterDeck = 0x55FAFA, kCharacterDeckOwner = 0x55FB0E, kCharacterTruck = 0x55FB22;

// The custom skater object's fields.
constexpr std::uint32_t kSkaterFattenMode = 12;
constexpr std::uint32_t kSkaterColours = 792;

// The save screen's loaded career image.
constexpr std::uint32_t kSaveImage = 1996;
constexpr std::uint32_t kCareerImage = 0x568A68;
constexpr std::uint32_t kCareerImageSize = 7620;
constexpr std::uint32_t kAppearances = 0x56A6CC, kAppearanceSize = 88;

// copy_slot turns live addresses into offsets in the loaded image, so both must share one layout.
// The four records fill bytes 6688 to 7199 and the four appearances 7268 to 7619, ending exactly
// at kCareerImageSize.
static_assert(kRecords - kCareerImage == 6688);
static_assert(kAppearances - kCareerImage == 7268);

// Gives the guest address of the profile's bonus bytes: profile 1 follows the pointer at
// kStatProfileTable + 4. Callers must have a profile of 0 to 2 in the record first.
std::uint32_t stat_bonus_row(const flat_memory::RetailMemory& memory, std::uint32_t record) {
  const auto profile = static_cast<std::int8_t>(views::byte_at(memory, record + kStatProfile));
  return views::word_at(memory, kStatProfileTable + 4 * static_cast<std::uint32_t>(static_cast<std::int32_t>(profile)));
}

}  // namespace

std::uint32_t CustomSkaters::rnd(std::uint32_t n) {
  bridge.services.note("rnd", {n}, {});
  return bridge.services.value("rnd", 0);
}

void CustomSkaters::put_text(std::uint32_t address, const std::string& text) { bridge.set_string(address, text); }

// Career records and equipment bytes are indexed by this character, not by the custom slot.
std::uint32_t CustomSkaters::live_character(std::uint32_t slot) {
  return static_cast<std::uint32_t>(skaters->map_enabled_index(static_cast<std::int32_t>(slot)));
}

void CustomSkaters::enable_live_character(std::uint32_t character) {
  auto& memory = bridge.memory;
  // A player's bytes change only if that player has this character selected; the character's own
  // entries below are reset either way.
  for (std::uint32_t p = 0; p < 2; ++p) {
    if (views::byte_at(memory, kPlayerCharacter + p) != (character & 0xFF)) continue;
    views::set_byte_at(memory, kPlayerDeck + p, 0);
    views::set_byte_at(memory, kPlayerDeckOwner + p, character);
    views::set_byte_at(memory, kPlayerTruck + p, 1);
  }
  views::set_byte_at(memory, kCharacterDeck + character, 0);
  views::set_byte_at(memory, kCharacterDeckOwner + character, character);
  views::set_byte_at(memory, kCharacterTruck + character, 1);
}

// The manager word is set before the slot's result is returned, so it stays set on false too, and
// the caller must store 0 on every way out. A word already in use is reported, then overwritten.
bool CustomSkaters::begin_record_work(std::uint32_t slot, std::uint32_t manager, std::uint32_t trick_manager) {
  auto& services = bridge.services;
  auto& memory = bridge.memory;
  if (manager == 0) services.assert_failed(kNoManager);
  if (trick_manager == 0) services.assert_failed(kNoTrickManager);
  if (views::global_word(memory, kManagerWord) != 0) services.assert_failed(kManagerBusy);
  views::set_global_word(memory, kManagerWord, manager);
  if (slot >= kSlots) services.assert_failed(kBadSlot);
  return slot < kSlots;
}

// The assertion looks at the global manager word, while the lookup uses the argument. Without a
// manager the id is 0.
std::int32_t CustomSkaters::group_set(std::uint32_t manager, std::int32_t group, bool checked) {
  if (checked && views::global_word(bridge.memory, kManagerWord) == 0) bridge.services.assert_failed(kNoManagerForSets);
  // Without a manager there is no table to look in.
  if (manager == 0) return 0;
  return texture_sets->find_by_group(manager, group);
}

// 0x422F20 CustomSkater_Init
void CustomSkaters::init_record(std::uint32_t slot, std::uint32_t manager, std::uint32_t trick_manager) {
  auto& services = bridge.services;
  auto& memory = bridge.memory;
  const bool usable = begin_record_work(slot, manager, trick_manager);
  if (views::global_word(memory, kManagerWord) == 0) services.assert_failed(kNoManager);
  // Slot 4 is reported here and in begin_record_work; 0xFFFFFFFF is -1 when signed, so only the
  // unsigned test there reports it.
  if (static_cast<std::int32_t>(slot) >= static_cast<std::int32_t>(kSlots)) services.assert_failed(kBadSlotSigned);
  // A fifth record would overwrite the appearance records after the four.
  if (!usable) {
    views::set_global_word(memory, kManagerWord, 0);
    return;
  }
  const std::uint32_t record = record_address(slot);
  const std::vector<std::uint8_t> zeros(40, 0);
  put_text(record + kName, std::string("Skater ") + static_cast<char>('A' + slot));
  // Cut to 15 characters so that the NUL still fits in the field, as custom_record_usable demands.
  put_text(record + kHomeTown, default_home_town.substr(0, kNameBytes - 1));
  // Must be stored before stat_bonus_row reads it below; randomize draws another profile at the
  // end.
  views::set_byte_at(memory, record + kStatProfile, 1);
  views::set_byte_at(memory, record + kSelectFlag, 0);
  views::set_byte_at(memory, record + kPersonalValue, 18);
  views::set_byte_at(memory, record + kStatPoints, 5);
  memory.write(record + kStatAdjust, zeros.data(), 40);
  views::set_byte_at(memory, record + kBodySize, 100);
  views::set_byte_at(memory, record + kCustomFlag, 1);
  views::set_byte_at(memory, record + kInUse, 0);
  memory.write(record + kColours, zeros.data(), kColourCount);
  memory.write(record + kBodyGroupSets, zeros.data(), 4 * kBodyGroups);

  const std::uint32_t c = live_character(slot);
  services.note("trick_init", {c, trick_manager}, {});
  enable_live_character(c);

  // The profile's bonus on each stat; a stat over 10 gives its points back.
  const std::uint32_t bonus = stat_bonus_row(memory, record);
  std::uint32_t points = views::byte_at(memory, record + kStatPoints);
  for (std::uint32_t i = 0; i < kStats; ++i) {
    const std::uint32_t stat_address = career_layout::career_record(c) + kCareerStats + i;
    // The sum is cut to a signed byte, so a bonus of 0xFF takes one away: 8 + 255 = 263 becomes 7.
    auto stat = static_cast<std::int8_t>(views::byte_at(memory, stat_address) + views::byte_at(memory, bonus + i));
    std::int32_t adjust = views::int_at(memory, record + kStatAdjust + 4 * i);
    // A stat of 9 with a bonus of 3 makes 12: two rounds bring it to 10, the adjustment from 0 to
    // -2 and the unspent points from 5 to 7. The points carry over from stat to stat.
    while (stat > kStatCap) {
      services.assert_failed(kStatOverTen);
      --stat;
      --adjust;
      ++points;
    }
    views::set_byte_at(memory, stat_address, static_cast<std::uint8_t>(stat));
    views::set_word_at(memory, record + kStatAdjust + 4 * i, static_cast<std::uint32_t>(adjust));
    views::set_byte_at(memory, record + kStatPoints, points);
  }

  // Each body group's first set; the face is the last root before it that
  // is not hidden, and group 2 takes the face's set too.
  std::int32_t face = 0;
  for (std::int32_t g = 0; g < static_cast<std::int32_t>(kBodyGroups); ++g) {
    std::int32_t id = group_set(manager, g);
    if (g == 0) {
      if (manager != 0) id = texture_sets->step(manager, -1, id, -1);
      face = id;
    }
    // Replaces the id just looked up for group 2. The face is fixed when g is 0, so the groups
    // must be visited in rising order.
    if (g == 2) id = face;
    views::set_word_at(memory, record + kBodyGroupSets + 4 * static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(id));
  }
  // Cleared before randomize, which sets the word again and would report it as busy.
  views::set_global_word(memory, kManagerWord, 0);
  randomize(slot, manager, trick_manager);
}

// 0x423370 CustomSkater_Randomize
void CustomSkaters::randomize(std::uint32_t slot, std::uint32_t manager, std::uint32_t trick_manager) {
  auto& memory = bridge.memory;
  if (!begin_record_work(slot, manager, trick_manager)) {
    views::set_global_word(memory, kManagerWord, 0);  // as for init_record
    return;
  }
  const std::uint32_t record = record_address(slot);
  // The number and order of draws decide what each later draw gets. Slot 0 skips this one, so it
  // makes 14 draws in all and the other slots 15.
  views::set_byte_at(memory, record + kSelectFlag, slot == 0 ? 0 : rnd(2));
  views::set_byte_at(memory, record + kStatProfile, rnd(3));

  const std::uint32_t c = live_character(slot);
  const std::uint32_t bonus = stat_bonus_row(memory, record);
  for (std::uint32_t i = 0; i < kStats; ++i) {
    // Starts from the character's base stats rather than the career record, so the bonus of the
    // former profile is replaced and not added to.
    const std::uint32_t base = views::byte_at(memory, career_layout::kCharacterBaseStats + career_layout::kCharacterStride * c + i);
    views::set_byte_at(memory, career_layout::career_record(c) + kCareerStats + i, base + views::byte_at(memory, bonus + i));
  }

  const auto set_of = [&](std::uint32_t g) { return views::int_at(memory, record + kBodyGroupSets + 4 * g); };
  const auto set = [&](std::uint32_t g, std::int32_t id) {
    views::set_word_at(memory, record + kBodyGroupSets + 4 * g, static_cast<std::uint32_t>(id));
  };
  // Without a manager the id stays as it is, but the loops that call this still make their draws.
  const auto step_on = [&](std::int32_t root, std::int32_t id) {
    return manager == 0 ? id : texture_sets->step(manager, root, id, 1);
  };
  for (std::uint32_t g = 0; g < kBodyGroups; ++g) {
    set(g, group_set(manager, static_cast<std::int32_t>(g)));
    // The checked lookup for group 2 has just run; its result gives way to group 1's set, fetched
    // without a second assertion.
    if (g == 2) set(2, group_set(manager, 1, false));
  }
  // A face set, then a variant of it.
  for (std::uint32_t n = rnd(3); n > 0; --n) set(0, step_on(-1, set_of(0)));
  // Kept apart because set 0 changes as the next loop steps; the root must stay the same
  // throughout. A draw of 0 there leaves the root set itself.
  const std::int32_t face = set_of(0);
  for (std::uint32_t n = rnd(10); n > 0; --n) set(0, step_on(face, set_of(0)));
  // Each group's set; the draw is made for the face and group 3 too.
  for (std::uint32_t g = 0; g < kBodyGroups; ++g) {
    // Drawn before the skip, since leaving it out would shift all the draws that follow. Group 3
    // therefore keeps the first set found for it.
    const std::uint32_t n = rnd(10);
    if (g == 0 || g == 3) continue;
    for (std::uint32_t k = n; k > 0; --k) set(g, step_on(-1, set_of(g)));
  }
  // Group 2 wears a variant of group 1's set.
  const std::int32_t body = set_of(1);
  set(2, body);
  // Steps from 0 to 19 times under the fixed root, discarding the steps group 2 took in the loop
  // above.
  for (std::uint32_t n = rnd(20); n > 0; --n) set(2, step_on(body, set_of(2)));

  views::set_byte_at(memory, record + kColours, rnd(36));
  // One draw serves colours 1 and 2, so they always match; drawing twice would also shift the last
  // colour.
  const std::uint32_t shared = rnd(36);
  views::set_byte_at(memory, record + kColours + 1, shared);
  views::set_byte_at(memory, record + kColours + 2, shared);
  views::set_byte_at(memory, record + kColours + 3, rnd(36));
  views::set_global_word(memory, kManagerWord, 0);
}

// 0x422640 CustomSkater_SaveColours
void CustomSkaters::save_colours(std::uint32_t skater, std::uint32_t slot) {
  auto& memory = bridge.memory;
  const std::uint32_t record = record_address(slot);
  // The destination comes first in copy. The slot is used as given, so callers must pass 0 to 3.
  memory.copy(record + kColours, skater + kSkaterColours, kColourCount);
  views::set_word_at(memory, record + kFattenMode, views::word_at(memory, skater + kSkaterFattenMode));
}

// 0x422690 CustomSkater_LoadColours
void CustomSkaters::load_colours(std::uint32_t skater, std::uint32_t slot) {
  auto& memory = bridge.memory;
  const std::uint32_t record = record_address(slot);
  memory.copy(skater + kSkaterColours, record + kColours, kColourCount);
  views::set_word_at(memory, skater + kSkaterFattenMode, views::word_at(memory, record + kFattenMode));
}

// 0x42EF50 CustomSave_CopySlot
void CustomSkaters::copy_slot(std::uint32_t save, std::uint32_t source, std::uint32_t destination) {
  auto& memory = bridge.memory;
  if (source >= kSlots) bridge.services.assert_failed(kBadCopySlot);
  if (destination >= kSlots) bridge.services.assert_failed(kBadCopySlot);
  // A slot outside the four would copy from or into the records beside them.
  if (source >= kSlots || destination >= kSlots) return;
  // The save object holds a pointer to the image, not the image itself. For destination 2 the
  // record goes to image + 6688 + 256 = image + 6944.
  const std::uint32_t image = views::word_at(memory, save + kSaveImage);
  memory.copy(image + (kRecords - kCareerImage) + kRecordSize * destination, record_address(source), kRecordSize);
  memory.copy(image + (kAppearances - kCareerImage) + kAppearanceSize * destination,
              kAppearances + kAppearanceSize * source, kAppearanceSize);
  // The career record belongs to the character each slot maps to, so both slots are mapped before
  // copying it.
  const std::uint32_t from = live_character(source), to = live_character(destination);
  memory.copy(image + (career_layout::kCareerRecords - kCareerImage) + career_layout::kCareerRecordSize * to,
              career_layout::career_record(from), career_layout::kCareerRecordSize);
  // Must follow the three copies above: they read the source from live memory, which this
  // overwrites whole with the loaded image.
  memory.copy(kCareerImage, image, kCareerImageSize);
  // The equipment bytes lie outside the career image, so the copy above leaves them alone and they
  // are reset separately.
  enable_live_character(to);
}

// 0x42EF30 CustomSave_CommitImage
void CustomSkaters::commit_image(std::uint32_t save) {
  auto& memory = bridge.memory;
  // Replaces all 7620 live bytes, including the four custom records and their appearances; unlike
  // copy_slot, it resets no equipment.
  memory.copy(kCareerImage, views::word_at(memory, save + kSaveImage), kCareerImageSize);
}

}  // namespace plankrun::runtime::create
