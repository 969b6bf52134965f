// The skater preview's frame: what its icons, loading text and model view
// show for the current character, the skater model rendered into its
// viewport with the face picture beside it, and the character's model,
// turn, animation and face put on the preview object.
#include <cstdint>
#include <initializer_list>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_half;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_half;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

// Shared by two checks in view_load_skater: no material to load a face bitmap from, and no face
// picture left after the fallback.
constexpr std::uint32_t kAssertNoFace = 0x55FE10;
// A mask, not a bit index: it selects bit 1 of the object flags, so flags of 5 become 7 when it is
// set and 7 goes back to 5 when it is cleared.
constexpr std::uint32_t kFlagBit = 2;

// The viewport of the large layout in the 512 x 240 space.
constexpr std::uint32_t kLargeLeft = 226, kLargeRight = 482, kLargeTop = 5, kLargeBottom = 215;

}  // namespace

// Works out every visibility from the current character afresh on each call, so nothing has to be
// undone when the selection changes. The window update comes last and therefore runs on the flags
// written here.
void PlayerSelect::view_update(std::uint32_t view) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return word_at(memory, view + offset); };
  const std::int32_t c = skaters->current_character();
  const bool custom = is_custom(c);
  const bool load_entry = int_at(memory, view + kViewSelection) == kLoadEntry;
  const bool usable = screen.engine_value(kSpoolUsable, {view + kViewSpool, static_cast<std::uint32_t>(c)}) != 0;

  set_hidden(field(kViewSpriteA), true);
  set_hidden(field(kViewSpriteB), true);
  // A custom character with a release still pending shows the loading text even if its model is
  // usable; view_draw holds that model back under the same condition. Otherwise the text shows
  // only for an available character whose model is not usable yet.
  if (field(kViewPendingRelease) != 0 && custom) {
    set_hidden(field(kViewLoadingText), false);
  } else {
    set_hidden(field(kViewLoadingText), usable || !available(c));
  }
  const std::uint32_t mark = field(kViewIcons);
  set_hidden(mark, !custom);
  // Depends on the mark's hidden flag as the line above left it, so the order matters: this icon
  // is the mark's counterpart and hides while the mark shows. With no mark element it is shown.
  set_hidden(field(kViewIcons + 4), mark != 0 && word_at(memory, mark + element::kHidden) == 0);

  // These zeros also serve a character that is neither custom nor in the table, which then gets
  // the icons for a = 0 and b = 0.
  std::int32_t a = 0, b = 0;
  if (custom) {
    const std::uint32_t record =
        kCustomRecords + kCustomRecordSize * static_cast<std::uint32_t>(skaters->custom_index(c));
    // Custom attributes are signed bytes while the table's are unsigned: 0xFF reads as -1 here and
    // as 255 below. Neither value matches an icon, so that group would stay hidden.
    a = static_cast<std::int8_t>(byte_at(memory, record + kCustomAttributeA));
    b = static_cast<std::int8_t>(byte_at(memory, record + kCustomAttributeB));
  } else if (c >= 0 && c < kCharacters) {
    a = static_cast<std::int32_t>(byte_at(memory, character_word(kAttributeA, c)));
    b = static_cast<std::int32_t>(byte_at(memory, character_word(kAttributeB, c)));
  }
  // One icon at most shows per group. With a = 2 and b = 1, the icons at +16 and +24 show and
  // those at +8, +12 and +20 hide.
  set_hidden(field(kViewIcons + 8), a != 1);
  set_hidden(field(kViewIcons + 12), a != 0);
  set_hidden(field(kViewIcons + 16), a != 2);
  set_hidden(field(kViewIcons + 20), b != 0);
  set_hidden(field(kViewIcons + 24), b != 1);
  // Must follow the choices above, because it overrides them: the load entry has no character
  // whose attributes could be shown.
  if (load_entry) {
    for (std::uint32_t i = 0; i <= kViewIconCount; ++i) set_hidden(field(kViewIcons + 4 * i), true);
  }
  set_hidden(field(kViewModelView), !load_entry);

  const std::uint32_t object = field(kViewObject);
  screen.engine(kAnimationHooks, {object});
  if (object != 0) {
    std::uint32_t flags = word_at(memory, object + kObjectFlags);
    const bool flagged =
        !custom && c >= 0 && c < kCharacters && byte_at(memory, character_word(kAttributeB, c)) == 0;
    // Rewritten in both directions on each update, since the same object is reused from one
    // character to the next. Custom characters always have the bit cleared.
    flags = flagged ? flags | kFlagBit : flags & ~kFlagBit;
    set_word_at(memory, object + kObjectFlags, flags);
  }
  screen.windows->window_update(view);
}

// Fills the viewport record first, because the render view is opened from it, then renders the
// model, draws the face and finally draws the window's own elements.
void PlayerSelect::view_draw(std::uint32_t view, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return word_at(memory, view + offset); };
  const bool large = field(kViewLarge) != 0;
  const std::uint32_t record = view + kViewRecord;
  std::uint32_t left = kLargeLeft, right = kLargeRight, top = kLargeTop, bottom = kLargeBottom;
  if (!large) {
    const std::uint32_t frame = field(kViewFrame);
    // A small view follows its frame element if it has one, on top of the caller's offset. The
    // large view's viewport ignores both, although its face picture still moves with the offset.
    const std::int32_t fx = frame != 0 ? wrap_add(screen.windows->element_x(frame), x_offset) : x_offset;
    const std::int32_t fy = frame != 0 ? wrap_add(screen.windows->element_y(frame), y_offset) : y_offset;
    left = (field(element::kCurrentX) + static_cast<std::uint32_t>(fx) + 6) & 0xFFFF;
    right = (left + 137) & 0xFFFF;
    top = (field(element::kCurrentY) + static_cast<std::uint32_t>(fy) + 15) & 0xFFFF;
    bottom = (top + 127) & 0xFFFF;
  }
  const std::uint32_t width = global_word(memory, kScreenWidth);
  const std::uint32_t height = global_word(memory, kScreenHeight);
  // Scales from the 512 x 240 space to screen pixels; the shift by 9 divides by 512. On a 640 x
  // 480 screen the large layout gives left 226 * 640 / 512 = 282, right 602, top 10 and bottom
  // 430, fractions dropped.
  set_half_at(memory, record + 4, (left * width) >> 9);
  set_half_at(memory, record + 0, (right * width) >> 9);
  set_half_at(memory, record + 6, (top * height) / 240);
  set_half_at(memory, record + 2, (bottom * height) / 240);

  const std::int32_t c = skaters->current_character();
  const bool load_entry = int_at(memory, view + kViewSelection) == kLoadEntry;
  const std::uint32_t object = field(kViewObject);
  // The load entry is exempt from the pending release test, as it renders no character model.
  if (screen.engine_value(kSpoolUsable, {view + kViewSpool, static_cast<std::uint32_t>(c)}) != 0 &&
      !(field(kViewPendingRelease) != 0 && is_custom(c) && !load_entry)) {
    const std::uint32_t buffer = global_word(memory, kDisplayBuffer);
    screen.engine(kBeginRenderView, {kView3d, record, word_at(memory, buffer + kOrderingTable)});
    // For the load entry the view is still opened and cleaned up, but no object goes into it.
    if (!load_entry) {
      screen.engine(kBuildTransform, {object});
      // These three halfwords are global render state, so they are saved and put back around this
      // single call; otherwise later drawing would inherit the preview's values.
      const std::uint32_t kept[3] = {global_half(memory, kRenderState), global_half(memory, kRenderState + 2),
                                     global_half(memory, kRenderState + 4)};
      set_global_half(memory, kRenderState, static_cast<std::uint32_t>(-32));
      set_global_half(memory, kRenderState + 2, 32);
      set_global_half(memory, kRenderState + 4, 64);
      screen.engine(kRenderObjects, {object});
      set_global_half(memory, kRenderState + 4, kept[2]);
      set_global_half(memory, kRenderState, kept[0]);
      set_global_half(memory, kRenderState + 2, kept[1]);
    }
    screen.engine(kRenderCleanup);
  }

  const std::uint32_t face = field(kViewFace);
  if (!load_entry && face != 0) {
    // The face sits at a fixed distance from the view's own position: 94 right and 94 down in the
    // large layout, 38 left and 32 down in the small one.
    const std::int32_t x = wrap_add(wrap_add(int_at(memory, view + element::kCurrentX), x_offset), large ? 94 : -38);
    const std::int32_t y = wrap_add(wrap_add(int_at(memory, view + element::kCurrentY), y_offset), large ? 94 : 32);
    screen.services.note("sprite_draw", {face, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 0}, {});
  }
  const bool pc = global_word(memory, kPcDrawing) != 0;
  const std::uint32_t full[5] = {0, 0, 512, global_word(memory, kDisplayHeight), 1};
  // The same full-width fill is issued once per frame, before the window when kPcDrawing is set
  // and after it when it is not.
  if (pc) screen.services.note("fill_rect", {full, full + 5}, {});
  screen.windows->window_draw(view, x_offset, y_offset);
  if (!pc) screen.services.note("fill_rect", {full, full + 5}, {});
}

// Puts the current character on the preview object, then chooses the face that view_draw will
// show. The preview object must already exist, since the model byte and the angle are written at
// offsets from it.
void PlayerSelect::view_load_skater(std::uint32_t view) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return word_at(memory, view + offset); };
  const std::int32_t c = skaters->current_character();
  const bool custom = is_custom(c);
  const bool load_entry = int_at(memory, view + kViewSelection) == kLoadEntry;
  const std::uint32_t spool = view + kViewSpool;
  const std::uint32_t object = field(kViewObject);
  // Custom characters install slot 0, as their object is built from a definition below and not
  // from the spool's part indices.
  screen.engine(kSpoolInstall, {spool, field(kViewModelRegion), custom ? 0u : static_cast<std::uint32_t>(c)});

  std::uint32_t custom_skater = 0;
  if (!load_entry) {
    if (custom) {
      const std::uint32_t index = static_cast<std::uint32_t>(skaters->custom_index(c));
      // The definition block holds one word per custom character after a leading word, so index 2
      // is read at offset 12.
      custom_skater = word_at(memory, field(kViewDefinition) + 4 + 4 * index);
      screen.engine(kBuildCustomObject, {custom_skater, object});
    } else {
      set_byte_at(memory, object + kObjectModel, field(kViewModelRegion) & 0xFF);
      screen.engine(kSpoolPartIndices, {spool, object, static_cast<std::uint32_t>(c)});
    }
  }
  // Only the table range is tested here, so the angle and animation are also set while the load
  // entry is selected.
  if (c >= 0 && c < kCharacters) {
    set_half_at(memory, object + kObjectAngle, half_at(memory, character_word(kTurnAngle, c)));
    screen.engine(kAnimationCycle, {object, word_at(memory, character_word(kAnimation, c)), 1});
  }

  if (!load_entry && screen.engine_value(kSpoolUsable, {spool, static_cast<std::uint32_t>(c)}) != 0) {
    // A custom character's material comes from its own definition, and a missing definition counts
    // as no material. Other characters have it worked out from the object, which is why the part
    // indices are set first.
    const std::uint32_t material =
        custom ? (custom_skater != 0 ? word_at(memory, custom_skater + 108) : 0)
               : screen.engine_value(kBusiestMaterial, {static_cast<std::uint32_t>(c), object});
    if (material != 0) {
      screen.engine(kLoadFaceBitmap, {material, static_cast<std::uint32_t>(c), current_player()});
    } else {
      screen.services.assert_failed(kAssertNoFace);
    }
  }
  // Drops the previous character's face before a new one is looked up.
  if (field(kViewFace) != 0) set_word_at(memory, view + kViewFace, 0);

  std::uint32_t face = 0;
  if (custom) {
    face = field(kViewCustomFace);
  } else if (c == 0 && skaters->current_costume() == 2) {
    face = field(kViewCostumeFace);
  } else {
    face = screen.engine_value(kSpoolPreview, {spool, static_cast<std::uint32_t>(c)});
  }
  // The fallback covers all three sources. A face of 0 makes view_draw skip the sprite.
  if (face == 0) face = field(kViewFallbackFace);
  if (face == 0) screen.services.assert_failed(kAssertNoFace);
  set_word_at(memory, view + kViewFace, face);
}

}  // namespace plankrun::runtime::frontend
