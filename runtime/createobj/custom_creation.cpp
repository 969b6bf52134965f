// Custom skater creation: a complete custom skater for one custom-skater slot
// (texture-set manager, skater object, colours, region and model, body
// groups), the start-up initialisation of every custom character's record,
// the release of palettes once the textures have arrived, and the reset of
// the create-a-skater spooling.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

constexpr std::uint32_t kLoadColours = 0x422690;       // CustomSkater_LoadColours
constexpr std::uint32_t kInitRecord = 0x422F20;        // CustomSkater_Init
constexpr std::uint32_t kTrickManagerInit = 0x4BB4F0;  // Tricks_InitializeManager
constexpr std::uint32_t kSpoolReset = 0x4B52B0;        // PlayerSpool_Reset

constexpr std::uint32_t kManagerSize = 27152, kTrickManagerSize = 5132;
constexpr std::uint32_t kPlayerSkaters = 0x568648;  // two words: the players' custom skaters
constexpr std::uint32_t kCharacterCount = 20;
constexpr std::uint32_t kCustomSlots = 4;
constexpr std::uint32_t kBodyGroupSets = 100;  // of the custom-skater record: one word a body group
// The variant character sits at byte 15 of a texture entry whose name starts at byte 8, so it is
// the eighth character of that name.
constexpr std::uint32_t kSetTextures = 48, kEntryName = 8, kVariantCharacter = 15;

constexpr std::uint32_t kAssertBuilding = 0x5265B8, kAssertNoManager = 0x526650, kAssertNoSet = 0x526638;
constexpr std::uint32_t kAssertNoTexture = 0x526624, kAssertNoName = 0x526610, kAssertZeroVariant = 0x5265F4;
constexpr std::uint32_t kAssertNoFrontManager = 0x55FE10, kAssertTooManyCustom = 0x526584;
constexpr std::uint32_t kAssertNoTable = 0x52665C;

}  // namespace

// Yields 0 when the allocation fails, without running the constructor on a null block. The caller
// owns the result and gives it back through delete_object.
std::uint32_t CreateObjKit::new_texture_manager() {
  const std::uint32_t block = operator_new(kManagerSize);
  return block == 0 ? 0 : texture_manager_construct(block);
}

// Returns the finished skater, or 0 when its block cannot be allocated. A nonzero given manager is
// borrowed and outlives the call, while one made here is deleted before returning. The region
// "vw2def<definition>" has to be loaded beforehand, because the part database looks it up by name
// during construction.
std::uint32_t CreateObjKit::custom_skater_create(std::uint32_t slot, std::uint32_t definition, std::uint32_t spooled,
                                                 std::uint32_t buffer, std::uint32_t given) {
  auto& memory = bridge.memory;
  // This function sets the manager word for the length of one build and clears it at the end, on
  // the failing path too, so a nonzero value here means a build that has not ended.
  if (word_at(memory, kManagerWord) != 0) bridge.services.assert_failed(kAssertBuilding);
  const std::uint32_t manager = given != 0 ? given : new_texture_manager();
  set_word_at(memory, kManagerWord, manager);
  if (manager == 0) bridge.services.assert_failed(kAssertNoManager);
  const std::uint32_t record = custom_record(slot);
  const auto group_set = [&](std::uint32_t group) { return word_at(memory, record + kBodyGroupSets + 4 * group); };

  const std::uint32_t set = find_texture_set(manager, group_set(0));
  if (set == 0) bridge.services.assert_failed(kAssertNoSet);
  const std::uint32_t first = set == 0 ? 0 : word_at(memory, set + kSetTextures);
  if (first == 0) bridge.services.assert_failed(kAssertNoTexture);
  if (first + kEntryName == 0) bridge.services.assert_failed(kAssertNoName);
  const std::uint32_t digit = first == 0 ? '1' : byte_at(memory, first + kVariantCharacter);
  if (digit == '0') bridge.services.assert_failed(kAssertZeroVariant);

  const std::uint32_t block = operator_new(skater::kSize);
  const std::uint32_t k = block == 0 ? 0 : skater_construct(block, definition, 0, buffer);
  if (k != 0) {
    // Digits count from 1 and variants from 0: '1' gives 0 and '3' gives 2. A '0' would wrap to
    // 0xFFFFFFFF, hence the assertion on it above. With no texture the digit is '1', so the
    // variant is 0.
    const std::uint32_t variant = digit - '1';
    set_word_at(memory, k + skater::kTextureVariant, variant);
    bridge.thiscall(kLoadColours, k, {slot});
    set_word_at(memory, k + skater::kUseSpooler, spooled);
    attach_region(k, slot);
    apply_body_group(k, 0, group_set(0), variant);
    apply_preview_groups(k, group_set(2), group_set(4), group_set(5), variant);
    apply_body_group(k, 6, group_set(6), variant);
    // Has to follow the last body group: it deletes the part database made by skater_construct and
    // zeroes the skater's word for it.
    release_part_database(k);
    // A spooled skater keeps its palettes for now; free_all_custom_skaters releases them once the
    // texture spooler has finished.
    if (spooled == 0) parts.free_palettes(k);
  }
  // Without a skater object the build gives up here, the manager made for it released.
  const std::uint32_t in_use = word_at(memory, kManagerWord);
  if (given == 0 && in_use != 0) delete_object(in_use);
  set_word_at(memory, kManagerWord, 0);
  return k;
}

// Records are numbered by the order in which flagged characters turn up, not by character index:
// if characters 5 and 9 were the only flagged ones, they would get records 0 and 1. One temporary
// trick manager serves all the calls and is deleted after the loop.
void CreateObjKit::init_all_custom_skaters() {
  auto& memory = bridge.memory;
  set_word_at(memory, kPlayerSkaters, 0);
  set_word_at(memory, kPlayerSkaters + 4, 0);
  const std::uint32_t manager = word_at(memory, kFrontEndManager);
  if (manager == 0) bridge.services.assert_failed(kAssertNoFrontManager);
  const std::uint32_t tricks = operator_new(kTrickManagerSize);
  if (tricks != 0) bridge.thiscall(kTrickManagerInit, tricks);
  std::uint32_t custom = 0;
  for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
    if ((byte_at(memory, psx::kCharacterFlags + psx::kCharacterSize * c) & psx::kCustomCharacter) == 0) continue;
    if (custom >= kCustomSlots) bridge.services.assert_failed(kAssertTooManyCustom);
    bridge.engine(kInitRecord, {custom, manager, tricks});
    ++custom;
  }
  if (tricks != 0) delete_object(tricks);
}

// Returns 0 while the texture spooler still has work, so the caller has to call again, and 1 once
// it is done. Null entries in the table are skipped, and the skater objects themselves are not
// deleted.
std::uint32_t CreateObjKit::free_all_custom_skaters(std::uint32_t count, std::uint32_t table) {
  if (table == 0) bridge.services.assert_failed(kAssertNoTable);
  if (spooler_pump(spooler::kTextureSpooler) == 0) return 0;
  if (table == 0) return 1;  // no table, no skaters to free
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t k = word_at(bridge.memory, table + 4 * i);
    if (k != 0) parts.free_palettes(k);
  }
  return 1;
}

void CreateObjKit::reset_spool() {
  bridge.thiscall(kSpoolReset, word_at(bridge.memory, kPlayerSpooler));
  spooler_clear(spooler::kTextureSpooler);
}

}  // namespace plankrun::runtime::createobj
