// Smoke trails: a ribbon of two-point links drawn with the smoke animation,
// tinted as a ramp from dim at the oldest link to the full colour at the
// newest. Once its owner releases it, every link fades by its step each
// frame and the trail dies on the first move after all of them are black.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/ribbon_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kSmokeTrailVtable = 0x518474;
constexpr std::uint32_t kSmokeAnimName = 0x524950;
constexpr std::int32_t kPointsPerLink = 2;
constexpr std::uint32_t kTrailScale = 400;
constexpr std::uint32_t kTrailFadeStep = 8;
constexpr char kNoLinksFault[] = "division fault in CSmokeTrail";

}  // namespace

// 0x406D00 CSmokeTrail_Construct
// The colour steps are the channels divided by the link count (truncated);
// the end link starts where adding L - 1 steps lands exactly on the colour
// given, each channel kept as a byte. A trail of no links stops the game.
std::uint32_t BitKit::smoke_trail_construct(std::uint32_t bit, std::uint32_t position, std::int32_t links,
                                            std::int32_t r, std::int32_t g, std::int32_t b) {
  auto& memory = bridge.memory;
  ribbon_construct(bit, position, links, kPointsPerLink, kSmokeAnimName, kSmokeAnimName, kTrailScale, 1);
  const std::int32_t count = views::int_at(memory, bit + ribbon::kLinkCount);
  if (count == 0) throw RetailFailure(kNoLinksFault);
  views::set_word_at(memory, bit + bit::kVtable, kSmokeTrailVtable);
  const std::int32_t colour[3] = {r, g, b};
  std::uint8_t step[3], current[3];
  for (std::uint32_t c = 0; c < 3; ++c) {
    const std::int32_t s = guarded_divide(colour[c], count, kNoLinksFault);
    step[c] = static_cast<std::uint8_t>(s);
    current[c] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(colour[c]) -
                                           static_cast<std::uint32_t>(s) * static_cast<std::uint32_t>(count - 1));
  }
  const std::uint32_t table = views::word_at(memory, bit + ribbon::kLinks);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t link = views::word_at(memory, table + 4 * static_cast<std::uint32_t>(i));
    if (link != 0) {
      set_tint(link, current[0], current[1], current[2]);
      set_trans_decay(link, kTrailFadeStep);
    }
    for (std::uint32_t c = 0; c < 3; ++c) current[c] = static_cast<std::uint8_t>(current[c] + step[c]);
  }
  return bit;
}

// 0x406DB0 CSmokeTrail_ScalarDelete
std::uint32_t BitKit::smoke_trail_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  smoke_trail_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x406DD0 CSmokeTrail_Destruct
void BitKit::smoke_trail_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, kSmokeTrailVtable);
  ribbon_destruct(bit);
}

// 0x406DE0 CSmokeTrail_Move
// Every link is faded, whatever the others answer; a link the heap never gave
// counts as black.
void BitKit::smoke_trail_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  if (views::word_at(memory, bit + ribbon::kFading) == 0) return;
  const std::int32_t count = views::int_at(memory, bit + ribbon::kLinkCount);
  if (count <= 0) {
    die(bit);
    return;
  }
  const std::uint32_t table = views::word_at(memory, bit + ribbon::kLinks);
  bool all_black = true;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t link = views::word_at(memory, table + 4 * static_cast<std::uint32_t>(i));
    if (link != 0 && fade(link, 0) != 1) all_black = false;
  }
  if (all_black) die(bit);
}

}  // namespace plankrun::runtime::bitkit
