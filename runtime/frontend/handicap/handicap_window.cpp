// The handicap window and its two player panels: the background, title and
// prompts around one panel per player, each with its label, name, face, a
// ten-dot gauge of the handicap and two lines of handicap text, greyed with
// two blinking lines once the player has confirmed.
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/framework/retail_image.h"
#include "runtime/frontend/handicap/handicap_screen.h"
#include "runtime/frontend/text/font_style.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

// HandicapWindow, 848 bytes over the Window part.
constexpr std::uint32_t kWindowVtable = 0x518A28;
constexpr std::uint32_t kWindowBackground = 172;
constexpr std::uint32_t kWindowFontA = 176;  // the title font
// A font object takes 332 bytes: 176 + 332 = 508, and 508 + 332 = 840, where the panel words
// begin. The two panel words then end the block at 848, which is kWindowSize.
constexpr std::uint32_t kWindowFontB = 508;  // the prompt font
constexpr std::uint32_t kWindowPanels[2] = {840, 844};

// HandicapPlayer, 868 bytes over the Window part.
constexpr std::uint32_t kPanelVtable = 0x518A08;
constexpr std::uint32_t kPanelSize = 868;
constexpr std::uint32_t kPanelFontA = 172;  // the label and name font
// The same 332-byte font objects as in the window: 172 + 332 = 504 and 504 + 332 = 836, the dot's
// offset. Moving one field means moving those behind it.
constexpr std::uint32_t kPanelFontB = 504;  // the handicap text font
constexpr std::uint32_t kPanelDot = 836;
constexpr std::uint32_t kPanelGreyDot = 840;
constexpr std::uint32_t kPanelGauge = 844;
constexpr std::uint32_t kPanelGreyGauge = 848;
constexpr std::uint32_t kPanelFace = 852;      // the face element, a child
constexpr std::uint32_t kPanelGreyFace = 856;  // the greyed face image
constexpr std::uint32_t kPanelReady = 860;     // byte
constexpr std::uint32_t kPanelPlayer = 864;

constexpr std::uint32_t kGaugeSize = 24;
// One dot per step from kLowest to kHighest, so panel_update can shift the handicap by 5 and use
// it directly as a dot count from 0 to 10.
constexpr std::int32_t kGaugeDots = 10;

// Names and text words of the retail data.
constexpr std::uint32_t kTitleFontName = 0x526ACC, kTextFontName = 0x52544C;
constexpr std::uint32_t kBackgroundName = 0x525464;
constexpr std::uint32_t kDotName = 0x52D84C;
constexpr std::uint32_t kTitleText = 0x52E334;
constexpr std::uint32_t kLabelTexts[2] = {0x52E488, 0x52E48C};
// text is the address of a word that holds the string's address, so it is read through word_at
// before use; key is passed on as it stands.
struct Prompt {
  std::uint32_t key, text;
  std::int32_t x;
};
constexpr Prompt kPrompts[3] = {{0x52D878, 0x52E3FC, 110}, {0x52D868, 0x52E3F4, 226}, {0x52D858, 0x52E3F8, 335}};
constexpr std::int32_t kPromptY = 220;
constexpr std::uint32_t kEvenLine1 = 0x52E338, kStrongLine2 = 0x52E33C, kWeakLine2 = 0x52E340;
constexpr std::uint32_t kStrongFormat = 0x52E344, kWeakFormat = 0x52E348;
constexpr std::uint32_t kReadyLines[2] = {0x52E34C, 0x52E350};

constexpr FontStyle kWindowTitleStyle{1, 3, 0, {}, 145, 18, 15, 0x800};
constexpr FontStyle kWindowPromptStyle{0, 3, 0, {}, 128, 128, 128, 0x800};
constexpr FontStyle kPanelStyle{1, 3, 0, {}, 128, 128, 128, 0x800};

// Guest words.
constexpr std::uint32_t kHandicaps = 0x56A2F0;  // a signed word per player
constexpr std::uint32_t kPads = 0x56AFF8;       // 364 bytes per pad
constexpr std::uint32_t kPadSize = 364;
// A button has 16 bytes in the pad block and its trigger is byte 1 of them, so kAccept is 49,
// kLeft 129 and kRight 145.
constexpr std::uint32_t kBack = 0 * 16 + 1, kAccept = 3 * 16 + 1, kLeft = 8 * 16 + 1, kRight = 9 * 16 + 1;
// This word lies inside the second pad's own block, 332 bytes after its start at 0x56B164.
constexpr std::uint32_t kSecondPadPresent = 0x56B2B0;
constexpr std::uint32_t kFrameCounter = 0x56E320;

// Retail routines.
constexpr std::uint32_t kTextureValue = 0x457810;  // Image_TextureValue
constexpr std::uint32_t kLimitRange = 0x4CA8D0;    // Utils_LimitRange
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0; // D3DSprite_Destroy
constexpr std::uint32_t kAssertNoBackground = 0x525470;

constexpr std::uint32_t kSoundChange = 144, kSoundAccept = 145, kSoundBack = 147;
constexpr std::uint32_t kGoOn = 0, kReady = 1, kLeave = 2;
constexpr std::int32_t kLowest = -5, kHighest = 5;
constexpr std::uint64_t kFormatLimit = 64;  // the handicap texts hold at most 64 characters

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

std::uint32_t handicap_word(std::uint32_t player) { return kHandicaps + 4 * player; }
// For player 1 and kAccept this gives 0x56AFF8 + 364 + 49 = 0x56B195.
std::uint32_t pad_byte(std::uint32_t player, std::uint32_t offset) { return kPads + kPadSize * player + offset; }

// Takes a set trigger byte off the pad; true when it was set.
bool take(flat_memory::RetailMemory& memory, std::uint32_t trigger) {
  // Clearing the byte makes one press count once; left set, the same press would be seen again by
  // the next poll.
  if (byte_at(memory, trigger) == 0) return false;
  set_byte_at(memory, trigger, 0);
  return true;
}

}  // namespace

// The font has to be loaded by this time, which HandicapScreen::run sees to before it constructs
// the window.
void HandicapScreen::copy_font(std::uint32_t font_object, std::uint32_t name) {
  screen.menus->copy_font_fields(font_object, screen.find_font(name));
}

// ---- HandicapWindow

std::uint32_t HandicapScreen::window_construct(std::uint32_t window) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(window, 0, 0, -1, -1);
  screen.font_construct(window + kWindowFontA);
  screen.font_construct(window + kWindowFontB);
  // The base constructor has run by now, so this write has to follow it for the window to end up
  // with its own table.
  set_word_at(memory, window, kWindowVtable);
  set_word_at(memory, window + kWindowBackground, screen.background_sprite(kBackgroundName));

  // Copy first, then style: the style is applied to the object that the copy has just filled, and
  // the reverse order would let the copied fields replace it.
  copy_font(window + kWindowFontA, kTitleFontName);
  apply_font_style(memory, window + kWindowFontA, kWindowTitleStyle);
  copy_font(window + kWindowFontB, kTextFontName);
  apply_font_style(memory, window + kWindowFontB, kWindowPromptStyle);

  for (const Prompt& p : kPrompts) {
    // Prompts are given the address of the font object inside the window, which is why that font
    // is prepared before this loop.
    windows.window_add(window, screen.prompt(p.key, word_at(memory, p.text), window + kWindowFontB, p.x, kPromptY));
  }
  constexpr std::int32_t kPanelX[2] = {128, 384};
  for (std::uint32_t player = 0; player < 2; ++player) {
    const std::uint32_t panel = screen.operator_new(kPanelSize);
    // Every frame polls both panels: a missing one cannot be stepped.
    if (panel == 0) {
      throw RetailFailure("operator new gave no block for a handicap player panel in HandicapWindow_Construct");
    }
    // The x values 128 and 384 are the middles of two halves 256 wide, the same points that
    // panel_draw works out for its text. The panel's own x is therefore already on the player's
    // side.
    panel_construct(panel, player, kPanelX[player], 0, -1, -1);
    // The panel is kept twice: here for window_step to poll, and in the child list through
    // window_add.
    set_word_at(memory, window + kWindowPanels[player], panel);
    windows.window_add(window, panel);
  }
  const std::uint32_t title = screen.operator_new(element::kTextSize);
  // x = 256 is the border between the two panels' halves, so the title belongs to neither.
  if (title != 0) windows.text_construct(title, word_at(memory, kTitleText), window + kWindowFontA, 256, 80, -1, 0);
  windows.window_add(window, title);
  return window;
}

std::uint32_t HandicapScreen::window_step(std::uint32_t window) {
  auto& memory = screen.memory;
  // Tested before the polls, so without a second pad the screen ends at once and no trigger is
  // taken.
  if (global_word(memory, kSecondPadPresent) == 0) return kLeave;
  // Both panels are polled before either answer is looked at. Stopping after the first would leave
  // the second player's press waiting in the pad block.
  const std::uint32_t first = panel_poll(word_at(memory, window + kWindowPanels[0]));
  const std::uint32_t second = panel_poll(word_at(memory, window + kWindowPanels[1]));
  // Leaving wins over being ready: with answers 1 and 2 the result is 2. Ready needs both panels
  // in the same frame, which works because a confirmed panel keeps answering 1.
  if (first == kLeave || second == kLeave) return kLeave;
  return first == kReady && second == kReady ? kReady : kGoOn;
}

void HandicapScreen::window_draw(std::uint32_t window, std::int32_t x, std::int32_t y) {
  screen.windows->window_draw(window, x, y);
  const std::uint32_t background = word_at(screen.memory, window + kWindowBackground);
  if (background == 0) {
    screen.services.assert_failed(kAssertNoBackground);
    return;
  }
  screen.draw_background(background);
}

// Bit 0 of flags decides whether the block itself is freed after the teardown; without it the
// caller keeps the memory. The address is returned either way and must not be used as a window
// again.
std::uint32_t HandicapScreen::window_delete(std::uint32_t window, std::uint32_t flags) {
  window_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

void HandicapScreen::window_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window, kWindowVtable);
  const std::uint32_t background = word_at(memory, window + kWindowBackground);
  if (background == 0) {
    screen.services.assert_failed(kAssertNoBackground);
  } else {
    // The sprite is torn down first and its block released after that; swapping the two would have
    // the routine work on freed memory.
    screen.engine(kSpriteDestroy, {background});
    screen.services.note("crt_delete", {background}, {});
  }
  // Teardown mirrors window_construct: the fonts in reverse order, then the base part last,
  // because the base was constructed first.
  screen.font_destroy(window + kWindowFontB);
  screen.font_destroy(window + kWindowFontA);
  screen.windows->window_destroy(window);
}

// ---- HandicapPlayer

std::uint32_t HandicapScreen::panel_construct(std::uint32_t panel, std::uint32_t player, std::int32_t x,
                                              std::int32_t y, std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(panel, x, y, start_x, start_y);
  screen.font_construct(panel + kPanelFontA);
  screen.font_construct(panel + kPanelFontB);
  set_word_at(memory, panel, kPanelVtable);
  set_byte_at(memory, panel + kPanelReady, 0);
  // panel_poll, panel_update and panel_draw find the pad and the handicap word through this field,
  // so it must hold 0 or 1.
  set_word_at(memory, panel + kPanelPlayer, player);
  for (const auto& [font_object, name] : {std::pair{kPanelFontA, kTitleFontName}, std::pair{kPanelFontB, kTextFontName}}) {
    copy_font(panel + font_object, name);
    apply_font_style(memory, panel + font_object, kPanelStyle);
  }

  // The same picture is built twice, because the texture routine changes the image it is given and
  // the normal dot must keep its colours.
  for (const std::uint32_t field : {kPanelDot, kPanelGreyDot}) {
    const std::uint32_t sprite = construct_image(screen, kDotName);
    set_word_at(memory, panel + field, sprite);
    // A picture that could not be built has no texture to grey.
    if (field == kPanelGreyDot && sprite != 0) screen.engine(kTextureValue, {sprite});
    screen.services.note("sprite_init", {sprite}, {});
  }
  const std::uint32_t dot = word_at(memory, panel + kPanelDot);
  const std::uint32_t grey_dot = word_at(memory, panel + kPanelGreyDot);

  // The stored handicap is not reset here, so the panel opens with the value left from an earlier
  // visit, and both gauges start from it.
  const std::int32_t handicap = int_at(memory, handicap_word(player));
  // Each gauge is paired with its own dot sprite. If a gauge gets no block, zero is stored, and
  // panel_update, panel_draw and panel_destroy all test for that.
  for (const auto& [sprite, gauge_field] : {std::pair{dot, kPanelGauge}, std::pair{grey_dot, kPanelGreyGauge}}) {
    const std::uint32_t gauge = screen.operator_new(kGaugeSize);
    if (gauge != 0) screen.menus->dots_construct(gauge, sprite, handicap, kGaugeDots);
    set_word_at(memory, panel + gauge_field, gauge);
  }

  // One name serves the face element and the grey image, so the two show the same skater.
  const std::uint32_t face_name = skaters->face_bitmap(player);
  const std::uint32_t face = screen.operator_new(element::kSpriteSize);
  if (face != 0) windows.sprite_construct(face, face_name, 0, 80, -1, -1, 1, 1);
  set_word_at(memory, panel + kPanelFace, face);
  // The normal face becomes a child and is drawn with the panel's other children. The grey image
  // below is not added, so panel_draw has to draw it and panel_destroy has to delete it.
  windows.window_add(panel, face);
  const std::uint32_t grey_face = construct_image(screen, face_name);
  set_word_at(memory, panel + kPanelGreyFace, grey_face);
  if (grey_face != 0) {
    set_byte_at(memory, grey_face + element::kImageAnchorX, 1);
    set_byte_at(memory, grey_face + element::kImageAnchorY, 1);
    screen.engine(kTextureValue, {grey_face});
  }
  screen.services.note("sprite_init", {grey_face}, {});

  const std::uint32_t name = screen.scratch_line("");
  // The name is written into a scratch line and shortened there to fit 240, a little under the 256
  // of a player's half. The measuring uses the panel's first font, so that font must already be
  // copied and styled.
  skaters->format_name(player, name);
  screen.fonts->ellipsize(panel + kPanelFontA, name, 240);

  // Used as the start x of the label and the name, so the two players' texts set out from opposite
  // sides.
  const std::int32_t slide = player == 0 ? -128 : 128;
  const std::uint32_t label = screen.operator_new(element::kTextSize);
  if (label != 0) {
    windows.text_construct(label, word_at(memory, kLabelTexts[player == 0 ? 0 : 1]), panel + kPanelFontA, 0, 118,
                           slide, -1);
  }
  windows.window_add(panel, label);
  const std::uint32_t shown_name = screen.operator_new(element::kTextSize);
  if (shown_name != 0) windows.text_construct(shown_name, name, panel + kPanelFontA, 0, 132, slide, -1);
  windows.window_add(panel, shown_name);
  return panel;
}

// The answer comes from the ready byte after this frame's presses are applied, so a player who
// confirmed earlier still counts as ready without pressing again.
std::uint32_t HandicapScreen::panel_poll(std::uint32_t panel) {
  auto& memory = screen.memory;
  const std::uint32_t player = word_at(memory, panel + kPanelPlayer);
  if (take(memory, pad_byte(player, kAccept))) {
    set_byte_at(memory, panel + kPanelReady, 1);
    screen.sfx(kSoundAccept);
  }
  // Back is handled after accept. On a panel that is not ready it leaves the screen; on a ready
  // one it just withdraws the confirmation. If both are pressed in one frame, accept sets the
  // byte, back clears it, and the panel goes on instead of leaving.
  if (take(memory, pad_byte(player, kBack))) {
    screen.sfx(kSoundBack);
    if (byte_at(memory, panel + kPanelReady) == 0) return kLeave;
    set_byte_at(memory, panel + kPanelReady, 0);
    return kGoOn;
  }
  return byte_at(memory, panel + kPanelReady) != 0 ? kReady : kGoOn;
}

void HandicapScreen::panel_update(std::uint32_t panel) {
  auto& memory = screen.memory;
  const std::uint32_t player = word_at(memory, panel + kPanelPlayer);
  const std::uint32_t handicap = handicap_word(player);
  if (byte_at(memory, panel + kPanelReady) == 0) {
    // Left and right are handled in turn, so both in one frame cancel out: 2 becomes 1 and then 2
    // again.
    for (const auto& [trigger, step] : {std::pair{kLeft, -1}, std::pair{kRight, 1}}) {
      if (byte_at(memory, pad_byte(player, trigger)) == 0) continue;
      screen.sfx(kSoundChange);
      set_byte_at(memory, pad_byte(player, trigger), 0);
      set_word_at(memory, handicap, word(wrap_add(int_at(memory, handicap), step)));
    }
    // The limit is applied to the word in place, by address, and after both steps. At 5 a right
    // press gives 6 for a moment and is brought back to 5 before anything is shown.
    screen.engine(kLimitRange, {handicap, word(kLowest), word(kHighest)});
  }
  // Shifts -5..5 to 0..10 lit dots: -5 gives 0, 0 gives 5 and 5 gives 10.
  const std::int32_t shown = wrap_add(int_at(memory, handicap), -kLowest);
  // The grey gauge is kept up to date as well, so the change of gauge on confirming does not show
  // an older value.
  for (const std::uint32_t field : {kPanelGauge, kPanelGreyGauge}) {
    const std::uint32_t gauge = word_at(memory, panel + field);
    if (gauge != 0) screen.menus->dots_set_range(gauge, shown, shown);
  }
  // Runs for a ready panel too, since the children still need their own update.
  screen.windows->window_update(panel);
}

void HandicapScreen::panel_draw(std::uint32_t panel, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::uint32_t player = word_at(memory, panel + kPanelPlayer);
  const bool ready = byte_at(memory, panel + kPanelReady) != 0;
  // The panel's own half of the screen.
  const std::int32_t half = static_cast<std::int32_t>(player * 256);
  const std::uint32_t gauge = word_at(memory, panel + (ready ? kPanelGreyGauge : kPanelGauge));
  // Placed from the player's half and not from x: player 0 gets 68 and player 1 gets 324.
  if (gauge != 0) screen.menus->dots_draw(gauge, wrap_add(half, 68), 138);
  const std::uint32_t face = word_at(memory, panel + kPanelFace);
  // The face is drawn as a child by window_draw at the end of this method, so its hidden flag has
  // to be set before that call.
  if (face != 0) RuntimeFrontElementView(memory, face).set_hidden(ready ? 1 : 0);
  const std::uint32_t grey_face = word_at(memory, panel + kPanelGreyFace);
  if (ready && grey_face != 0) {
    // Drawn at the panel's current position plus 80 down, the offset the face child was
    // constructed with, so the grey face takes its place.
    screen.services.note("sprite_draw",
                         {grey_face, word_at(memory, panel + element::kCurrentX),
                          word(wrap_add(int_at(memory, panel + element::kCurrentY), 80)), 0},
                         {});
  }

  const std::int32_t handicap = int_at(memory, handicap_word(player));
  // text_word is the address of a word holding the string's address, so two reads lead to the
  // characters.
  const auto text_of = [&](std::uint32_t text_word) { return memory.cstring(word_at(memory, text_word), kFormatLimit); };
  const auto formatted = [&](std::uint32_t format_word, std::int32_t value) {
    std::string text = retail_format(text_of(format_word), {}, {value});
    // The format was limited when it was read, but putting the number in can make the result
    // longer, so it is cut to the limit again.
    if (text.size() > kFormatLimit) text.resize(kFormatLimit);
    return text;
  };
  std::string lines[2];
  if (handicap == 0) {
    lines[0] = text_of(kEvenLine1);
    lines[1] = text_of(kStrongLine2);
  } else if (handicap > 0) {
    lines[0] = formatted(kStrongFormat, handicap);
    lines[1] = text_of(kStrongLine2);
  } else {
    // The sign is dropped because the weak format tells the direction: -3 is shown as 3. Zero has
    // a first line of its own and shares the second with positive values.
    lines[0] = formatted(kWeakFormat, wrap_sub(0, handicap));
    lines[1] = text_of(kWeakLine2);
  }

  const std::uint32_t font_a = panel + kPanelFontA, font_b = panel + kPanelFontB;
  // With x = 0 this is 128 for player 0 and 384 for player 1.
  const std::int32_t text_x = wrap_add(wrap_add(x, half), 128);
  const auto draw_line = [&](std::int32_t line_y, std::uint32_t text, const std::string& shown) {
    screen.services.note("font_draw", {font_b, word(text_x), word(line_y), text, 0}, shown);
  };
  std::uint32_t shade = 128;
  if (ready) {
    // The lines show while the remainder is 31 to 59 and are absent from 0 to 30, so they blink
    // once in 60 counts, 29 on and 31 off.
    if (word_at(memory, kFrameCounter) % 60 >= 31) {
      screen.fonts->set_rgb(font_b, 96, 18, 15);
      draw_line(182, word_at(memory, kReadyLines[0]), text_of(kReadyLines[0]));
      draw_line(193, word_at(memory, kReadyLines[1]), text_of(kReadyLines[1]));
    }
    shade = 64;
  }
  // Set after the blinking lines, which left their red in this font; otherwise the handicap lines
  // would be drawn in it too. The first font belongs to the label and the name, so its shade must
  // be set before window_draw.
  screen.fonts->set_rgb(font_b, shade, shade, shade);
  screen.fonts->set_rgb(font_a, shade, shade, shade);
  draw_line(160, screen.scratch_line(lines[0]), lines[0]);
  draw_line(171, screen.scratch_line(lines[1]), lines[1]);
  screen.windows->window_draw(panel, x, y);
}

std::uint32_t HandicapScreen::panel_delete(std::uint32_t panel, std::uint32_t flags) {
  panel_destroy(panel);
  if ((flags & 1) != 0) screen.operator_delete(panel);
  return panel;
}

void HandicapScreen::panel_destroy(std::uint32_t panel) {
  auto& memory = screen.memory;
  set_word_at(memory, panel, kPanelVtable);
  // The face is not in this list because it was handed to the window as a child. A zero field is a
  // part that could not be built and is passed over.
  for (const std::uint32_t field : {kPanelDot, kPanelGreyDot, kPanelGauge, kPanelGreyGauge, kPanelGreyFace}) {
    const std::uint32_t owned = word_at(memory, panel + field);
    if (owned != 0) screen.menus->vcall_item("virtual_delete", owned, element::kSlotDelete, {1});
  }
  screen.font_destroy(panel + kPanelFontB);
  screen.font_destroy(panel + kPanelFontA);
  screen.windows->window_destroy(panel);
}

}  // namespace plankrun::runtime::frontend
