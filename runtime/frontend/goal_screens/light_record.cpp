// The trigger light record: an invisible effect bit made for a light node of
// a level. While the first skater is within the light's range it keeps a
// wobbly glow alive at the light and turns the glow's fringe with the
// skater's distance; at or beyond the range the glow is deleted.
#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/goal_screens/goal_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kNonRenderedConstruct = 0x404020;  // CNonRenderedBit_Construct
constexpr std::uint32_t kNonRenderedDestruct = 0x404060;   // CNonRenderedBit_Destruct
constexpr std::uint32_t kBitNew = 0x403D30, kBitDelete = 0x403DC0;
constexpr std::uint32_t kWobblyConstruct = 0x405D60;  // CWobblyGlow_Construct

constexpr std::uint32_t kVtable = 0x518B70;
constexpr std::uint32_t kNode = 14, kPosition = 16, kKind = 59, kRadius = 60, kSecond = 64, kColours = 68;
constexpr std::uint32_t kActive = 74, kWobble = 76, kRange = 80, kGlow = 84;
constexpr std::uint32_t kGlowSize = 164, kGlowShown = 58, kGlowFringeAngle = 84;

constexpr std::uint32_t kFirstSkater = 0x56A960;
constexpr std::uint32_t kSkaterX = 8, kSkaterZ = 16;
constexpr std::uint32_t kEffectsBusy = 0x5244CC;

// The octagonal estimate of the ground distance in whole units.
std::int32_t ground_distance(std::int32_t dx, std::int32_t dz) {
  // The longer side plus half the shorter avoids a square root and overestimates off the axes: 300
  // and 400 give 400 + 150 = 550 where the true distance is 500. The range therefore reaches less
  // far on a diagonal than along an axis.
  const std::uint32_t ax = static_cast<std::uint32_t>(dx < 0 ? -dx : dx);
  const std::uint32_t az = static_cast<std::uint32_t>(dz < 0 ? -dz : dz);
  return static_cast<std::int32_t>(ax < az ? az + (ax >> 1) : ax + (az >> 1));
}

}  // namespace

// The position is copied into the record, so later changes to the caller's words have no effect.
// The glow itself is left to light_record_update.
std::uint32_t GoalScreens::light_record_construct(std::uint32_t record, std::uint32_t position, std::uint32_t node,
                                                  std::uint32_t range, std::uint32_t radius, std::uint32_t second,
                                                  std::uint32_t wobble, std::uint32_t c0, std::uint32_t c1,
                                                  std::uint32_t c2, std::uint32_t c3, std::uint32_t c4,
                                                  std::uint32_t c5) {
  auto& memory = screen.memory;
  screen.engine(kNonRenderedConstruct, {record});
  set_word_at(memory, record, kVtable);
  set_half_at(memory, record + kNode, node);
  for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, record + kPosition + 4 * i, word_at(memory, position + 4 * i));
  set_byte_at(memory, record + kKind, 2);
  set_word_at(memory, record + kRadius, radius);
  set_word_at(memory, record + kSecond, second);
  const std::uint32_t colours[] = {c0, c1, c2, c3, c4, c5};
  for (std::uint32_t i = 0; i < 6; ++i) set_byte_at(memory, record + kColours + i, colours[i]);
  set_byte_at(memory, record + kActive, 1);
  set_word_at(memory, record + kWobble, wobble);
  set_word_at(memory, record + kRange, range);
  return record;
}

// Zeroing the field after the delete makes this harmless to repeat: the update calls it again and
// again while the record is inactive or out of range, and the destroy calls it once more.
void GoalScreens::light_record_release(std::uint32_t record) {
  const std::uint32_t glow = word_at(screen.memory, record + kGlow);
  if (glow == 0) return;
  screen.menus->vcall_item("virtual_delete", glow, 0, {1});
  set_word_at(screen.memory, record + kGlow, 0);
}

// Reads the first skater's position as soon as the record is active, so kFirstSkater must hold a
// skater by then.
void GoalScreens::light_record_update(std::uint32_t record) {
  auto& memory = screen.memory;
  if (byte_at(memory, record + kActive) == 0) {
    light_record_release(record);
    return;
  }
  const std::uint32_t skater = word_at(memory, kFirstSkater);
  // The differences are taken unsigned so that overflow wraps, then made signed before the shift
  // by 12, which drops the fraction and keeps the sign: -8192 becomes -2. The middle coordinate is
  // left out.
  const std::uint32_t ddx = word_at(memory, record + kPosition) - word_at(memory, skater + kSkaterX);
  const std::uint32_t ddz = word_at(memory, record + kPosition + 8) - word_at(memory, skater + kSkaterZ);
  const std::int32_t d = ground_distance(static_cast<std::int32_t>(ddx) >> 12, static_cast<std::int32_t>(ddz) >> 12);
  if (d >= int_at(memory, record + kRange)) {
    light_record_release(record);
    return;
  }
  std::uint32_t glow = word_at(memory, record + kGlow);
  if (glow == 0) {
    // Held at 0 while the glow is made and set to 1 before the early return below, so a failed
    // attempt does not leave it at 0.
    set_global_word(memory, kEffectsBusy, 0);
    const std::uint32_t bit = screen.engine_value(kBitNew, {kGlowSize});
    if (bit != 0) {
      // The glow is given the address of the record's own position, the other settings by value,
      // and the six colour bytes as one word each in their stored order.
      std::vector<std::uint32_t> words = {bit, record + kPosition, word_at(memory, record + kRadius),
                                          word_at(memory, record + kSecond), word_at(memory, record + kWobble)};
      for (std::uint32_t i = 0; i < 6; ++i) words.push_back(byte_at(memory, record + kColours + i));
      glow = screen.engine_value(kWobblyConstruct, words);
    }
    set_word_at(memory, record + kGlow, glow);
    set_global_word(memory, kEffectsBusy, 1);
    // A glow that could not be made is tried again next frame.
    if (glow == 0) return;
    set_byte_at(memory, glow + kGlowShown, 1);
  }
  // The angle is 10/16 of the distance, rounded down: 100 units give 1000 >> 4 = 62. A glow made
  // in this same call gets its angle here too.
  set_half_at(memory, glow + kGlowFringeAngle, static_cast<std::uint32_t>(d * 10) >> 4);
}

// The glow goes first, while the record that points to it is still whole; the effect part goes
// last.
void GoalScreens::light_record_destroy(std::uint32_t record) {
  set_word_at(screen.memory, record, kVtable);
  light_record_release(record);
  screen.engine(kNonRenderedDestruct, {record});
}

std::uint32_t GoalScreens::light_record_delete(std::uint32_t record, std::uint32_t flags) {
  light_record_destroy(record);
  // Freed with kBitDelete, not operator_delete as the windows are, so the record's block has to
  // come from the matching kBitNew.
  if ((flags & 1) != 0) screen.engine(kBitDelete, {record});
  return record;
}

}  // namespace plankrun::runtime::frontend
