// Each career record's trick configuration built from the loaded trick file,
// the purchased tricks its unlock lists mark, and a custom skater's binding
// block kept in its custom appearance record.

#include <array>

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"
#include "shared/tricks/retail_image.h"
#include "shared/tricks/trick_bindings.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

constexpr std::uint32_t kBlankAssertion = 0x55FE10;
// The i-th offset sits at 44 + 4 * i in the custom skater's record, so stat 3 is read at 56, and
// only that one byte is used.
constexpr std::uint32_t kCustomStatOffsets = 44;  // four bytes per stat, the first added

constexpr std::uint32_t binding_block(std::uint32_t character) {
  return career_record(character) + kRecordBindingBlock;
}
// Indexed by custom slot, whereas binding_block takes a character index; the two numberings are
// joined by map_enabled_index.
constexpr std::uint32_t appearance_block(std::uint32_t custom) {
  return kCustomAppearance + kAppearanceRecordSize * custom + kAppearanceBindingBlock;
}

}  // namespace

// The file's address is read from its global on every call, and the caller gets its own vector of
// kTricksSize bytes.
std::vector<std::uint8_t> Career::loaded_tricks() const {
  return bridge.memory.bytes(get<std::uint32_t>(kLoadedTricks), kTricksSize);
}

// The caller supplies the database and the bytes it was built from, so this overload never
// rebuilds them; the other one does so and then ends here.
void Career::initialize_trick_config(std::int32_t c, const TrickDatabase& database,
                                     std::span<const std::uint8_t> tricks) {
  const std::uint32_t character = static_cast<std::uint32_t>(c);
  const bool custom = (get<std::uint8_t>(character_flags(character)) & kCustomSkaterFlag) != 0;
  std::array<std::uint8_t, 10> stats{};
  for (std::uint32_t i = 0; i < stats.size(); ++i) {
    std::uint8_t stat = get<std::uint8_t>(kCharacterBaseStats + kCharacterStride * character + i);
    if (custom) {
      const std::uint32_t slot = static_cast<std::uint32_t>(skaters->custom_index(c));
      // The sum is cut to eight bits, so an offset byte of 0xFE works as -2: 5 + 254 = 259 is
      // stored as 3.
      stat = static_cast<std::uint8_t>(
          stat + get<std::uint8_t>(kCustomSkaters + kCustomRecordSize * slot + kCustomStatOffsets + 4 * i));
    }
    stats[i] = stat;
  }
  // The whole record is read out and later written back, so a guest write to any part of it in
  // between would be lost.
  std::vector<std::uint8_t> record = bridge.memory.bytes(career_record(character), kCareerRecordSize);
  trick_config_initialize_character(database, tricks, RetailImage(record), c, stats, custom);
  bridge.memory.write(career_record(character), record);
}

// The check word is only tested for being non-zero; it has no part in the configuration.
void Career::initialize_trick_config(std::int32_t c, std::uint32_t check_word) {
  check(check_word != 0, kBlankAssertion);
  std::vector<std::uint8_t> tricks = loaded_tricks();
  const TrickDatabase database = TrickDatabase::build(tricks);
  initialize_trick_config(c, database, tricks);
}

void Career::apply_trick_unlock_state(std::uint32_t /*object*/, std::int32_t c, bool all) {
  std::vector<std::uint8_t> tricks = loaded_tricks();
  const TrickDatabase database = TrickDatabase::build(tricks);
  // Both choices yield an offset into the same trick bytes: the start of section 6 for all,
  // otherwise the key stream of character c.
  const std::int32_t offset = all ? trick_section_offset(tricks, 6) : trick_character_key_stream(tricks, c);
  const std::uint32_t address = career_record(static_cast<std::uint32_t>(c));
  std::vector<std::uint8_t> record = bridge.memory.bytes(address, kCareerRecordSize);
  trick_apply_unlock_state(database, tricks, static_cast<std::uint64_t>(offset), RetailImage(record));
  bridge.memory.write(address, record);
}

void Career::save_custom_appearance(std::int32_t custom) {
  // The unsigned cast lets one comparison cover both ends: -1 becomes 0xFFFFFFFF and fails just as
  // 4 does.
  check(static_cast<std::uint32_t>(custom) <= 3, kBlankAssertion);
  const std::uint32_t c = static_cast<std::uint32_t>(skaters->map_enabled_index(custom));
  bridge.memory.copy(appearance_block(static_cast<std::uint32_t>(custom)), binding_block(c), kTrickBindingBlockSize);
}

void Career::load_custom_appearance(std::int32_t custom) {
  check(static_cast<std::uint32_t>(custom) <= 3, kBlankAssertion);
  const std::uint32_t slot = static_cast<std::uint32_t>(custom);
  // A slot not in use leaves before the index mapping and the copy, so no binding block is
  // overwritten from it.
  if (get<std::uint8_t>(kCustomSkaters + kCustomRecordSize * slot + kCustomInUse) == 0) return;
  const std::uint32_t c = static_cast<std::uint32_t>(skaters->map_enabled_index(custom));
  bridge.memory.copy(binding_block(c), appearance_block(slot), kTrickBindingBlockSize);
}

}  // namespace plankrun::runtime::career
