// The start-up memory-card check: a window with a framed text box that reads
// the card, loads its newest career save into the live career image (or
// shows the failure for a while), and reports when it is over; and the
// stand-alone screen that runs the same window in a frame loop of its own.
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/guest/card_object_view.h"
#include "runtime/frontend/main_menu/main_menu.h"
#include "runtime/frontend/main_menu/main_menu_layout.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/pcplatform/menu_mouse_globals.h"

namespace plankrun::runtime::frontend {

namespace {

// The guest text up to its NUL or the limit, whichever comes first.
using pcplatform::menumouse::text_up_to;

using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace mainmenu;

// CardWindow fields.
constexpr std::uint32_t kCardFont = 176;
constexpr std::uint32_t kCardManager = 508;
constexpr std::uint32_t kCardBusy = 0xD48;       // 1 while the card is read
constexpr std::uint32_t kCardState = 0xD4C;      // 4, 9 loading, 11 failed
constexpr std::uint32_t kCardBox = 0xD50;        // the text box
constexpr std::uint32_t kCardResult = 0xD54;     // 0 while the check runs
constexpr std::uint32_t kCardDelay = 0xD58;      // frames to draw before the load
constexpr std::uint32_t kCardCountdown = 0xD5C;  // frames the failure text stays

constexpr std::uint32_t kStateStart = 4, kStateLoading = 9, kStateFailed = 11;
// card_update sets this when it finds a save and card_draw takes one off per draw, so the loading
// text is drawn three times (3 to 2, 2 to 1, 1 to 0) before an update sees 0 and starts the load.
constexpr std::uint32_t kLoadDelay = 3;
constexpr std::int32_t kFailureFrames = 45;

constexpr std::uint32_t kTextBoxSize = 1048;
constexpr std::uint32_t kTextBoxFirstText = 0x527C68;
constexpr std::uint32_t kTextBoxCentre = 215;
constexpr std::uint32_t kTextBoxField4 = 4;
constexpr std::uint32_t kTextBoxDraw = 1;  // the text box's draw slot

// Texts: words holding the addresses of retail texts, and the font names.
constexpr std::uint32_t kReadingText = 0x52E36C;
constexpr std::uint32_t kLoadingFormat = 0x52E368;
constexpr std::uint32_t kFailedText = 0x52E9D0;
constexpr std::uint32_t kCardFontName = 0x52544C;
constexpr std::uint32_t kScreenFontName = 0x5254E0;
constexpr std::uint32_t kScratchText = 0x7FF0F400;
constexpr std::uint32_t kScratchTextRoom = 255;  // characters before the NUL
constexpr std::uint32_t kTextLimit = 256;

// The career save and its buffer.
constexpr std::uint32_t kCareerSave = 1;  // the save type
constexpr std::uint32_t kSaveBufferSize = 0x1E00;
constexpr std::uint32_t kCareerImage = 0x568A68;
constexpr std::uint32_t kCareerImageBytes = 0x1DC4;

// Retail routines.
constexpr std::uint32_t kConstructCardState = 0x473E50;  // Mmu_ConstructCardState
constexpr std::uint32_t kResetVtable = 0x473F10;         // Mmu_ResetVtable
constexpr std::uint32_t kNewestFile = 0x473F30;          // Mmu_NewestFile
constexpr std::uint32_t kCountOfType = 0x4741F0;         // Mmu_CountOfType
constexpr std::uint32_t kDisplayName = 0x4742E0;         // Mmu_DisplayName
constexpr std::uint32_t kScanSaveFiles = 0x474D70;       // Mmu_ScanSaveFiles
constexpr std::uint32_t kMapCardResult = 0x475480;       // Mmu_MapCardResult
constexpr std::uint32_t kGetCardState = 0x475620;        // Mmu_GetCardState
constexpr std::uint32_t kAddSaveBuffer = 0x475840;       // Mmu_AddSaveBuffer
constexpr std::uint32_t kLoadFile = 0x476200;            // Mmu_LoadFile
constexpr std::uint32_t kResetSaveImage = 0x4138F0;      // Career_ResetSaveImage
constexpr std::uint32_t kApplyLoadedSave = 0x4165D0;     // Career_ApplyLoadedSave
constexpr std::uint32_t kUpdateSky = 0x42FC70;           // Db_UpdateSky
constexpr std::uint32_t kStopFade = 0x4C8F30;            // Utils_StopFade
constexpr std::uint32_t kGameFrameRate = 0x4DAE00;       // FrameRate_Update
constexpr std::uint32_t kQuitCombo = 0x452D30;           // Front_QuitCombo
constexpr std::uint32_t kScreenNothing = 0x46BE80;       // CardScreen_Nothing
constexpr std::uint32_t kScreenRunWrapper = 0x46BE90;    // CardScreen_RunWrapper

constexpr std::uint32_t kAssertStillBusy = 0x5345F0;
constexpr std::uint32_t kAssertBadState = 0x5345D8;

constexpr std::uint32_t kSoundCardAccept = 180;

// Font object fields.
constexpr std::uint32_t kFontAlignX = 4, kFontAlignY = 8, kFont12 = 12, kFont16 = 16, kFontByte33 = 33,
                        kFont36 = 36, kFont40 = 40, kFontScale = 48;
constexpr std::uint32_t kHalfScale = 2048;

// The longest scripted text: four characters a value.
constexpr int kScriptedTextValues = 64;

guest::RuntimeMainmenuScreensCardObjectView card_view(flat_memory::RetailMemory& memory, std::uint32_t window) {
  return {memory, window};
}

}  // namespace

// Builds from the base window outwards: window, font, card state, then text box. The vtable word
// is written after the base constructor because vcall_window picks the card's own routines by that
// word.
std::uint32_t MainMenu::card_construct(std::uint32_t window) {
  auto& memory = screen.memory;
  screen.windows->window_construct(window, 0, 0, -1, -1);
  const std::uint32_t font = window + kCardFont;
  screen.font_construct(font);
  screen.engine(kConstructCardState, {window + kCardManager});
  set_word_at(memory, window, kCardVtable);
  // Starting at 1 lets the first change to 0 count as the card's answer in card_update; from 0
  // that branch, with its scan for saves, would be passed over.
  set_word_at(memory, window + kCardBusy, 1);
  card_view(memory, window).set_field_d4c(kStateStart);
  card_view(memory, window).set_field_d54(0);

  screen.menus->copy_font_fields(font, screen.find_font(kCardFontName));
  set_word_at(memory, font + kFontAlignX, 1);
  set_word_at(memory, font + kFontAlignY, 3);
  screen.fonts->set_rgb(font, 128, 128, 128);
  set_byte_at(memory, font + kFontByte33, 1);
  for (const std::uint32_t field : {kFont12, kFont16, kFont36, kFont40}) set_word_at(memory, font + field, 2);
  set_word_at(memory, font + kFontScale, kHalfScale);

  std::uint32_t box = screen.operator_new(kTextBoxSize);
  if (box != 0) {
    screen.services.note("textbox_construct", {box, font, kTextBoxFirstText, 1, kTextBoxCentre}, {});
    box = screen.services.value("textbox_construct", 0);
  }
  set_word_at(memory, window + kCardBox, box);
  set_word_at(memory, box + kTextBoxField4, 1);
  set_word_at(memory, window + kCardDelay, 0);
  card_view(memory, window).set_field_d5c(0);
  return window;
}

// Undoes card_construct in reverse order and leaves the window's own block to card_delete. The box
// word is not cleared, so this must run only once per constructed window.
void MainMenu::card_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window, kCardVtable);
  const std::uint32_t box = word_at(memory, window + kCardBox);
  if (box != 0) screen.services.note("virtual_delete", {box, 1}, {});
  screen.engine(kResetVtable, {window + kCardManager});
  screen.font_destroy(window + kCardFont);
  screen.windows->window_destroy(window);
}

// Bit 0 of the flags asks for the block to be freed as well: 1 destroys and frees, 0 or 2 only
// destroys. After a freeing call the returned address is no longer usable.
std::uint32_t MainMenu::card_delete(std::uint32_t window, std::uint32_t flags) {
  card_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

// Moves the check on by one step. While the card is busy only the base window updates; the card's
// answer leads to the save scan; after that the state word chooses between the load and the
// failure countdown. A result of 1 ends the check.
void MainMenu::card_update(std::uint32_t window) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  const std::uint32_t manager = window + kCardManager;
  const std::uint32_t busy_word = window + kCardBusy;
  // Read before the call below, which is handed the address of this word; the old and new values
  // together show the moment the card answers.
  const std::uint32_t was_busy = word_at(memory, busy_word);
  screen.engine(kMapCardResult, {manager, busy_word});
  if (services.host == nullptr) set_word_at(memory, busy_word, services.value(engine_name(kMapCardResult), 0));
  const std::uint32_t busy = word_at(memory, busy_word);
  // Only 1 means still waiting. Another nonzero value passes this test, skips the scan and reaches
  // the busy assertion below.
  if (busy == 1) {
    screen.windows->window_update(window);
    return;
  }

  if (was_busy != 0 && busy == 0 && screen.engine_value(kGetCardState, {manager}) == 0) {
    // The card has just answered and can be read.
    screen.engine(kScanSaveFiles, {manager, kCareerSave});
    if (screen.engine_value(kCountOfType, {manager, kCareerSave}) != 0) {
      set_word_at(memory, window + kCardDelay, kLoadDelay);
      const std::uint32_t newest = screen.engine_value(kNewestFile, {manager});
      const std::uint32_t name = screen.engine_value(kDisplayName, {manager, newest});
      const std::uint32_t format = global_word(memory, kLoadingFormat);
      std::string text;
      if (services.host != nullptr) {
        text = pcplatform::crt::format(text_up_to(memory, format, kTextLimit), {text_up_to(memory, name, kTextLimit)}, {});
      } else {
        services.note("sprintf", {format, name}, text_up_to(memory, format, kTextLimit));
        text = scripted_text();
      }
      card_set_text(card_view(memory, window).field_d50(), 0, text);
      card_view(memory, window).set_field_d4c(kStateLoading);
    } else {
      card_view(memory, window).set_field_d54(1);  // no career save: nothing to load
    }
  }
  if (busy != 0) services.assert_failed(kAssertStillBusy);
  // Read after the scan, so a loading state set just above already counts in this update. The copy
  // is not refreshed afterwards: a load that fails below starts its countdown in the next update.
  const std::uint32_t state = word_at(memory, window + kCardState);
  // A nonzero card state ends the check, except in the failed state, where the text stays up until
  // its countdown or a press ends it.
  if (screen.engine_value(kGetCardState, {manager}) != 0 && state != kStateFailed) {
    card_view(memory, window).set_field_d54(1);  // no usable card
  }

  // Tests the word afresh because the lines above may have just ended the check. With no career
  // save the state is still 4, which would otherwise fall to the bad-state assertion.
  if (word_at(memory, window + kCardResult) == 0) {
    if (state == kStateLoading) {
      if (int_at(memory, window + kCardDelay) <= 0) {
        services.note("alloc", {kSaveBufferSize, 0, 1, 0}, {});
        const std::uint32_t buffer = services.value("alloc", 0);
        screen.engine(kAddSaveBuffer, {manager, buffer, kSaveBufferSize});
        const std::uint32_t newest = screen.engine_value(kNewestFile, {manager});
        if (screen.engine_value(kLoadFile, {manager, newest, kCareerSave}) == 0) {
          const std::uint32_t failed = global_word(memory, kFailedText);
          card_set_text(card_view(memory, window).field_d50(), failed, text_up_to(memory, failed, kTextLimit));
          card_view(memory, window).set_field_d4c(kStateFailed);
          card_view(memory, window).set_field_d5c(kFailureFrames);
          screen.engine(kResetSaveImage);
        } else {
          // The copy has to come first: the apply routine is passed no address, and the buffer is
          // deleted right after this branch.
          services.note("mem_copy", {kCareerImage, buffer, kCareerImageBytes}, {});
          screen.engine(kApplyLoadedSave);
          card_view(memory, window).set_field_d54(1);
        }
        services.note("mem_delete", {buffer}, {});
      }
    } else if (state == kStateFailed) {
      // From 45, the next update stores 44, the 45th stores 0 and the 46th stores -1, which sets
      // the result. A count of 0 therefore still leaves the text up for one more draw.
      const std::int32_t left = int_at(memory, window + kCardCountdown) - 1;
      card_view(memory, window).set_field_d5c(left);
      if (left < 0) card_view(memory, window).set_field_d54(1);
      if (global_byte(memory, kCross1) != 0 || global_byte(memory, kCross2) != 0) {
        screen.sfx(kSoundCardAccept);
        set_global_byte(memory, kCross1, 0);
        set_global_byte(memory, kCross2, 0);
        card_view(memory, window).set_field_d54(1);
      }
    } else {
      services.assert_failed(kAssertBadState);
    }
  }
  screen.windows->window_update(window);
}

void MainMenu::card_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  if (word_at(memory, window + kCardResult) == 0) {
    const std::uint32_t box = word_at(memory, window + kCardBox);
    if (word_at(memory, window + kCardBusy) == 1) {
      const std::uint32_t reading = global_word(memory, kReadingText);
      card_set_text(box, reading, text_up_to(memory, reading, kTextLimit));
      screen.menus->vcall_item("textbox_v1", box, kTextBoxDraw);
    }
    // Clearing bit 1 matches both 9 and 11 (binary 1001 and 1011, both giving 9), while 4 stays 4,
    // so the box is drawn here in the loading and failed states only.
    if ((word_at(memory, window + kCardState) & ~2u) == kStateLoading) {
      const std::uint32_t delay = word_at(memory, window + kCardDelay);
      // Counted here and not in card_update, so the load cannot begin until the text has been
      // drawn. The test for 0 keeps the unsigned word from wrapping.
      if (delay != 0) set_word_at(memory, window + kCardDelay, delay - 1);
      screen.menus->vcall_item("textbox_v1", box, kTextBoxDraw);
    }
  }
  screen.windows->window_draw(window, x_offset, y_offset);
}

std::uint32_t MainMenu::card_result(std::uint32_t window) { return word_at(screen.memory, window + kCardResult); }

// Without a live host only the host text is recorded. With one, a nonzero address is passed on as
// it is, and address 0 first puts the host text in the scratch area, where it replaces the text
// laid there before.
void MainMenu::card_set_text(std::uint32_t box, std::uint32_t text, const std::string& host_text) {
  auto& services = screen.services;
  if (services.host == nullptr) {
    services.note("textbox_set_text", {box}, host_text);
    return;
  }
  if (text == 0) {
    // A save's display name comes from the card: the text is cut to the room it has.
    const std::string fitted = host_text.substr(0, kScratchTextRoom);
    screen.memory.ensure_region(kScratchText, fitted.size() + 1, fitted.size() + 1);
    screen.write_string(kScratchText, fitted);
    text = kScratchText;
  }
  services.note("textbox_set_text", {box, text}, host_text);
}

// Characters come lowest byte first: 0x00434241 gives A, B, C, and its zero top byte ends the text
// without asking for another value. With no zero byte the text stops after 64 values, at 256
// characters.
std::string MainMenu::scripted_text() {
  const std::string name = "sprintf";
  std::string text;
  for (int n = 0; n < kScriptedTextValues; ++n) {
    const std::uint32_t value = screen.services.value(name, 0);
    for (int i = 0; i < 4; ++i) {
      const char c = static_cast<char>((value >> (8 * i)) & 0xFF);
      if (c == '\0') return text;
      text.push_back(c);
    }
  }
  return text;
}

void MainMenu::card_register(std::uint32_t record) {
  set_word_at(screen.memory, record + 0, kScreenNothing);
  set_word_at(screen.memory, record + 12, kScreenRunWrapper);
}

void MainMenu::card_run_wrapper(std::uint32_t /*unused*/, std::uint32_t result) {
  set_word_at(screen.memory, result, card_run());
}

// Runs the card window in a loop until it has a result or the quit combination answers. The sky
// colour is zero for that time, and the old value is put back on either way out of the loop.
std::uint32_t MainMenu::card_run() {
  auto& memory = screen.memory;
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  // Both fonts are loaded ahead of card_construct, which looks one of them up by name, and are
  // unloaded only after the window is deleted.
  screen.font_load(kScreenFontName);
  screen.font_load(kCardFontName);
  const std::uint32_t window = screen.operator_new(kCardSize);
  if (window == 0) throw RetailFailure("operator new gave no block for the card check window in CardScreen_Main");
  card_construct(window);
  // Drops presses left from before, so that an old Cross cannot dismiss the failure text; the
  // second call after the loop keeps this screen's presses from whatever runs next.
  clear_pad_triggers(screen);
  screen.engine(kStopFade);

  std::uint32_t result = 0;
  for (;;) {
    frame_tick();
    poll_input();
    screen.engine(kGameFrameRate);
    screen.engine(kUpdateMenuSound);
    screen.engine(kFlipClear);
    screen.engine(kUpdateActions);
    // Read before the update, so the frame whose update ends the check still gets its draw call
    // and its wait; the loop is left one frame later.
    result = card_result(window);
    if (result == 1 || result == 2) break;
    if ((screen.engine_value(kQuitCombo) & 0xFF) != 0) break;
    vcall_window("card_update", window, kSlotUpdate);
    vcall_window("card_draw", window, kSlotDraw, {0, 0});
    end_frame();
  }

  set_global_word(memory, kSkyColour, sky);
  vcall_window("virtual_delete", window, kSlotDelete, {1});
  screen.font_unload(kScreenFontName);
  screen.font_unload(kCardFontName);
  clear_pad_triggers(screen);
  // Leaving by the quit combination has a result of 0 or another value than 1 and 2, and so
  // returns 0 just like a finished check; 2 alone gives -1.
  return result == 2 ? 0xFFFFFFFF : 0;
}

}  // namespace plankrun::runtime::frontend
