// The biography window: the current character's biography lines in a
// clipped box, scrolled a pixel a frame by the pad's up and down or a held
// mouse button over the strip, with a scroll thumb beside them.
#include <cstdint>
#include <functional>
#include <tuple>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

constexpr std::uint32_t kThumbImage = 0x5371E0, kFrameImage = 0x5371D4;
constexpr std::uint32_t kFontFile = 0x5371C8;
constexpr std::uint32_t kAssertTooManyLines = 0x526A50;

// A line's y is a running offset that starts at -67, plus 87, so the first line rests at 20, the
// same value as kRestY, and each further table entry sits 10 lower. Changing one of these
// constants shifts the rest position that the thumb and the scroll stops count on.
constexpr std::int32_t kLineX = 23, kFirstLineY = -67, kLineRise = 87, kLineStep = 10;
constexpr std::int32_t kThumbTop = 16, kThumbTravel = 49, kRestY = 20;
constexpr std::int32_t kLastLineStop = 73, kFirstLineStop = 19;
constexpr std::int32_t kBoxX = 23, kBoxY = 10, kBoxWidth = 165, kBoxHeight = 67;
constexpr std::int32_t kStripX = 67, kStripY = 138, kStripWidth = 16, kStripHeight = 150;
constexpr std::int32_t kDeadBandTop = 130, kDeadBandBottom = 136;
constexpr std::uint32_t kUpButtons = 0x1000, kDownButtons = 0x4000;
// The longest biography table walked: far past any record's lines, so only
// a table without its null pointer reaches it.
constexpr std::uint64_t kLineTableLimit = 4096;

std::uint32_t line_slot(std::uint32_t window, std::uint32_t i) { return window + kBioLines + 4 * i; }
std::uint32_t child(const flat_memory::RetailMemory& memory, std::uint32_t window, std::uint32_t i) {
  return word_at(memory, window + element::kChildren + 4 * i);
}

}  // namespace

std::uint32_t PlayerSelect::bio_construct(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                          std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(window, x, y, start_x, start_y);
  screen.font_construct(window + kBioFont);
  set_word_at(memory, window + element::kVtable, kBioVtable);
  // No character has index -1, so the first bio_update sees a change and builds the lines; the
  // constructor itself makes none.
  set_word_at(memory, window + kBioCharacter, 0xFFFFFFFF);
  // The thumb has to be added before the frame: bio_update and bio_mouse_hook take child 0 as the
  // thumb.
  for (const auto& [name, at_x, at_y] : {std::tuple{kThumbImage, 2, 16}, std::tuple{kFrameImage, 0, 0}}) {
    const std::uint32_t sprite = screen.operator_new(element::kSpriteSize);
    if (sprite != 0) windows.sprite_construct(sprite, name, at_x, at_y, -1, -1, 0, 0);
    windows.window_add(window, sprite);
  }
  set_word_at(memory, window + kBioRange, 0);
  set_word_at(memory, window + kBioCount, 0);
  // A non-zero slot counts as a line the window owns, so the slots must be cleared before
  // bio_update or bio_destroy looks at them.
  for (std::uint32_t i = 0; i < kBioLineSlots; ++i) set_word_at(memory, line_slot(window, i), 0);

  const std::uint32_t font = window + kBioFont;
  // The window sets up a font of its own from the found one, and every line is constructed with
  // this font's address. It must therefore stay in place as long as a line exists.
  screen.menus->copy_font_fields(font, screen.find_font(kFontFile));
  set_word_at(memory, font + kFontAlignX, 0);
  set_word_at(memory, font + kFontAlignY, 3);
  screen.fonts->set_rgb(font, 255, 255, 255);
  set_byte_at(memory, font + kFontByte33, 0);
  set_word_at(memory, font + kFontSpacing, 1);
  set_word_at(memory, font + kFont16, 0);
  set_word_at(memory, font + kFontScale, kHalfScale);
  screen.fonts->set_mapping(font, 2);
  return window;
}

std::uint32_t PlayerSelect::bio_delete(std::uint32_t window, std::uint32_t flags) {
  bio_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

// The lines are not children of the window but live in its slots, so they are deleted here, with 1
// asking that their blocks be freed too. The font goes after them because they were built on it,
// and the base window goes last.
void PlayerSelect::bio_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window + element::kVtable, kBioVtable);
  for (std::uint32_t i = 0; i < kBioLineSlots; ++i) {
    const std::uint32_t line = word_at(memory, line_slot(window, i));
    if (line != 0) element_call("virtual_delete", line, element::kSlotDelete, {1});
    set_word_at(memory, line_slot(window, i), 0);
  }
  screen.font_destroy(window + kBioFont);
  screen.windows->window_destroy(window);
}

void PlayerSelect::bio_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  if (word_at(memory, window + element::kHidden) != 0) return;
  const std::int32_t x = int_at(memory, window + element::kCurrentX);
  const std::int32_t y = int_at(memory, window + element::kCurrentY);
  // Only the lines are drawn inside the box, which cuts off those scrolled past its edges. The
  // thumb and frame are children and follow in window_draw, outside the clipping.
  clipped(wrap_add(x, kBoxX), wrap_add(y, kBoxY), kBoxWidth, kBoxHeight, [&] {
    const std::uint32_t count = static_cast<std::uint32_t>(int_at(memory, window + kBioCount));
    // A negative count turns into a huge unsigned one, so the slot limit is what bounds the loop
    // in that case.
    for (std::uint32_t i = 0; i < count && i < kBioLineSlots; ++i) {
      element_call("element_draw", word_at(memory, line_slot(window, i)), element::kSlotDraw,
                   {static_cast<std::uint32_t>(wrap_add(x, x_offset)), static_cast<std::uint32_t>(wrap_add(y, y_offset))});
    }
  });
  screen.windows->window_draw(window, x_offset, y_offset);
}

// Scrolling changes only target positions, and it comes first, so the thumb placed further down
// already follows this frame's move. A new character replaces all lines, which puts the text back
// at its rest position.
void PlayerSelect::bio_update(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t player = current_player();
  // The held state is read, not the press, which gives one pixel for each frame the button stays
  // down. Down moves the text up to show later lines, and it wins when both buttons are held.
  if (byte_at(memory, held_of(player, kButtonDown)) != 0) {
    bio_scroll_up(window);
  } else if (byte_at(memory, held_of(player, kButtonUp)) != 0) {
    bio_scroll_down(window);
  }

  const std::int32_t character = skaters->current_character();
  const std::uint32_t thumb = child(memory, window, 0);
  if (character != int_at(memory, window + kBioCharacter)) {
    for (std::uint32_t i = 0; i < kBioLineSlots; ++i) {
      const std::uint32_t line = word_at(memory, line_slot(window, i));
      if (line != 0) element_call("virtual_delete", line, element::kSlotDelete, {1});
      set_word_at(memory, line_slot(window, i), 0);
    }
    const std::uint32_t table = global_word(memory, character_word(kBiography, character));
    std::uint32_t count = 0;
    std::int32_t y = kFirstLineY;
    BoundedLoop walk("BioWindow_Update", "the biography line table", kLineTableLimit);
    // The table is a run of string pointers ended by a null one. A null table skips the loop,
    // leaving count 0 and y at -67, which hides the thumb.
    for (std::uint32_t entry = table; table != 0; entry += 4) {
      walk.step();
      const std::uint32_t text = word_at(memory, entry);
      if (text == 0) break;
      // An empty string makes no line but still takes its 10 pixels, so it shows as a gap while
      // the filled slots stay contiguous. A table of text, empty, text gives lines at 20 and 40
      // and a count of 2.
      if (byte_at(memory, text) != 0) {
        if (count >= kBioLineSlots) {
          // The record has room for 16 lines: a further line is reported and
          // left out, keeping its place in the spacing.
          screen.services.assert_failed(kAssertTooManyLines);
        } else {
          const std::uint32_t line = screen.operator_new(element::kTextSize);
          if (line != 0) screen.windows->text_construct(line, text, window + kBioFont, kLineX, y + kLineRise, -1, -1);
          set_word_at(memory, line_slot(window, count), line);
          ++count;
        }
      }
      y += kLineStep;
    }
    set_word_at(memory, window + kBioCount, count);
    set_word_at(memory, window + kBioRange, static_cast<std::uint32_t>(y));
    // The offset after the last entry tells whether the text overflows the box: six entries end at
    // -7 and hide the thumb, seven end at 3 and show it. This agrees with bio_scroll_up, which
    // refuses to move six lines because the last one starts at 70.
    set_hidden(thumb, y <= 0);
    set_word_at(memory, window + kBioCharacter, static_cast<std::uint32_t>(character));
  }

  // The thumb follows the first line; a biography without lines leaves it alone.
  const std::uint32_t first = word_at(memory, line_slot(window, 0));
  if (first != 0 && thumb != 0) {
    const std::int32_t range = int_at(memory, window + kBioRange);
    const std::int32_t moved = wrap_sub(kRestY, int_at(memory, first + element::kTargetY));
    // The range plus 5 is the full scroll distance when the last entry has text. Ten lines give a
    // range of 33 and a distance of 38, from 110 to 72 for the last line. Moved by 19, the thumb
    // steps 19 * 49 / 38 = 24 and sits at 40; moved by 38, it steps 49 and sits at 65. Multiplying
    // before dividing keeps the fraction until the end.
    const std::int32_t step = checked_divide(wrap_mul(moved, kThumbTravel), wrap_add(range, 5), "BioWindow_Update");
    set_word_at(memory, thumb + element::kTargetY, static_cast<std::uint32_t>(kThumbTop + step));
  }
  element_call("element_hook", window, element::kSlotHook);
  const std::uint32_t count = static_cast<std::uint32_t>(int_at(memory, window + kBioCount));
  for (std::uint32_t i = 0; i < count && i < kBioLineSlots; ++i) {
    element_call("element_update", word_at(memory, line_slot(window, i)), element::kSlotUpdate);
  }
  screen.windows->window_update(window);
}

void PlayerSelect::bio_scroll_up(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::int32_t count = int_at(memory, window + kBioCount);
  if (count <= 0 || count > static_cast<std::int32_t>(kBioLineSlots)) return;
  const std::uint32_t last = word_at(memory, line_slot(window, static_cast<std::uint32_t>(count - 1)));
  // The last line may still move from 73 to 72, then the scroll stops. Seven lines start with the
  // last at 80 and so can move 8 pixels. A change to this stop must be matched by the 5 added to
  // the range for the thumb.
  if (last != 0 && int_at(memory, last + element::kTargetY) < kLastLineStop) return;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
    const std::uint32_t line = word_at(memory, line_slot(window, i));
    if (line != 0) set_word_at(memory, line + element::kTargetY, int_at(memory, line + element::kTargetY) - 1);
  }
}

void PlayerSelect::bio_scroll_down(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::int32_t count = int_at(memory, window + kBioCount);
  if (count <= 0 || count > static_cast<std::int32_t>(kBioLineSlots)) return;
  const std::uint32_t first = word_at(memory, line_slot(window, 0));
  // The first line may still move from 19 to 20 and then stops, so the text never scrolls below
  // the rest position it was built at.
  if (first != 0 && int_at(memory, first + element::kTargetY) > kFirstLineStop) return;
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i) {
    const std::uint32_t line = word_at(memory, line_slot(window, i));
    if (line != 0) set_word_at(memory, line + element::kTargetY, int_at(memory, line + element::kTargetY) + 1);
  }
}

// The mouse does not move the lines itself: it posts up or down buttons, depending on which side
// of the thumb the pointer is. The hover flag is set as soon as the pointer is over the strip,
// with or without a button held.
void PlayerSelect::bio_mouse_hook(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t thumb = child(memory, window, 0);
  if (thumb == 0) return;
  const std::int32_t top = int_at(memory, thumb + element::kTargetY);
  if (screen.engine_value(kMouseHitRect, {kStripX, kStripY, kStripWidth, kStripHeight}) == 0) return;
  set_global_byte(memory, kMouseHover, 1);
  if (global_word(memory, kMouseButton) == 0) return;
  const std::int32_t mouse_y = core::views::global_int(memory, kMouseY);
  // The band from 130 to 136 below the thumb's target posts nothing, so a thumb that has caught up
  // with the pointer comes to rest. With the thumb at 16, a mouse y of 145 posts up, 146 to 152
  // nothing and 153 down.
  if (mouse_y < wrap_add(top, kDeadBandTop)) {
    screen.engine(kSetPendingButtons, {kUpButtons});
  } else if (mouse_y > wrap_add(top, kDeadBandBottom)) {
    screen.engine(kSetPendingButtons, {kDownButtons});
  }
}

// ---- Clipped drawing shared by the screen's widgets.

void PlayerSelect::fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             std::uint32_t flag) {
  screen.services.note("fill_rect",
                       {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(width),
                        static_cast<std::uint32_t>(height), flag},
                       {});
}

void PlayerSelect::clipped(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const std::function<void()>& contents) {
  // Read once before the contents run, so the opening and the closing request use the same height.
  const std::int32_t screen_height = core::views::global_int(screen.memory, kDisplayHeight);
  const bool pc = global_word(screen.memory, kPcDrawing) != 0;
  if (pc) {
    fill_rect(x, y, width, height, 0);
  } else {
    // Here the two requests trade places, the full screen before the contents and the box after
    // them. That confines the contents only where later requests take effect first, so the two
    // branches must stay mirror images.
    fill_rect(0, 0, 512, screen_height, 0);
  }
  contents();
  if (pc) {
    fill_rect(0, 0, 512, screen_height, 0);
  } else {
    fill_rect(x, y, width, height, 0);
  }
}

}  // namespace plankrun::runtime::frontend
