// The options screen's sound levels page: two rows with a dot gauge each,
// the effect level and the music level (0..12), and a done row. Left and
// right change the highlighted level; the levels become the retail volume
// options at once, the effect level plays a sample, and the music plays
// only while its row is highlighted (the front end's loop sound is silenced
// meanwhile and comes back at full volume after).
#include <algorithm>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_list_fields.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_int;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;
namespace props = menu_properties;

// SoundLevels, 580 bytes, after its window part.
constexpr std::uint32_t kPageVtable = 0x519444;
// Byte offsets from the start of the page object. The owned table runs from 180 for 96 words, 180
// + 384 = 564, which is where the row properties begin, and the last gauge word ends at 580, the
// object's size. Moving one field means moving its neighbours.
constexpr std::uint32_t kList = 176;
constexpr std::uint32_t kOwned = 180;  // 96 words: the rows
// The rows are the first three slots of the owned table, so sound_destroy frees them in its walk
// over that table and needs no row code of its own.
constexpr std::uint32_t kRows = 180;   // effect, music, done
constexpr std::uint32_t kRowProperties = 564;
constexpr std::uint32_t kGaugeImage = 568;
constexpr std::uint32_t kEffectGauge = 572, kMusicGauge = 576;

constexpr std::int32_t kListBox[] = {0, 50, 512, 190, 1, 1, 30, 0};
// label_word is the address of a word that holds the label, not the label itself. It is read while
// the page is constructed, so the word must be filled in by then.
constexpr struct {
  std::uint32_t id, label_word;
} kRowEntries[] = {{0, 0x52E5CC}, {1, 0x52E5D0}, {0xFFFFFFFF, 0x52E79C}};
constexpr std::uint32_t kGaugeName = 0x535E7C;
constexpr std::uint32_t kGaugeSize = 24;
// kLevels is the top of the clamp, the divisor of both volume formulas and an argument of both
// gauges, so changing it changes all three together.
constexpr std::int32_t kGaugeDots = 5, kLevels = 12;

// Row ids.
constexpr std::uint32_t kEffectRow = 0, kMusicRow = 1, kDoneRow = 0xFFFFFFFF;

// The options and volumes.
constexpr std::uint32_t kEffectLevel = 0x55FB3C, kMusicLevel = 0x55FB40;
constexpr std::uint32_t kEffectVolume = 0x52BE44, kMusicVolume = 0x52BE48;
// The step gives a quick volume for the sample only: level 12 makes 12 * 1365 = 16380, and the
// scaled formula later in the same update replaces it with 16383.
constexpr std::int32_t kEffectStep = 1365, kFullEffect = 0x3FFF, kFullMusic = 255;
constexpr std::uint32_t kShellMusicLevel = 0x561C84, kShellMusicTarget = 0x561C94, kShellMusicVoice = 0x52CB38;
constexpr std::uint32_t kShellMusicFull = 0x3FFF;

// Retail routines.
constexpr std::uint32_t kRedbookNext = 0x4ABCB0, kRedbookSetPaused = 0x4ABE20, kRedbookStop = 0x4ABC80,
                        kRedbookUpdateVolume = 0x4AB9E0, kRedbookUpdate = 0x4ABE50;
constexpr std::uint32_t kStartShellMusic = 0x454710;  // Front_StartShellMusic
constexpr std::uint32_t kPadPollAny = 0x46F650;       // Menu_PadPollAny

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// A page without a list answers as if the done row were highlighted, so no level can be edited and
// a confirm ends the page.
std::uint32_t OptionsScreen::highlighted_id(std::uint32_t list) {
  return list != 0 ? screen.menus->list_highlighted_id(list) : kDoneRow;
}

// Both words end at full whichever way the flag is set; it only picks which is written first. The
// music is started only when the voice word is -1, so repeated calls do not restart a voice that
// is already there.
void OptionsScreen::restore_shell_music(bool level_first) {
  auto& memory = screen.memory;
  set_global_word(memory, level_first ? kShellMusicLevel : kShellMusicTarget, kShellMusicFull);
  set_global_word(memory, level_first ? kShellMusicTarget : kShellMusicLevel, kShellMusicFull);
  if (global_int(memory, kShellMusicVoice) == -1) screen.engine(kStartShellMusic);
}

// Builds the window part, the list with its three rows, then the gauges, and returns the page. The
// position and size arguments are ignored, since the window is always given 0, 0, -1, -1. A failed
// allocation leaves 0 in its field, which the update, draw and destroy routines test for before
// using it.
std::uint32_t OptionsScreen::sound_construct(std::uint32_t page, std::uint32_t font, std::int32_t /*x*/,
                                             std::int32_t /*y*/, std::int32_t /*width*/, std::int32_t /*height*/,
                                             std::uint32_t up_arrow, std::uint32_t down_arrow) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(page, 0, 0, -1, -1);
  // Written after the window part is constructed, so that this page's table is the one left in the
  // first word.
  set_word_at(memory, page, kPageVtable);
  const std::uint32_t list = screen.operator_new(menu_list::kSize);
  if (list != 0) {
    const auto* box = kListBox;
    menus.list_construct(list, box[0], box[1], box[2], box[3], box[4], box[5], box[6], box[7]);
  }
  set_word_at(memory, page + kList, list);

  // One style block serves all three rows. The page owns it and frees it after the rows.
  const std::uint32_t block = make_style(font, 1, 3072);
  set_word_at(memory, page + kRowProperties, block);
  // The whole table is cleared, not just the three row slots, because sound_destroy deletes
  // whatever nonzero word it finds in any slot.
  for (std::uint32_t i = 0; i < kTableSlots; ++i) set_word_at(memory, page + kOwned + 4 * i, 0);

  for (std::uint32_t i = 0; i < 3; ++i) {
    std::uint32_t row = screen.operator_new(menu_item::kTextItemSize);
    if (row != 0) menus.text_construct(row, kRowEntries[i].id, word_at(memory, kRowEntries[i].label_word), block);
    set_word_at(memory, page + kRows + 4 * i, row);
    if (row != 0) list_call(list, "list_add", 6, {row});
  }
  list_call(list, "list_arrows", 1, {up_arrow, down_arrow, 5});
  list_call(list, "list_v2", 2);

  const std::uint32_t gauge_image = image(kGaugeName, 0, 0, false);
  set_word_at(memory, page + kGaugeImage, gauge_image);
  // Both gauges share one image, which the page frees itself.
  for (const std::uint32_t field : {kEffectGauge, kMusicGauge}) {
    const std::uint32_t gauge = screen.operator_new(kGaugeSize);
    if (gauge != 0) menus.dots_construct(gauge, gauge_image, kGaugeDots, kLevels);
    set_word_at(memory, page + field, gauge);
  }
  screen.engine(kRedbookNext, {1});
  return page;
}

// Runs the page for one frame: the highlighted row decides which level may change, then the gauges
// and volumes are derived afresh from the stored levels, and the music calls come last so that
// they follow the new volume.
void OptionsScreen::sound_update(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::uint32_t row = highlighted_id(word_at(memory, page + kList));
  // Address of the level being edited; 0 means that the highlighted row has no level.
  std::uint32_t edited = 0;
  if (row == kMusicRow) {
    set_global_word(memory, kShellMusicTarget, 0);
    set_global_word(memory, kShellMusicLevel, 0);
    screen.engine(kRedbookSetPaused, {0});
    edited = kMusicLevel;
  } else {
    screen.engine(kRedbookSetPaused, {1});
    if (row == kEffectRow) edited = kEffectLevel;
  }
  if (edited != 0) {
    std::int32_t change = 0;
    if (either(memory, kLeftEdges)) {
      change = -1;  // a decrease wins over an increase in the same frame
    } else if (either(memory, kRightEdges)) {
      change = 1;
    }
    // The clamp runs even without a press, so a stored level outside 0..12 is pulled back as soon
    // as its row is highlighted. At 12 a press to the right gives 13 and is cut back to 12.
    const std::int32_t level = std::clamp(wrap_add(global_int(memory, edited), change), 0, kLevels);
    set_global_word(memory, edited, word(level));
    // The edges are used up so that one press moves one step. This also happens at either end of
    // the range, where the level stays put but the effect row still plays its sample.
    if (change != 0) {
      clear_both(memory, kLeftEdges);
      clear_both(memory, kRightEdges);
      if (row == kEffectRow) {
        // Stored before the sound is requested, so the sample does not go out with the previous
        // volume.
        set_global_word(memory, kEffectVolume, word(wrap_mul(level, kEffectStep)));
        screen.sfx(kSoundConfirm);  // a sample of the new level
      }
    }
  }
  const std::int32_t effects = global_int(memory, kEffectLevel);
  const std::int32_t music = global_int(memory, kMusicLevel);
  if (const std::uint32_t gauge = word_at(memory, page + kEffectGauge); gauge != 0) {
    screen.menus->dots_set_range(gauge, effects, effects);
  }
  if (const std::uint32_t gauge = word_at(memory, page + kMusicGauge); gauge != 0) {
    screen.menus->dots_set_range(gauge, music, music);
  }
  // Multiplying before dividing keeps the fraction: level 6 gives 6 * 16383 / 12 = 8191 and 6 *
  // 255 / 12 = 127, while 6 / 12 first would give 0. Level 12 gives exactly the full values.
  set_global_word(memory, kEffectVolume, word(wrap_mul(effects, kFullEffect) / kLevels));
  set_global_word(memory, kMusicVolume, word(wrap_mul(music, kFullMusic) / kLevels));
  // Repeated on every frame spent off the music row, so the loop sound is back at full on the
  // first update after the highlight leaves it.
  if (row != kMusicRow) {
    restore_shell_music(true);
  } else if (global_int(memory, kShellMusicTarget) > 0 && global_int(memory, kShellMusicVoice) == -1) {
    screen.engine(kStartShellMusic);
  }
  screen.engine(kRedbookUpdateVolume);
  screen.engine(kRedbookUpdate);
  screen.windows->window_update(page);
}

// Draws the page, but also hands the polled pad direction to the list, so list input is dealt with
// here and not in sound_update.
void OptionsScreen::sound_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  nav_sound();
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    list_call(list, "list_v3", 3);
    const std::uint32_t direction = screen.engine_value(kPadPollAny);
    list_call(list, "list_v5", 5, {direction});
    list_call(list, "list_v4", 4);
  }
  if (const std::uint32_t gauge = word_at(memory, page + kEffectGauge); gauge != 0) {
    // The gauges sit at fixed screen positions; x and y reach only the window.
    screen.menus->dots_draw(gauge, 190, 98);
  }
  if (const std::uint32_t gauge = word_at(memory, page + kMusicGauge); gauge != 0) {
    screen.menus->dots_draw(gauge, 190, 140);
  }
  screen.windows->window_draw(page, x, y);
}

// Returns 1 when the done row is confirmed, 2 on back and 0 to stay. A confirm on a level row only
// sounds and is used up, after which back is still looked at in the same frame.
std::uint32_t OptionsScreen::sound_step(std::uint32_t page) {
  auto& memory = screen.memory;
  if (either(memory, kConfirmEdges)) {
    screen.sfx(kSoundConfirm);
    clear_both(memory, kConfirmEdges);
    if (highlighted_id(word_at(memory, page + kList)) == kDoneRow) {
      screen.sfx(kSoundConfirm);
      return 1;
    }
  }
  if (take_back()) return 2;
  return 0;
}

// The exact opposite of sound_no_selection; with no list this one answers 0 and the other 1.
std::uint32_t OptionsScreen::sound_has_selection(std::uint32_t page) {
  return highlighted_id(word_at(screen.memory, page + kList)) != kDoneRow ? 1 : 0;
}

std::uint32_t OptionsScreen::sound_no_selection(std::uint32_t page) {
  return highlighted_id(word_at(screen.memory, page + kList)) == kDoneRow ? 1 : 0;
}

// Frees the list, the owned table, the style block, the image and the gauges, then stops the
// page's music before the loop sound returns, and takes down the window part last. The fields are
// not zeroed, so it must run once per page.
void OptionsScreen::sound_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kPageVtable);
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    screen.menus->vcall_list("virtual_delete", list, 0, {1});
  }
  for (std::uint32_t i = 0; i < kTableSlots; ++i) {
    if (const std::uint32_t owned = word_at(memory, page + kOwned + 4 * i); owned != 0) virtual_delete(owned);
  }
  for (const std::uint32_t field : {kRowProperties, kGaugeImage, kEffectGauge, kMusicGauge}) {
    if (const std::uint32_t owned = word_at(memory, page + field); owned != 0) virtual_delete(owned);
  }
  screen.engine(kRedbookStop);
  restore_shell_music(false);
  screen.windows->window_destroy(page);
}

// Bit 0 of the flags asks for the page's memory to be released too. The returned address is then
// only a value and must not be read through.
std::uint32_t OptionsScreen::sound_delete(std::uint32_t page, std::uint32_t flags) {
  sound_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

}  // namespace plankrun::runtime::frontend
