// The loading screen: what is shown while a level, a replay or the park editor
// loads (a picture, a title and body lines, prompts), and the progress bar
// that the loading code steps, paced by the time the load is expected to take.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/goal_screens/loading_state.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_half;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::word_at;
using namespace loading;

constexpr std::uint32_t kCareerLoadingScreen = 0x415B30;  // Career_LoadingScreen
constexpr std::uint32_t kFontIsLoaded = 0x44AF90;         // Font_IsLoaded
constexpr std::uint32_t kFontDraw = 0x44A070;             // Font_Draw
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;     // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;      // FrameRate_Update
constexpr std::uint32_t kFlipClear = 0x4304B0;            // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;    // CalcPolyBufferEnd
constexpr std::uint32_t kDisplayDraw = 0x430510;          // Db_DisplayDraw
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kModeUsesNet = 0x4DE150;          // NetGame_ModeUsesNet
// The display-rectangle routines of the PSX layer: fill, wait for drawing,
// read into memory, write from memory.
constexpr std::uint32_t kFillRect = 0x4E8730;
constexpr std::uint32_t kDrawSync = 0x4E8740;
constexpr std::uint32_t kReadRect = 0x4E8750;
constexpr std::uint32_t kWriteRect = 0x4E8770;

constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kCurrentLevel = 0x56A898;
constexpr std::uint32_t kLevelTable = 0x53C240;  // 428-byte records; byte +0 the competition flag
constexpr std::uint32_t kLevelRecordSize = 428;
constexpr std::uint32_t kReplayFrames = 0x56B8D4;  // i16
constexpr std::uint32_t kReplayPaused = 0x561990;
constexpr std::uint32_t kParkEditorEntry = 0x561CA9;
constexpr std::uint32_t kParkTestPlay = 0x561CA8;
constexpr std::uint32_t kCustomPark = 0x5614C4;
constexpr std::uint32_t kFrontEndWord = 0x561C98;
constexpr std::uint32_t kTypeWord = 0x52E088;

// Log texts by game mode.
constexpr std::uint32_t kLogCareer = 0x52E164, kLogMode2 = 0x52E148, kLogMode3 = 0x52E120, kLogOther = 0x52E0FC;

// Pictures and text lists.
constexpr std::uint32_t kParkPicture = 0x52E0EC;
constexpr std::uint32_t kParkEditorLines = 0x52E188;
constexpr std::uint32_t kReplayPicture = 0x52E0A0;
constexpr std::uint32_t kPlainLines = 0x52E08C;
constexpr std::uint32_t kLevel9Picture = 0x52E0D4;
constexpr std::uint32_t kLevel8Picture = 0x52E0E0;
constexpr std::uint32_t kTestPlayLines = 0x52E1AC;
constexpr std::uint32_t kCompetitionPictures[3][2] = {{2, 0x52E0B0}, {7, 0x52E0C8}, {5, 0x52E0BC}};

// The bar LoadingScreen_Start begins.
constexpr std::uint32_t kBarTop = 210, kBarLength = 200, kBarThickness = 3;
constexpr std::uint32_t kTicksPerSecond = 60;
constexpr std::int32_t kScreenMiddle = 256;

// Text list layout.
constexpr std::int32_t kTitleX = 256, kTitleY = 60, kBodyX = 26, kBodyY = 90, kBodyStep = 15;
constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace

void GoalScreens::loading_start(std::uint32_t type) {
  // Text lists shown while a mode 2..10 loads, by mode - 2 (none in mode 6).
  static constexpr std::uint32_t captions[9] = {0x52E1CC, 0x52E1E8, 0x52E1CC, 0x52E204, 0,
                                                0x52E224, 0x52E244, 0x52E264, 0x52E288};
  auto& memory = screen.memory;
  const std::uint32_t byte_type = type & 0xFFu;
  set_global_byte(memory, kType, byte_type);
  set_global_word(memory, kDone, 0);
  set_global_word(memory, kTypeWord, byte_type);

  const std::int32_t mode = global_int(memory, kGameMode);
  const std::uint32_t log = mode == 1 ? kLogCareer : mode == 2 ? kLogMode2 : mode == 3 ? kLogMode3
                            : mode >= 4 ? kLogOther : 0;
  if (log != 0) screen.services.note("printf_log", {log}, {});

  std::uint32_t seconds = 13;
  const std::int32_t level = global_int(memory, kCurrentLevel);
  const auto competition_flag = [&] {
    return global_byte(memory, kLevelTable + kLevelRecordSize * static_cast<std::uint32_t>(level));
  };
  if (global_byte(memory, kParkEditorEntry) != 0) {
    loading_show(kParkPicture, kParkEditorLines, 2);
    seconds = 10;
  } else if (global_byte(memory, kReplayPaused) != 0 || global_half(memory, kReplayFrames) != 0) {
    loading_show(kReplayPicture, kPlainLines, 0);
    const std::uint32_t frames = global_half(memory, kReplayFrames);
    seconds = frames == 1 || frames == 0xFFFF ? 12 : 17;
  } else if (mode == 1 && competition_flag() == 0) {
    if (level == 9) {
      loading_show(kLevel9Picture, kPlainLines, 0);
    } else if (level == 8) {
      loading_show(kLevel8Picture, kPlainLines, 0);
    } else {
      screen.engine(kCareerLoadingScreen, {global_word(memory, kFrontEndWord) != 0 ? 2u : byte_type});
    }
  } else if (global_byte(memory, kParkTestPlay) != 0) {
    loading_show(kParkPicture, kTestPlayLines, type);
    seconds = 16;
  } else if (mode == 1) {
    std::uint32_t background = 0;
    for (const auto& [competition_level, picture] : kCompetitionPictures) {
      if (level == static_cast<std::int32_t>(competition_level)) background = picture;
    }
    if (background == 0 && host_options().judge_level >= 0) background = kParkPicture;
    if (background != 0) loading_show(background, kPlainLines, type);
  } else {
    if (mode >= 2 && mode <= 10 && captions[mode - 2] != 0) loading_show(kParkPicture, captions[mode - 2], 0);
    seconds = global_byte(memory, kCustomPark) != 0 ? 17 : 13;
  }
  loading_begin_progress(seconds, kBarTop, kBarLength, kBarThickness);
}

std::uint32_t GoalScreens::setup_text_fonts() {
  struct Setup {
    std::uint32_t file, font, header_at;
    const FontHeader& header;
  };
  const bool live = screen.services.host != nullptr;
  const Setup setups[2] = {{kTitleFontFile, live ? kTitleFont : kScriptedFont, kTitleFont, kTitleHeader},
                           {kBodyFontFile, live ? kBodyFont : kScriptedFont, kBodyFont, kBodyHeader}};
  std::uint32_t loaded = 0;
  for (std::uint32_t i = 0; i < 2; ++i) {
    const Setup& s = setups[i];
    const std::string name = screen.memory.cstring(s.file, kTextLimit);
    if (screen.engine_value(kFontIsLoaded, {s.file}, name) == 0) {
      screen.font_load(s.file);
      loaded |= 1u << i;
    }
    screen.menus->copy_font_fields(s.font, screen.find_font(s.file));
    set_font_header(screen.memory, s.header_at, s.header);
  }
  return loaded;
}

void GoalScreens::unload_text_fonts(std::uint32_t loaded) {
  if ((loaded & 1u) != 0) screen.font_unload(kTitleFontFile);
  if ((loaded & 2u) != 0) screen.font_unload(kBodyFontFile);
}

void GoalScreens::draw_text_list(std::uint32_t lines, bool network_ask) {
  // A list word of 0 (nothing was shown) has no lines.
  if (lines == 0) return;
  auto& memory = screen.memory;
  const bool live = screen.services.host != nullptr;
  for (std::uint32_t k = 0;; ++k) {
    const std::uint32_t text = word_at(memory, lines + 4 * k);
    // A text word of 0 ends the list as an empty text does: its text would
    // be read at guest 0.
    if (text == 0) return;
    const std::string shown = memory.cstring(text, kTextLimit);
    if (shown.empty()) return;
    if (network_ask && (screen.engine_value(kModeUsesNet) & 0xFFu) != 0) return;
    if (k == 0) {
      screen.engine(kFontDraw, {live ? kTitleFont : kScriptedFont, word(kTitleX), word(kTitleY), text, 0}, shown);
    } else {
      const std::int32_t y = kBodyY + kBodyStep * static_cast<std::int32_t>(k - 1);
      screen.engine(kFontDraw, {live ? kBodyFont : kScriptedFont, word(kBodyX), word(y), text, 0}, shown);
    }
  }
}

void GoalScreens::loading_show(std::uint32_t background, std::uint32_t lines, std::uint32_t type) {
  auto& memory = screen.memory;
  const bool live = screen.services.host != nullptr;
  const std::uint32_t title_font = live ? kTitleFont : kScriptedFont;
  const std::uint32_t body_font = live ? kBodyFont : kScriptedFont;

  memory.ensure_region(kTitleFont, kFontsRegionSize, kFontsRegionSize);
  screen.font_construct(title_font);
  screen.font_construct(body_font);
  set_global_byte(memory, kChecklistFlag, 0);
  set_global_word(memory, kTextList, lines);
  const std::uint32_t loaded = setup_text_fonts();

  set_global_word(memory, kBackground, screen.background_sprite(background));
  switch (type & 0xFFu) {
    case 2:
      set_global_word(memory, kBackPrompt, screen.prompt(kBackKey, kPromptText, title_font, 234, kPromptY));
      break;
    case 1:
      set_global_word(memory, kConfirmPrompt, screen.prompt(kConfirmKey, kPromptText, title_font, 234, kPromptY));
      break;
    default:
      set_global_word(memory, kBackPrompt, screen.prompt(kBackKey, kPromptText, title_font, 164, kPromptY));
      set_global_word(memory, kConfirmPrompt, screen.prompt(kConfirmKey, kPromptText, title_font, 306, kPromptY));
      break;
  }

  // Once into each display buffer.
  for (int buffer = 0; buffer < 2; ++buffer) {
    screen.game_frame_tick();
    screen.engine(kUpdateFrameClock);
    screen.engine(kFrameRateUpdate);
    screen.engine(kFlipClear);
    screen.engine(kCalcPolyBufferEnd);
    draw_text_list(lines, false);
    screen.draw_background(global_word(memory, kBackground));
    screen.engine(kDrawSync, {0});
    screen.engine(kPause, {1});
    screen.engine(kDisplayDraw);
  }

  unload_text_fonts(loaded);
  screen.font_destroy(body_font);
  screen.font_destroy(title_font);
}

std::string loading::scratch_rectangle(ScreenKit& screen, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                      std::uint32_t height) {
  screen.scratch_line({});
  std::string bytes;
  std::uint32_t at = kScratchLine;
  for (std::uint32_t v : {x, y, width, height}) {
    set_half_at(screen.memory, at, v & 0xFFFFu);
    at += 2;
    bytes.push_back(static_cast<char>(v & 0xFFu));
    bytes.push_back(static_cast<char>((v >> 8) & 0xFFu));
  }
  return bytes;
}

void GoalScreens::loading_begin_progress(std::uint32_t seconds, std::uint32_t y, std::uint32_t width,
                                         std::uint32_t height) {
  auto& memory = screen.memory;
  const std::uint32_t x = word(kScreenMiddle - static_cast<std::int32_t>(width) / 2);
  set_global_word(memory, kActive, 1);
  set_global_word(memory, kElapsed, 0);
  set_global_word(memory, kStartTick, global_word(memory, kTickCounter));
  set_global_word(memory, kBarHeight, height);
  set_global_word(memory, kDuration, seconds * kTicksPerSecond);
  set_global_word(memory, kBarWidth, width);
  set_global_word(memory, kBarX, x);
  set_global_word(memory, kBarY, y);
  screen.engine(kFillRect, {kScratchLine}, scratch_rectangle(screen, x, y, width, height));
}

void GoalScreens::loading_update_progress() {
  auto& memory = screen.memory;
  if (global_word(memory, kDone) != 0 || global_word(memory, kActive) == 0) return;
  const std::uint32_t duration = global_word(memory, kDuration);
  std::uint32_t elapsed = global_word(memory, kTickCounter) - global_word(memory, kStartTick);
  set_global_word(memory, kElapsed, elapsed);
  if (elapsed > duration) {
    elapsed = duration;
    set_global_word(memory, kElapsed, elapsed);
  }
  const std::uint32_t x = global_word(memory, kBarX), y = global_word(memory, kBarY);
  const std::uint32_t height = global_word(memory, kBarHeight), full = global_word(memory, kBarWidth);
  if (duration != 0) {
    const std::uint64_t width = std::uint64_t{elapsed} * full / duration;
    const std::uint32_t green = (elapsed & 0xFFFFFF00u) | (global_word(memory, kGreen) & 0xFFu);
    screen.engine(kFillRect, {kScratchLine, 150, green, 0},
                  scratch_rectangle(screen, x, y, static_cast<std::uint32_t>(width), height));
  } else {
    screen.engine(kFillRect, {kScratchLine, 0, 0, 255}, scratch_rectangle(screen, x, y, full, height));
  }
  set_global_word(memory, kGreen, 0);
}

void GoalScreens::loading_tick(std::uint8_t flag) {
  auto& memory = screen.memory;
  loading_update_progress();
  const std::uint32_t now = global_word(memory, kElapsed);
  const std::uint32_t before = global_word(memory, kPreviousElapsed);
  if (flag != 0 && now > before) {
    set_global_word(memory, kDuration, global_word(memory, kDuration) + (now - before) - 2);
  }
  set_global_word(memory, kPreviousElapsed, now);
}

void GoalScreens::loading_end_progress() { set_global_word(screen.memory, kActive, 0); }

void GoalScreens::loading_copy_frame() {
  auto& memory = screen.memory;
  const auto i16 = [&](std::uint32_t address) {
    return static_cast<std::int32_t>(static_cast<std::int16_t>(global_half(memory, address)));
  };
  const std::int32_t x = i16(kBarX), y = i16(kBarY), width = i16(kBarWidth), height = i16(kBarHeight);
  screen.services.note("alloc", {word(height * width * 2), 0, 1, 0}, {});
  const std::uint32_t buffer = screen.services.value("alloc", 0);
  screen.engine(kDrawSync, {0});
  screen.engine(kReadRect, {kScratchLine, buffer}, scratch_rectangle(screen, word(x), word(y + 256), word(width),
                                                                  word(height)));
  screen.engine(kDrawSync, {0});
  screen.engine(kWriteRect, {kScratchLine, buffer}, scratch_rectangle(screen, word(x), word(y), word(width),
                                                                   word(height)));
  screen.engine(kDrawSync, {0});
  screen.services.note("mem_delete", {buffer}, {});
}

}  // namespace plankrun::runtime::frontend
