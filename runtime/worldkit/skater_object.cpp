// The skater world object: an animated object extended to the gameplay
// skater record, with its HUD panel and dust record built in place, its own
// lighting record copy and, in one-player games, a ground light. Also the two
// board routines that hide and show the board's model parts, and the reset of
// the skater's orientation to the upside-down identity.

#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace skater_object;
namespace gs = guest::skater;

// The 32-bit words construction clears first, as runs (offset, count).
struct WordRun {
  std::uint32_t offset;
  std::uint32_t count;
};
// Skater_Construct zeroes these after the base object, panel and dust are built, so whatever those
// constructors left in the ranges is overwritten. A run of {0x2DA8, 3} covers bytes 0x2DA8 to
// 0x2DB3.
constexpr WordRun kClearedFirst[] = {{0x2DA8, 3}, {0x2DBC, 3}, {0x2E00, 9}, {0x2EA8, 6}, {0x2ECC, 3},
                                     {0x2EE0, 3}, {0x2F04, 3}, {0x30E8, 15}, {0x3150, 6}};
// These follow straight on from the last run above, which ends at 0x3167, and stop just short of
// the fade colour at 0x3174.
constexpr std::uint32_t kClearedHalves = 0x3168;  // six 16-bit words
// The 32-bit words construction clears after the presets, around the one
// word it sets to -1.
constexpr std::uint32_t kClearedLater[] = {0x2E90, 0x2E94, 0x2EC4, 0x2EC0, 0x30A4, 0x30B8, 0x30C0,
                                           0x2DD8, 0x2DDC, 0x2DE0, 0x2C68, 0x2DF0, 0x3070};
constexpr std::uint32_t kMinusOne2EC8 = 0x2EC8;
constexpr std::uint32_t kClearedLast[] = {0x3214, 0x2DB8, 0x2DB4, 0x3118, 0x311C, 0x3120,
                                          0x3124, 0x2E84, 0x3144, 0x3148, 0x2F2C};

constexpr std::uint32_t kCompetitionRunEnd = 3630;
constexpr std::uint32_t kShortRunEnd = 630;
constexpr std::uint32_t kRunEnd = 7230;
constexpr std::uint32_t kNormalScale = 0x1000;
// In Q12 this is 2900 / 4096, about 0.71 of normal size.
constexpr std::uint32_t kSmallScale = 0xB54;
constexpr std::uint32_t kNormalPlayback = 0x10000;
constexpr std::uint32_t kSpeedLimitValue = 0x2E9B6;
constexpr std::uint32_t kUp = 0xF000;  // -4096 as a 16-bit Q12 entry

// The run end time by game mode and level.
std::uint32_t run_end_time(const SkaterFields& globals) {
  const std::uint32_t mode = globals.u32(kGameMode);
  const std::uint32_t level = globals.u32(kLevelIndex);
  // Mode 1 gets the competition time only when the level's first table byte is non-zero; on
  // another level it falls through to kRunEnd, since no later test matches mode 1.
  if (mode == 1 && globals.u8(kLevelTable + kLevelRecordSize * level) != 0) return kCompetitionRunEnd;
  if (mode == 7) return kShortRunEnd;
  if (mode == 5 || mode == 8 || mode == 9) return globals.u32(kChosenTimeLimit);
  return kRunEnd;
}

// The three board part bits of the hidden-parts mask.
std::uint32_t board_mask(const SkaterFields& s) {
  std::uint32_t mask = 0;
  // Masking with 31 keeps the shift inside a 32-bit word whatever the record holds. Part indices
  // 3, 4 and 5 give 0x38, and a repeated index just sets the same bit again.
  for (std::uint32_t i = 0; i < 3; ++i) mask |= 1u << (s.u32(kBoardParts + 4 * i) & 31);
  return mask;
}

}  // namespace

// 0x46C720 Skater_Construct
std::uint32_t WorldKit::skater_construct(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  // The base object comes first, then the two members built in place; skater_destruct takes them
  // down in the opposite order.
  animated_construct(skater);
  thiscall(kPanelConstruct, skater + kPanel, {skater});
  thiscall(kModelListConstruct, skater + kDust);
  for (const WordRun& run : kClearedFirst) {
    for (std::uint32_t i = 0; i < run.count; ++i) s.set32(run.offset + 4 * i, 0u);
  }
  for (std::uint32_t i = 0; i < 6; ++i) s.set16(kClearedHalves + 2 * i, 0);
  // Stamped after the base constructor has run, so virtual calls made from here on dispatch
  // through the skater's own table.
  s.set32(record::kClassTable, kSkaterClass);
  // The second and third of these words are the two voice slots at 0x3090, so this also marks both
  // as holding no sound, which skater_destruct relies on when it decides what to stop.
  for (std::uint32_t i = 0; i < 4; ++i) s.set32(kPresetWords + 4 * i, 0xFFFFFFFFu);
  s.set16(gs::kGravityPercent, 100);
  s.set32(record::kSpeed, kNormalPlayback);
  s.set32(gs::kRunDeadline, run_end_time(globals));
  s.set8(kFlagsByte5, s.u8(kFlagsByte5) | 2);
  const std::uint32_t scale = globals.u32(kCheat4Stats) != 0 ? kSmallScale : kNormalScale;
  for (std::uint32_t i = 0; i < 3; ++i) s.set16(kScale + 2 * i, scale);
  s.set32(kSpeedLimit, kSpeedLimitValue);
  s.set32(gs::kClassWord, s.u32(gs::kClassWord) | 1);
  // This pass must follow the member constructors too, and it leaves 0x2EC8 out because that word
  // starts at -1 rather than zero.
  for (std::uint32_t offset : kClearedLater) s.set32(offset, 0u);
  s.set32(kMinusOne2EC8, 0xFFFFFFFFu);
  for (std::uint32_t offset : kClearedLast) s.set32(offset, 0u);
  // The starting ground normal is (0, -4096, 0), a unit vector in Q12 with negative y as up.
  s.set16(kGroundNormal, 0);
  s.set16(kGroundNormal + 2, kUp);
  s.set16(kGroundNormal + 4, 0);
  reset_orientation_rows(skater);
  object_list_push_head(skater, kSkaterList);

  // The count includes this skater, so 1 means it is the first one alive and takes the first pad
  // record, while a higher count takes the second. A count of 3 raises the assertion, as there are
  // just two pad records.
  const std::uint32_t count = globals.u32(kSkaterCount) + 1;
  globals.set32(kSkaterCount, count);
  if (count >= 3) bridge.services.assert_failed(kThirdSkaterText);
  s.set16(record::kState, s.u16(record::kState) & ~2u);
  s.set32(gs::kPadRecord, kPadRecords[count == 1 ? 0 : 1]);
  s.set8(kTripleBytes, 5);
  s.set8(kTripleBytes + 1, 1);
  s.set8(kTripleBytes + 2, 5);

  std::uint32_t lighting = kDefaultLighting;
  // Level records are 52 bytes apart, so level 2 reads from 0x53DB80 + 104. A custom park ignores
  // the level index and uses the default record.
  if (globals.u8(kCustomPark) == 0) lighting = kLevelLighting + kLightingRecordSize * globals.u32(kLevelIndex);
  // The source address is kept because skater_apply_shade_lighting reloads the copy from it before
  // scaling.
  s.set32(kLightingSource, lighting);
  // Thirteen words are 52 bytes, which fill the record exactly from 0x31AC up to the source word
  // at 0x31E0; a longer copy would overwrite that word.
  for (std::uint32_t i = 0; i < kLightingWords; ++i) s.set32(kLightingCopy + 4 * i, globals.u32(lighting + 4 * i));
  // The object is lit from its own copy, so shading one skater leaves the shared level record
  // unchanged.
  s.set32(kLightingRecord, skater + kLightingCopy);

  if (globals.u32(kPlayerCount) == 1 && globals.u32(kCheatWord) == 0) {
    s.set8(kGroundLight, 1);
    // The skater owns both light blocks, and skater_destruct frees them.
    const std::uint32_t direction = alloc(32, 0, 1, 0);
    s.set32(kGroundLightDirection, direction);
    const std::uint32_t colour = alloc(16, 0, 1, 0);
    s.set32(kGroundLightColour, colour);
    const SkaterFields d(memory, direction);
    d.set16(0, 0);
    d.set16(2, kUp);
    d.set16(4, 0);
    const SkaterFields c(memory, colour);
    // The ground light starts as mid grey, 0x80 in each of its three channels.
    for (std::uint32_t i = 0; i < 3; ++i) c.set8(i, 0x80);
  } else {
    want_sprite(skater);
    sprite_update(skater);
  }

  const std::uint32_t camera = globals.u32(kCameraList);
  if (camera != 0) SkaterFields(memory, camera).set32(kCameraWord504, 1u);
  return skater;
}

// 0x46CCA0 Skater_Destruct
void WorldKit::skater_destruct(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  const SkaterFields globals(bridge.memory, 0);
  // The class table is put back first so that virtual calls during teardown still reach the
  // skater's routines.
  s.set32(record::kClassTable, kSkaterClass);
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t slot = kVoiceSlots + 4 * i;
    // A slot of -1 holds no voice. Resetting a slot to -1 after stopping it keeps the same voice
    // from being stopped twice.
    if (s.u32(slot) == 0xFFFFFFFFu) continue;
    bridge.engine(kStopVoice, {s.u32(slot)});
    s.set32(slot, 0xFFFFFFFFu);
  }
  // A zero pointer means no block was made, as in games where the constructor took the sprite
  // branch.
  if (s.u32(kGroundLightDirection) != 0) mem_delete(s.u32(kGroundLightDirection));
  if (s.u32(kGroundLightColour) != 0) mem_delete(s.u32(kGroundLightColour));
  object_list_remove(skater, kSkaterList);
  // Lowering the count matters to the next construction, which uses it both for the limit check
  // and to choose a pad record.
  globals.set32(kSkaterCount, globals.u32(kSkaterCount) - 1);
  thiscall(kModelListDestruct, skater + kDust);
  skater_destroy_panel_members(skater + kPanel);
  animated_destruct(skater);
}

// 0x46CBE0 Skater_ScalarDelete
std::uint32_t WorldKit::skater_scalar_delete(std::uint32_t skater, std::uint32_t flags) {
  skater_destruct(skater);
  // Bit 0 of the flags asks for the memory to be released as well. The address is returned either
  // way, so a caller that set the bit must not read through it.
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {skater});
  return skater;
}

// 0x46CC00 Skater_DestroyPanelMembers
void WorldKit::skater_destroy_panel_members(std::uint32_t panel) {
  // Members go from the highest offset to the lowest, and the font list is already stored in that
  // order. The argument is the panel's address, not the skater's.
  thiscall(kFallingTextDestroy, panel + kPanelFallingLast);
  thiscall(kZoomTextDestroy, panel + kPanelZoom);
  thiscall(kFallingTextDestroy, panel + kPanelFallingFirst);
  for (std::uint32_t font : kPanelFonts) thiscall(kFontBaseDestruct, panel + font);
}

// 0x46C5F0 CBrolk__BoardOff
void WorldKit::board_off(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  // Setting bits makes a repeated call harmless and leaves other hidden parts hidden.
  s.set32(kHiddenParts, s.u32(kHiddenParts) | board_mask(s));
}

// 0x46C630 CBrolk__BoardOn
void WorldKit::board_on(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  // Only the three board bits are cleared, so parts hidden for another reason stay hidden.
  s.set32(kHiddenParts, s.u32(kHiddenParts) & ~board_mask(s));
}

// 0x46C670 Skater_ResetOrientationRows
void WorldKit::reset_orientation_rows(std::uint32_t skater) {
  const SkaterFields s(bridge.memory, skater);
  // Entries 0, 4 and 8 are the diagonal of the 3 x 3 matrix and become -4096; the other six become
  // 0.
  for (std::uint32_t k = 0; k < 9; ++k) s.set16(gs::kRotationMatrix + 2 * k, k % 4 == 0 ? kUp : 0);
  thiscall(kFruFromMatrix, skater);
  // Eight words are 32 bytes, so the copy takes the nine 16-bit entries plus the 14 bytes after
  // them. It must run after the matrix is written, or the previous matrix would keep the old
  // orientation.
  for (std::uint32_t i = 0; i < 8; ++i) s.set32(kPreviousMatrix + 4 * i, s.u32(gs::kRotationMatrix + 4 * i));
  s.set32(kTilt, 0u);
  // The offsets are 6 bytes apart, one row of three 16-bit entries, so they pick the same column
  // from each row.
  constexpr std::uint32_t kColumn1[3] = {0x2E5A, 0x2E60, 0x2E66};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t entry = s.i16(kColumn1[i]);
    // The entry was read as signed, so -4096 stays -4096 in the 32-bit vector; the vector at 0x80
    // takes the low 16 bits.
    s.set32(kUpVector + 4 * i, entry);
    s.set16(kUpVector80 + 2 * i, static_cast<std::uint32_t>(entry));
  }
}

}  // namespace plankrun::runtime::worldkit
