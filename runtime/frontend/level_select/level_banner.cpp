// The level select's player banner and level name: a banner shows a
// player's face and name over two short lines (the cut of
// Level_CopyNameWord), with a marker for the second player; the level name
// shows the level's name and its second text, sliding both out to the sides
// and back in when the level changes.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/level_select/level_select.h"
#include "runtime/frontend/level_select/level_select_layout.h"
#include "runtime/frontend/text/font_style.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace levelselect;

// LevelBanner, 556 bytes over the Window part.
constexpr std::uint32_t kBannerVtable = 0x518AB0;
constexpr std::uint32_t kBannerFace = 172, kBannerLine1 = 176, kBannerLine2 = 180;
constexpr std::uint32_t kBannerFont = 184;
// Each buffer has room for the longest line: nine characters, three dots and the end byte make 13
// of the 20 bytes.
constexpr std::uint32_t kBannerText1 = 516, kBannerText2 = 536;  // 20 bytes each
constexpr std::uint32_t kMarkerPicture = 0x52DF4C;
constexpr FontStyle kBannerStyle{2, 2, 0, 0, 128, 128, 128, 0xE00};

// LevelName, 528 bytes over the Window part.
constexpr std::uint32_t kNameVtable = 0x518AF0;
constexpr std::uint32_t kNameText = 172, kSecondText = 176;  // TextFlagElements
constexpr std::uint32_t kNameFont = 180;
constexpr std::uint32_t kGap = 512;
// The shown level is the one whose texts the widget holds now, and the asked one is the level it
// is changing to. They differ only while a change is under way.
constexpr std::uint32_t kShown = 516, kAsked = 520, kNameState = 524;
// A change runs through the values 2, 0, 1: out to the sides, one frame for the new texts, then
// shown. State 1 has no work in name_update and lasts until name_set_level is called again.
constexpr std::int32_t kSlidingOut = 2, kReadyToChange = 0, kShownState = 1;
constexpr std::int32_t kTextGap = 20;
constexpr std::int32_t kSecondTextOut = 522;
constexpr FontStyle kNameStyle{0, 3, 0, 0, 128, 128, 128, 4096};
constexpr std::uint32_t kTextFlagSize = 52;
constexpr std::uint32_t kTextFlagConstruct = 0x4A1ED0;  // TextFlagElement_Construct

constexpr std::uint32_t kFontName = 0x526ACC;

// Level_CopyNameWord: a line holds at most nine characters.
constexpr std::uint32_t kLineCharacters = 9;
constexpr std::uint64_t kSpacesLimit = 1u << 16;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// The name is stored in the level's record, so the field's address is already the text's address.
// level_text below instead reads a pointer from its field.
std::uint32_t LevelSelect::level_name(std::int32_t level) { return level_field(kLevelNames, level); }

std::uint32_t LevelSelect::level_text(std::int32_t level) {
  return word_at(screen.memory, level_field(kLevelTexts, level));
}

// ---- Level_CopyNameWord

std::uint32_t LevelSelect::copy_name_word(std::uint32_t destination, std::uint32_t source, std::uint32_t ellipsis) {
  // Returns how far it read, leading spaces included, so that the caller can go on from there for
  // the next line. "Big Jump" gives "Big" and 3. A second call from there skips the space, gives
  // "Jump" and returns 5.
  auto& memory = screen.memory;
  std::uint32_t skipped = 0;
  BoundedLoop spaces("Level_CopyNameWord", "the leading spaces", kSpacesLimit);
  while (byte_at(memory, source + skipped) == ' ') {
    spaces.step();
    ++skipped;
  }
  const std::uint32_t start = source + skipped;

  // Scan at most ten characters: the line ends before the last space among
  // them, else after a hyphen (kept), at the end of the text or after nine.
  std::int32_t last_space = -1;
  std::uint32_t counted = 0;
  for (std::uint32_t h = 0;; ++h) {
    const std::uint32_t c = byte_at(memory, start + h);
    if (c == ' ') last_space = static_cast<std::int32_t>(h);
    // The count takes in a hyphen, so "Half-Pipe" stops at 5 and gives "Half-". The tenth
    // character is looked at but not counted, so the count stays at nine or less.
    counted = h < kLineCharacters && c != 0 ? h + 1 : h;
    if (h >= kLineCharacters || c == '-' || c == 0) break;
  }
  // A space wins over the count even when the whole text would fit in the line. Looking at the
  // tenth character lets "Long Name Here" keep all nine characters of "Long Name", because the
  // space after them is found.
  const std::uint32_t length = last_space >= 0 ? static_cast<std::uint32_t>(last_space) : counted;

  // With the leading spaces gone, the length is 0 only at the end of the text. The line then
  // becomes one space, which is what the second line of a one-word name gets.
  std::string line = length == 0 ? std::string(" ") : std::string();
  for (std::uint32_t i = 0; i < length; ++i) line.push_back(static_cast<char>(byte_at(memory, start + i)));
  // Only the low byte of the argument counts. The dots show that text was left over: the second
  // line of "Big Jump Ramp" becomes "Jump...".
  if ((ellipsis & 0xFF) != 0 && byte_at(memory, start + length) != 0) line += "...";
  screen.write_string(destination, line);
  return skipped + length;
}

// ---- LevelBanner

std::uint32_t LevelSelect::banner_construct(std::uint32_t banner, std::uint32_t player, std::int32_t x,
                                            std::int32_t y, std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(banner, x, y, start_x, start_y);
  screen.font_construct(banner + kBannerFont);
  // The banner's own table goes in after the window part is built, and the font is constructed
  // before its fields are copied and styled.
  set_word_at(memory, banner, kBannerVtable);
  screen.menus->copy_font_fields(banner + kBannerFont, screen.find_font(kFontName));
  apply_font_style(memory, banner + kBannerFont, kBannerStyle);

  const std::uint32_t name = screen.scratch_line("");
  skaters->format_name(player, name);
  // The first line gets no dots, because the rest of the name goes on in the second. Only the
  // second line can be cut short.
  const std::uint32_t used = copy_name_word(banner + kBannerText1, name, 0);
  copy_name_word(banner + kBannerText2, name + used, 1);

  const std::uint32_t face = screen.operator_new(element::kSpriteSize);
  if (face != 0) windows.sprite_construct(face, skaters->face_bitmap(player), 0, -32, -1, -1, 0, 0);
  set_word_at(memory, banner + kBannerFace, face);
  // The two lines drop in from above.
  const std::uint32_t line1 = screen.operator_new(element::kTextSize);
  // The first line comes down from y -20 to 4, the second from -30 to 14. Both point at buffers
  // and a font inside the banner, so the banner must outlive them.
  if (line1 != 0) windows.text_construct(line1, banner + kBannerText1, banner + kBannerFont, -2, 4, -2, -20);
  set_word_at(memory, banner + kBannerLine1, line1);
  const std::uint32_t line2 = screen.operator_new(element::kTextSize);
  if (line2 != 0) windows.text_construct(line2, banner + kBannerText2, banner + kBannerFont, -2, 14, -2, -30);
  set_word_at(memory, banner + kBannerLine2, line2);

  if (player != 0) {
    const std::uint32_t marker = screen.operator_new(element::kSpriteSize);
    if (marker != 0) windows.sprite_construct(marker, kMarkerPicture, -76, -45, -1, -1, 0, 0);
    windows.window_add(banner, marker);
  }
  // The window receives the marker first, if there is one, then the face, the second line and the
  // first line.
  windows.window_add(banner, face);
  windows.window_add(banner, line2);
  windows.window_add(banner, line1);
  return banner;
}

// Bit 0 of the flags decides whether the memory is freed too. The address is returned in both
// cases, but after a free it no longer names a live banner.
std::uint32_t LevelSelect::banner_delete(std::uint32_t banner, std::uint32_t flags) {
  banner_destroy(banner);
  if ((flags & 1) != 0) screen.operator_delete(banner);
  return banner;
}

// Takes the parts down in the reverse of the order they were built: the font first, then the
// window part beneath it.
void LevelSelect::banner_destroy(std::uint32_t banner) {
  set_word_at(screen.memory, banner, kBannerVtable);
  screen.font_destroy(banner + kBannerFont);
  screen.windows->window_destroy(banner);
}

// ---- LevelName

std::uint32_t LevelSelect::name_construct(std::uint32_t widget, std::int32_t x, std::int32_t y,
                                          std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(widget, x, y, start_x, start_y);
  screen.font_construct(widget + kNameFont);
  set_word_at(memory, widget, kNameVtable);
  screen.menus->copy_font_fields(widget + kNameFont, screen.find_font(kFontName));
  apply_font_style(memory, widget + kNameFont, kNameStyle);
  set_word_at(memory, widget + kGap, word(kTextGap));

  const std::int32_t level = int_at(memory, kShownLevel);
  // The first slide-out measures the selected level's own name.
  set_word_at(memory, widget + kShown, word(level));
  const auto flag_text = [&](std::uint32_t text, std::uint32_t easing, std::int32_t text_x) {
    // Gives 0 when there is no memory, and the methods that later use the two text words test for
    // that.
    const std::uint32_t block = screen.operator_new(kTextFlagSize);
    if (block == 0) return std::uint32_t{0};
    return screen.engine_value(kTextFlagConstruct,
                               {block, text, widget + kNameFont, easing, word(text_x), 0, word(-1), word(-1)});
  };
  const std::uint32_t name = flag_text(level_name(level), 1, -262);
  set_word_at(memory, widget + kNameText, name);
  const std::uint32_t second = flag_text(level_text(level), 0, kSecondTextOut);
  set_word_at(memory, widget + kSecondText, second);
  windows.window_add(widget, name);
  windows.window_add(widget, second);
  // The widget starts in the sliding-out state with its own level asked for, so the first
  // appearance goes through the same steps in name_update as a later change.
  name_set_level(widget, level);
  return widget;
}

// Sets only the targets and the state. The old strings stay on the elements until name_update
// finds both texts out at the sides.
void LevelSelect::name_set_level(std::uint32_t widget, std::int32_t level) {
  auto& memory = screen.memory;
  set_word_at(memory, widget + kAsked, word(level));
  set_word_at(memory, widget + kNameState, word(kSlidingOut));
  const std::uint32_t font = widget + kNameFont;
  const std::int32_t old_width = screen.fonts->text_width(font, level_name(int_at(memory, widget + kShown)));
  const std::int32_t new_width = screen.fonts->text_width(font, level_name(level));
  // The children's targets count from the widget's own target x, so that is subtracted. With
  // widths 120 and 90 and a home of 200 the name goes to -330, which is -130 on screen and puts
  // its right end at -10. The second text goes to 322, which is 522 on screen. The longer width
  // counts because the same element carries the old name out and the new one in.
  const std::int32_t home_x = int_at(memory, widget + element::kTargetX);
  // Out beyond the left edge by 10 more than the longer name, and beyond x 522.
  const std::uint32_t name = word_at(memory, widget + kNameText);
  const std::uint32_t second = word_at(memory, widget + kSecondText);
  if (name != 0) {
    set_word_at(memory, name + element::kTargetX,
                word(wrap_sub(wrap_sub(-10, std::max(old_width, new_width)), home_x)));
  }
  if (second != 0) set_word_at(memory, second + element::kTargetX, word(wrap_sub(kSecondTextOut, home_x)));
}

std::uint32_t LevelSelect::name_delete(std::uint32_t widget, std::uint32_t flags) {
  name_destroy(widget);
  if ((flags & 1) != 0) screen.operator_delete(widget);
  return widget;
}

void LevelSelect::name_destroy(std::uint32_t widget) {
  set_word_at(screen.memory, widget, kNameVtable);
  screen.font_destroy(widget + kNameFont);
  screen.windows->window_destroy(widget);
}

void LevelSelect::name_update(std::uint32_t widget) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  const std::uint32_t name = word_at(memory, widget + kNameText);
  const std::uint32_t second = word_at(memory, widget + kSecondText);
  windows.window_update(widget);
  // The texts ease twice a frame.
  for (const std::uint32_t text : {name, second}) {
    // This update comes on top of window_update above. Without it the slides would take longer.
    if (text != 0) windows.virtual_call("element_update", element::kSlotUpdate, text);
  }
  const std::int32_t state = int_at(memory, widget + kNameState);
  if (state == kSlidingOut) {
    // Both texts must have arrived, so neither string is swapped while the other text is still on
    // its way out.
    const bool out = second != 0 && byte_at(memory, second + element::kArrived) != 0 && name != 0 &&
                     byte_at(memory, name + element::kArrived) != 0;
    // The change comes on the next frame.
    if (out) set_word_at(memory, widget + kNameState, word(kReadyToChange));
  } else if (state == kReadyToChange) {
    const std::int32_t level = int_at(memory, widget + kAsked);
    const std::int32_t width = screen.fonts->text_width(widget + kNameFont, level_name(level));
    // From here on the next name_set_level measures this level's name as the old one.
    set_word_at(memory, widget + kShown, word(level));
    if (name != 0) {
      set_word_at(memory, name + element::kTargetX, 0);
      windows.text_set_string(name, level_name(level));
    }
    if (second != 0) {
      // The name comes to rest at the widget's own x and the second text just behind it. A name
      // 120 wide and the gap of 20 put it at 140.
      set_word_at(memory, second + element::kTargetX, word(wrap_add(width, int_at(memory, widget + kGap))));
      windows.text_set_string(second, level_text(level));
    }
    set_word_at(memory, widget + kNameState, word(kShownState));
  }
}

// Writes the shown level's texts again in place, with no slide: the state and the name's target
// stay as they are.
void LevelSelect::name_refresh(std::uint32_t widget) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  const std::int32_t level = int_at(memory, widget + kShown);
  const std::uint32_t name = word_at(memory, widget + kNameText);
  const std::uint32_t second = word_at(memory, widget + kSecondText);
  if (name != 0) windows.text_set_string(name, level_name(level));
  if (second == 0) return;
  // The new string has to be set before the width is asked for, or the old text would be measured.
  windows.text_set_string(second, level_text(level));
  // The second text's own width here, where the change in the update uses the name's.
  windows.virtual_call("element_width", 3, second);
  // The virtual call's answer is picked up from the services under the call's name, so this read
  // must follow the call.
  const auto width = static_cast<std::int32_t>(screen.services.value("element_width", 0));
  set_word_at(memory, second + element::kTargetX, word(wrap_add(width, int_at(memory, widget + kGap))));
}

}  // namespace plankrun::runtime::frontend
