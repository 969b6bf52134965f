// The options screen's high-score page: the eight entries of one level's
// high-score table (initials, character, score), a title with the level's
// name and the level's preview window. Left and right step through the
// levels; the rows glide in from alternate sides after each change, and
// their texts are read from the table every frame.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;

// HighScores, 1964 bytes, after its window part.
constexpr std::uint32_t kPageVtable = 0x519404;
// Five fonts stored inside the page, 332 bytes apart: 172, 504, 836, 1168, 1500. The last ends at
// 1832, where kInitials begins.
constexpr std::uint32_t kInitialsFont = 172, kNameFont = 504, kScoreFont = 836, kTitleFont = 1168,
                        kPromptFont = 1500;
// One element pointer per row and column. Each array takes 32 bytes, so 1832 + 32 = 1864, and the
// scores end at 1928, on kShownLevel. A ninth row would run into the next array.
constexpr std::uint32_t kInitials = 1832, kNames = 1864, kScores = 1896;  // 8 words each
// scores_draw changes kLevel; scores_update compares it with kShownLevel to notice a new level,
// then sets the two equal.
constexpr std::uint32_t kShownLevel = 1928, kLevel = 1932, kTitle = 1936, kSpare = 1940, kVideo = 1944;
constexpr std::uint32_t kPagePrompts = 1948, kLeftArrow = 1956, kRightArrow = 1960;
constexpr std::uint32_t kRowsShown = 8;
// Row 0 is at y 88 and row 7 at 88 + 7 * 16 = 200, which keeps the rows above the prompts at 220.
constexpr std::int32_t kFirstRowY = 88, kRowStep = 16;

constexpr std::uint32_t kInitialsConstruct = 0x419290, kInitialsSize = 184, kSetLetters = 0x4193C0;
constexpr std::uint32_t kElementSize = 48, kNamePlaceholder = 0x535DC0, kScorePlaceholder = 0x535DB4;
constexpr std::uint32_t kTitleText = 0x527C68, kSecondTitleText = 0x535DA8;
constexpr std::uint32_t kLeftArrowName = 0x527C10, kRightArrowName = 0x527C20;
// Two entries fill the words at 1948 and 1952; a third would overwrite kLeftArrow at 1956.
constexpr struct {
  std::uint32_t key, text;
  std::int32_t x;
} kPromptEntries[] = {{0x5258D8, 0x5252F0, 143}, {0x525400, 0x5252F0, 50}};
constexpr std::uint32_t kVideoSetNext = 0x45B890;
constexpr std::uint32_t kSpoolReset = 0x4B52B0, kSpooler = 0x56DB4C;

// Where each column rests and where it enters from on even and odd rows.
constexpr struct {
  // Page offset of the column's eight element pointers; scores_update adds 4 * r to reach the one
  // for row r.
  std::uint32_t field;
  std::int32_t rest, even_start, odd_start;
} kColumns[] = {{kInitials, 106, 544, -288}, {kNames, 192, 576, -192}, {kScores, 448, 832, -64}};
// Offset inside a row element of the x it settles at.
constexpr std::uint32_t kHomeX = 8;

// The high-score table: 14 levels of 8 entries of 8 bytes.
constexpr std::uint32_t kScoreTable = 0x569EBC, kLevelEntries = 64, kEntry = 8;
// Each record is 368 bytes and begins with a pointer to the character's name.
constexpr std::uint32_t kCharacterNames = 0x53A3F8, kCharacterRecord = 368;
constexpr std::uint32_t kNameFormat = 0x5256DC, kScoreFormat = 0x525764;
constexpr std::uint32_t kSecondScratch = 0x7FF00480;
constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Makes the window part, the fonts and all row elements once. The elements hold placeholders until
// scores_update fills them from the table, so a level change reuses them instead of building new
// ones.
std::uint32_t OptionsScreen::scores_construct(std::uint32_t page, std::uint32_t font, std::int32_t x,
                                              std::int32_t y, std::int32_t width, std::int32_t height) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(page, x, y, width, height);
  for (const std::uint32_t f : {kInitialsFont, kNameFont, kScoreFont, kTitleFont, kPromptFont}) {
    screen.font_construct(page + f);
  }
  set_word_at(memory, page, kPageVtable);
  MenuToolkit& menus = *screen.menus;
  // copy_font_fields comes first for each of these fonts and the settings after it; in the other
  // order the copy could overwrite them. Only the page's copies are altered, not the caller's
  // font.
  menus.copy_font_fields(page + kInitialsFont, font);
  set_word_at(memory, page + kInitialsFont + font::kHAlign, 1);
  set_word_at(memory, page + kInitialsFont + font::kScale, 3072);
  menus.copy_font_fields(page + kNameFont, font);
  set_word_at(memory, page + kNameFont + font::kScale, 3072);
  set_word_at(memory, page + kNameFont + font::kFixedAdvance, 0);
  set_word_at(memory, page + kNameFont + font::kHAlign, 0);
  // Scores use a fixed advance with their own spacing, whereas the name font above turns the fixed
  // advance off.
  menus.copy_font_fields(page + kScoreFont, font);
  set_word_at(memory, page + kScoreFont + font::kFixedAdvance, 1);
  set_word_at(memory, page + kScoreFont + font::kHAlign, 2);
  set_word_at(memory, page + kScoreFont + font::kSpacing, 5);
  set_word_at(memory, page + kScoreFont + font::kScale, 3072);
  title_font(page + kTitleFont, font);

  // Matches no real level, so the first scores_update treats the start level as a change, sets the
  // title and starts the glide.
  set_word_at(memory, page + kShownLevel, 0xFFFFFFFF);
  set_word_at(memory, page + kLevel, word(start_level(&OptionsScreen::score_level_selectable)));

  for (std::uint32_t r = 0; r < kRowsShown; ++r) {
    const std::uint32_t row_y = word(kFirstRowY + kRowStep * static_cast<std::int32_t>(r));
    // If the allocation gives zero, the constructor is skipped and zero is stored; scores_update
    // tests each element pointer before using it.
    std::uint32_t initials = screen.operator_new(kInitialsSize);
    if (initials != 0) {
      initials = screen.engine_value(kInitialsConstruct,
                                     {initials, page + kInitialsFont, 128, row_y, 0xFFFFFFFF, 0xFFFFFFFF});
    }
    set_word_at(memory, page + kInitials + 4 * r, initials);
    windows.window_add(page, initials);
    // Makes one text for the current row and adds it to the window. The result may be zero and is
    // stored in the page by the caller.
    const auto text_element = [&](std::uint32_t placeholder, std::uint32_t element_font, std::int32_t element_x) {
      std::uint32_t element = screen.operator_new(kElementSize);
      if (element != 0) {
        element = windows.text_construct(element, placeholder, element_font, element_x,
                                         static_cast<std::int32_t>(row_y), -1, -1);
      }
      windows.window_add(page, element);
      return element;
    };
    // The x values given here, 128, 256 and 384 for the three columns, do not last: the first
    // scores_update replaces them with the resting places 106, 192 and 448 from kColumns.
    set_word_at(memory, page + kNames + 4 * r, text_element(kNamePlaceholder, page + kNameFont, 256));
    set_word_at(memory, page + kScores + 4 * r, text_element(kScorePlaceholder, page + kScoreFont, 384));
  }
  // The arrows are not added to the window. scores_draw passes them to draw_arrows, and
  // scores_destroy has to delete them.
  set_word_at(memory, page + kLeftArrow, arrow_picture(kLeftArrowName, 2));
  set_word_at(memory, page + kRightArrow, arrow_picture(kRightArrowName, 0));
  prompt_font(page + kPromptFont);
  for (std::uint32_t i = 0; i < std::size(kPromptEntries); ++i) {
    const auto& entry = kPromptEntries[i];
    const std::uint32_t prompt = screen.prompt(entry.key, entry.text, page + kPromptFont, entry.x, 220);
    set_word_at(memory, page + kPagePrompts + 4 * i, prompt);
    windows.window_add(page, prompt);
  }
  set_word_at(memory, page + kTitle, title_line(page, kTitleText, page + kTitleFont, 56));
  title_line(page, kSecondTitleText, page + kTitleFont, 70);  // owned by the window only
  set_word_at(memory, page + kSpare, 0);
  set_word_at(memory, page + kVideo, level_video(page, int_at(memory, page + kLevel)));
  return page;
}

// Starts the glide and changes the title and video only when the level differs from the one shown.
// The row texts are written on every call, so a changed table entry appears without a level
// change.
void OptionsScreen::scores_update(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::int32_t level = int_at(memory, page + kLevel);
  if (int_at(memory, page + kShownLevel) != level) {
    for (std::uint32_t r = 0; r < kRowsShown; ++r) {
      for (const auto& column : kColumns) {
        const std::uint32_t element = word_at(memory, page + column.field + 4 * r);
        if (element == 0) continue;
        // The order of these three steps makes the glide: the home is set to the starting place,
        // the element snaps there, and then the home moves to the resting place. The name in row
        // 3, an odd row, jumps to -192 and travels to 192. Without the snap it would set off from
        // wherever it was.
        set_word_at(memory, element + kHomeX, word(r % 2 == 0 ? column.even_start : column.odd_start));
        screen.menus->vcall_item("element_snap_x", element, 5);
        set_word_at(memory, element + kHomeX, word(column.rest));
      }
    }
    set_level_title(word_at(memory, page + kTitle), page + kTitleFont, level);
    if (const std::uint32_t video = word_at(memory, page + kVideo); video != 0) {
      screen.engine(kVideoSetNext, {video, word(level)});
    }
    // Without this the rows would be sent back to their starting places on every update.
    set_word_at(memory, page + kShownLevel, word(level));
  }
  const std::string name_format = memory.cstring(kNameFormat, kTextLimit);
  const std::string score_format = memory.cstring(kScoreFormat, kTextLimit);
  for (std::uint32_t r = 0; r < kRowsShown; ++r) {
    // For level 2, row 3 the offset is 64 * 2 + 8 * 3 = 152, which gives 0x569F54. The table has
    // 14 levels and nothing here checks the range, so score_level_selectable must accept only
    // levels 0 to 13.
    const std::uint32_t entry = kScoreTable + kLevelEntries * static_cast<std::uint32_t>(level) + kEntry * r;
    if (const std::uint32_t initials = word_at(memory, page + kInitials + 4 * r); initials != 0) {
      // An entry holds three letters in bytes 0 to 2, the character in byte 3 and the score in the
      // word at 4.
      screen.engine(kSetLetters, {initials, byte_at(memory, entry), byte_at(memory, entry + 1), byte_at(memory, entry + 2)});
    }
    // The byte is read as signed and widened before the multiplication. Character 2 takes its name
    // pointer from 0x53A3F8 + 2 * 368 = 0x53A6D8.
    const auto character = static_cast<std::int8_t>(byte_at(memory, entry + 3));
    const std::uint32_t name_word =
        global_word(memory, kCharacterNames + kCharacterRecord * static_cast<std::uint32_t>(static_cast<std::int32_t>(character)));
    // A zero pointer gives an empty name, so the text is still set and the previous level's name
    // does not stay on screen.
    const std::string name = name_word != 0 ? memory.cstring(name_word, kTextLimit) : std::string();
    const std::uint32_t name_text = screen.scratch_line(retail_format(name_format, {name}, {}));
    if (const std::uint32_t element = word_at(memory, page + kNames + 4 * r); element != 0) {
      screen.windows->text_set_string(element, name_text);
    }
    const std::string score =
        retail_format(score_format, {}, {static_cast<std::int32_t>(word_at(memory, entry + 4))});
    // scratch_text wants an offset from kScratchLine, not an address. The score gets a buffer of
    // its own, so writing it leaves the name text intact.
    const std::uint32_t score_text = screen.scratch_text(kSecondScratch - kScratchLine, score);
    if (const std::uint32_t element = word_at(memory, page + kScores + 4 * r); element != 0) {
      screen.windows->text_set_string(element, score_text);
    }
  }
  // Runs last so that the window's elements are updated with the homes and texts set above.
  screen.windows->window_update(page);
}

// Reads the level keys as well as drawing. The new level is only stored here; title, video and
// rows follow in the next scores_update.
void OptionsScreen::scores_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  // Depends on the key edges alone, so the sound plays even if the step ends on the same level.
  // Left and right together still give one sound.
  if (either(memory, kLeftEdges) || either(memory, kRightEdges)) screen.sfx(kSoundNavigate);
  const std::int32_t step = level_step_edges();
  set_word_at(memory, page + kLevel,
              word(step_level(int_at(memory, page + kLevel), step, &OptionsScreen::score_level_selectable)));
  draw_arrows(word_at(memory, page + kLeftArrow), word_at(memory, page + kRightArrow), 50);
  screen.windows->window_draw(page, x, y);
}

// Deletes only what the window was not given, which is the two arrow pictures. The fonts go in the
// reverse of the order they were constructed in, and the window part goes last.
void OptionsScreen::scores_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kPageVtable);
  screen.engine(kSpoolReset, {global_word(memory, kSpooler)});
  for (const std::uint32_t field : {kLeftArrow, kRightArrow}) {
    if (const std::uint32_t picture = word_at(memory, page + field); picture != 0) virtual_delete(picture);
  }
  for (const std::uint32_t f : {kPromptFont, kTitleFont, kScoreFont, kNameFont, kInitialsFont}) {
    screen.font_destroy(page + f);
  }
  screen.windows->window_destroy(page);
}

// The teardown must run before the memory is freed, since it reads the page's fields. With bit 0
// of flags clear, the memory stays with the caller.
std::uint32_t OptionsScreen::scores_delete(std::uint32_t page, std::uint32_t flags) {
  scores_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

}  // namespace plankrun::runtime::frontend
