// The appearance page's hold on the 3-D preview: the camera and view area
// placed for the highlighted row, and the refresh that re-derives which rows
// are enabled and pushes the colour rows' swatches into the custom skater's
// palettes, with the two queries on the current texture sets.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/create_palette.h"
#include "runtime/frontend/create_skater/appearance_page_layout.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/skater_windows.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;
using namespace appearance;

// Places the preview's camera and view area for the highlighted row, and keeps the rows and the
// skater's palettes in step with the page's texture words. The refresh walks the items, sets the
// enabled bytes from queries on the current texture sets, and passes each usable colour row's
// swatch through a scratch area to the palette and back to the row. Row drawing later reads those
// enabled bytes, so the refresh must follow a texture change. The camera part depends only on the
// hidden word, the highlighted row and the screen size.
constexpr std::uint32_t kAssertNoCamera = 0x527ABC, kAssertNoView = 0x527AB0, kAssertNoSet = 0x526638,
                        kAssertBadKind = 0x527AEC;
constexpr std::uint32_t kScreenWidth = 0x29DA394, kScreenHeight = 0x29DA398;
// Guest memory for results that helpers return through addresses. The first three words hold one
// colour, and each call that writes them replaces the last one.
constexpr std::uint32_t kScratch = 0x7FF00000, kScratchSize = 256;

// The camera record's fields the page sets, and the view record's.
constexpr std::uint32_t kCameraWords[] = {4, 8, 12}, kCameraHalves[] = {44, 46, 48};
constexpr std::uint32_t kCameraX = 8, kCameraZ = 12;
constexpr std::uint32_t kViewWidth = 0, kViewHeight = 2, kViewX = 4, kViewY = 6, kViewProjection = 12;

struct Placement {
  std::int32_t x, z;
};
// The camera for the highlighted row; any other row (the variant row, the
// closing item) and a hidden page see the whole figure.
constexpr Placement kWholeFigure{-65, -288};
// Rows that share a case share a camera position.
Placement placement_of(std::int32_t id) {
  switch (id) {
    case kRowGroup1: case kRowColourB: case kRowColourC: case kRowGroup1Root: return {-115, -168};
    case kRowGroup5: case kRowGroup6: return {-15, -192};
    case kRowColourA: case kRowGroup0: return {-120, -168};
    case kRowColourD: case kRowGroup4: return {-30, -192};
    default: return kWholeFigure;
  }
}

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Writes both records from scratch on each call, so nothing is carried over from the row
// highlighted before.
void SkaterWindows::appearance_camera(std::uint32_t page, std::uint32_t camera, std::uint32_t view) {
  auto& memory = screen.memory;
  if (camera == 0) screen.services.assert_failed(kAssertNoCamera);
  if (view == 0) screen.services.assert_failed(kAssertNoView);
  // Decides the view area, while `place` decides the camera. Both fall back to the whole figure
  // for a hidden page, for the variant row (11) and for the closing item or a missing list (-1).
  bool whole = word_at(memory, page + kHidden) != 0;
  Placement place = kWholeFigure;
  if (!whole) {
    const std::uint32_t list = word_at(memory, page + kList);
    const std::int32_t id = list != 0 ? static_cast<std::int32_t>(screen.menus->list_highlighted_id(list)) : -1;
    place = placement_of(id);
    whole = id < kRowGroup1 || id > kRowGroup4;
  }
  // A missing record is reported and left unwritten.
  if (camera != 0) {
    // All six fields are cleared, then two are set, so word 4 and the three halfwords stay 0.
    for (const std::uint32_t half : kCameraHalves) set_half_at(memory, camera + half, 0);
    for (const std::uint32_t field : kCameraWords) set_word_at(memory, camera + field, 0);
    set_word_at(memory, camera + kCameraX, word(place.x));
    set_word_at(memory, camera + kCameraZ, word(place.z));
  }
  if (view == 0) return;
  set_half_at(memory, view + kViewX, 256);
  set_half_at(memory, view + kViewY, 40);
  set_half_at(memory, view + kViewWidth, 512);
  set_half_at(memory, view + kViewHeight, 202);
  set_half_at(memory, view + kViewProjection, 1706);
  // The whole figure takes the full height, 0 to 240, instead of the 202 units from 40 used for a
  // single part.
  if (whole) {
    set_half_at(memory, view + kViewY, 0);
    set_half_at(memory, view + kViewHeight, 240);
  }
  // Widths are in a 512-wide screen's units, heights in a 240-high one's.
  const std::uint32_t width = word_at(memory, kScreenWidth), height = word_at(memory, kScreenHeight);
  // Shifting by 9 divides by 512: on a 640-wide screen 256 becomes 320 and 512 becomes 640. The
  // loop scales the stored values in place, so the unscaled ones must have been written just
  // before.
  for (const std::uint32_t field : {kViewX, kViewWidth}) {
    set_half_at(memory, view + field, (half_at(memory, view + field) * width) >> 9);
  }
  // On a 480-high screen 40 becomes 80 and 202 becomes 404.
  for (const std::uint32_t field : {kViewY, kViewHeight}) {
    set_half_at(memory, view + field, half_at(memory, view + field) * height / 240);
  }
}

// The scratch region must already exist; appearance_refresh makes sure of it before calling this.
void SkaterWindows::apply_row_colour(std::uint32_t skater, std::uint32_t row, std::uint32_t part, std::uint32_t frame) {
  auto& memory = screen.memory;
  const auto scratch = [&](std::uint32_t i) { return int_at(memory, kScratch + 4 * i); };
  helpers->colour_text_colour(row, kScratch, kScratch + 4, kScratch + 8);
  // The row's colour goes in as the shift, then average_hsv reuses the same three words for the
  // part's result, and that is what the row is given as its custom colour. Swapping these calls
  // would hand the row an outdated average.
  palette->set_shift(skater, part, scratch(0), scratch(1), scratch(2), frame);
  palette->average_hsv(skater, part, kScratch, kScratch + 4, kScratch + 8, frame);
  helpers->colour_text_set_custom(row, scratch(0), scratch(1), scratch(2));
}

// Recomputes everything from the page's current words, so it can be called again at any time after
// a change. Without a custom skater the enabled bytes are still set and only the palette work is
// left out.
void SkaterWindows::appearance_refresh(std::uint32_t page) {
  auto& memory = screen.memory;
  memory.ensure_region(kScratch, kScratchSize, kScratchSize);
  const std::uint32_t table = word_at(memory, kTextureSetTable);
  const std::uint32_t skater = word_at(memory, page + kSkater);
  const std::uint32_t record = current_record();
  const auto texture = [&](std::uint32_t field) { return int_at(memory, page + field); };
  // The palette work of a row; nothing without a custom skater.
  const auto colour = [&](std::uint32_t row, std::uint32_t part, std::uint32_t frame) {
    if (skater != 0) apply_row_colour(skater, row, part, frame);
  };
  const auto animate = [&](std::uint32_t part, std::uint32_t frame) {
    if (skater != 0) palette->update_animation(skater, part, frame);
  };
  for (std::uint32_t k = 0; k < kItemSlots; ++k) {
    const std::uint32_t item = word_at(memory, item_slot(page, k));
    if (item == 0) continue;
    const std::uint32_t enabled = item + kItemEnabled;
    switch (int_at(memory, item + kItemId)) {
      case kRowGroup1:
        // The row is enabled only if one step among the root's children leads to a different
        // number, meaning there is something else to choose.
        set_byte_at(memory, enabled,
                    texture_sets->step(table, texture(kGroup1Root), texture(kGroup1), 1) != texture(kGroup1) ? 1 : 0);
        break;
      case kRowGroup5:
        // Kind 7 looks at the group 4 set, so the group 5 row depends on what is chosen in group
        // 4.
        set_byte_at(memory, enabled, appearance_part_visible(page, 7));
        break;
      case kRowColourA:
        set_byte_at(memory, enabled, appearance_part_visible(page, 1));
        // Reads back the byte just written: a disabled row leaves the palette's shift alone, but
        // the animation update still runs.
        if (byte_at(memory, enabled) != 0) colour(item, 1, 0);
        animate(1, 0);
        break;
      case kRowColourB: {
        // The flag is inverted: an entry whose variant character is '1' gives flag 1 and disables
        // the row, while '0' or a missing entry gives 0 and enables it.
        set_byte_at(memory, enabled, 1 - appearance_texture_flag(page, 2));
        const std::uint32_t set = texture_sets->find_by_id(table, texture(kGroup1));
        if (set == 0) screen.services.assert_failed(kAssertNoSet);
        const std::uint32_t entry = set != 0 ? word_at(memory, set + kSetFirstEntry) : 0;
        // The palette frame comes from the group 1 set's first entry; a missing or bad entry means
        // frame 0.
        const std::uint32_t frame = entry != 0 && entry != kBadEntry ? byte_at(memory, entry + kEntryFrame) : 0;
        if (byte_at(memory, enabled) != 0) {
          // The record otherwise receives the page's words when the page is destroyed. Here its
          // word 1 is brought up to date before the palette calls.
          set_word_at(memory, record + custom::kTextures + 4, word(texture(kGroup1Root)));
          colour(item, 2, frame);
        }
        animate(2, frame);
        animate(3, 0);
        break;
      }
      case kRowColourC:
        // Kind 3 tests the second entry of the same group 1 set, so rows B and C can be enabled
        // independently.
        set_byte_at(memory, enabled, 1 - appearance_texture_flag(page, 3));
        if (byte_at(memory, enabled) != 0) {
          set_word_at(memory, record + custom::kTextures + 4, word(texture(kGroup1Root)));
          colour(item, 3, 0);
        }
        animate(3, 0);
        break;
      case kRowColourD:
        // Word 4 of the record is the group 4 texture. This row's enabled byte is not touched, and
        // its colour is applied on each refresh.
        set_word_at(memory, record + custom::kTextures + 16, word(texture(kGroup4)));
        colour(item, 6, 0);
        animate(6, 0);
        break;
      default:
        break;
    }
  }
}

// Maps a kind to a texture word (7 to group 4, 4 to group 1, 1 to group 0) and tests the part flag
// of its set. Any other kind counts as visible without a lookup.
std::uint32_t SkaterWindows::appearance_part_visible(std::uint32_t page, std::uint32_t kind) {
  auto& memory = screen.memory;
  std::uint32_t field = 0;
  if (kind == 7) field = kGroup4;
  else if (kind == 4) field = kGroup1;
  else if (kind == 1) field = kGroup0;
  else return 1;
  const std::uint32_t set =
      texture_sets->find_by_id(word_at(memory, kTextureSetTable), int_at(memory, page + field));
  // A texture word without a set shows no part.
  return set != 0 && byte_at(memory, set + kSetPartFlag) != 0 ? 1 : 0;
}

// Returns 1 when the first (kind 2) or second (kind 3) entry of the group 1 set has a variant
// character other than '0'. Other kinds are reported and give 0.
std::uint32_t SkaterWindows::appearance_texture_flag(std::uint32_t page, std::uint32_t kind) {
  auto& memory = screen.memory;
  if (kind != 2 && kind != 3) {
    screen.services.assert_failed(kAssertBadKind);
    return 0;
  }
  const std::uint32_t set = texture_sets->find_by_id(word_at(memory, kTextureSetTable), int_at(memory, page + kGroup1));
  const std::uint32_t entry = set != 0 ? word_at(memory, set + (kind == 2 ? kSetFirstEntry : kSetSecondEntry)) : 0;
  // A missing set or entry has no variants.
  if (entry == 0 || entry == kBadEntry) return 0;
  return byte_at(memory, entry + kEntryVariant) != '0' ? 1 : 0;
}

}  // namespace plankrun::runtime::frontend
