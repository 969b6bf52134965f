// The shell's displays: the blinking demo line, the career points line, the
// HORSE words, a full-screen picture shown for two frames, and the screen
// clear that ends a fade.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_int;
using core::views::global_word;
using core::views::set_global_word;
using core::views::word_at;

constexpr std::uint32_t kFontDraw = 0x44A070;           // Font_Draw
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;   // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;    // FrameRate_Update
constexpr std::uint32_t kFlipClear = 0x4304B0;          // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;  // CalcPolyBufferEnd
constexpr std::uint32_t kSpriteCreate = 0x4D74A0;       // D3DSprite_Create
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;      // D3DSprite_Destroy
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;    // D3D_BuildSpriteQuad
constexpr std::uint32_t kEmpty8730 = 0x4E8730;          // PsxStub_ReturnZero_004e8730
constexpr std::uint32_t kEmpty8740 = 0x4E8740;          // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kDisplayDraw = 0x430510;        // Db_DisplayDraw

constexpr std::uint32_t kDemoFont = 0x5619E0;
constexpr std::uint32_t kDemoBlink = 0x52BF3C;  // i32 counter
constexpr std::uint32_t kDemoText = 0x52E484;
constexpr std::int32_t kDemoBlinkPeriod = 48;
// Counts from 48 down to 13 draw the line and 12 down to 1 hide it: 36 calls on, 12 off.
constexpr std::int32_t kDemoHiddenBelow = 13;

constexpr std::uint32_t kFirstSkater = 0x56A858;     // the first player's skater record
constexpr std::uint32_t kSkaterCareerIndex = 0x2CC0;
constexpr std::uint32_t kCareerPoints = 8;           // in a career record
constexpr std::uint32_t kPointsLabel = 0x52E924;
constexpr std::uint32_t kPointsFormat = 0x52C610;       // below 1000
constexpr std::uint32_t kPointsFormatLong = 0x52C618;   // 1000 or more
constexpr std::uint32_t kPointsLine = 0x561BD0;
constexpr std::uint32_t kPointsStatus = 14;
// Keeps the thousands part at three digits or fewer.
constexpr std::uint32_t kPointsLimit = 999999;

constexpr std::uint32_t kHorseWord = 0x56A478;
constexpr std::uint32_t kHorseLabels[2] = {0x52E488, 0x52E48C};

constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kOrderingTableStart = 0x88;
constexpr std::uint32_t kFadeWord = 0x56E310;

constexpr std::uint64_t kShortText = 64;
constexpr std::uint64_t kFormatLimit = 16;
constexpr std::uint64_t kFileNameLimit = 256;
constexpr std::uint64_t kWordLimit = 256;

// A rectangle as the call text of the empty clear routine: x, y, width and
// height as little-endian uint16.
std::string rectangle(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height) {
  std::string bytes;
  // Low byte first, so a height of 511 becomes FF 01.
  for (std::uint16_t v : {x, y, width, height}) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  }
  return bytes;
}

}  // namespace

void FrontScreens::demo_font_construct() { screen.font_construct(kDemoFont); }

// Counts down once a call, so the blink rate follows the rate of calls. The counter must start at
// 1 or more: from 0 it would step to -1 and the line would stay hidden.
void FrontScreens::demo_mode_blink() {
  auto& memory = screen.memory;
  const std::int32_t n = global_int(memory, kDemoBlink) - 1;
  set_global_word(memory, kDemoBlink, static_cast<std::uint32_t>(n));
  // Reaching 0 reloads the counter and draws in the same call. This must be tested before the
  // hidden range, because 0 is also below 13.
  if (n == 0) {
    set_global_word(memory, kDemoBlink, kDemoBlinkPeriod);
  } else if (n < kDemoHiddenBelow) {
    return;
  }
  const std::uint32_t text = global_word(memory, kDemoText);
  const std::string shown = memory.cstring(text, kShortText);
  // With two players the line is drawn twice, a quarter and three quarters of the way across a
  // 512-wide screen; otherwise once in the middle.
  if (global_word(memory, shell::kPlayers) == 2) {
    screen.engine(kFontDraw, {kDemoFont, 128, 20, text, 0}, shown);
    screen.engine(kFontDraw, {kDemoFont, 384, 20, text, 0}, shown);
  } else {
    screen.engine(kFontDraw, {kDemoFont, 256, 20, text, 0}, shown);
  }
}

void FrontScreens::print_demo() {
  auto& memory = screen.memory;
  if (global_word(memory, shell::kGameMode) != 1 || global_word(memory, shell::kStatus) != kPointsStatus) return;
  // The skater record gives the index of a career record, and the points are read from that
  // record.
  const std::uint32_t record = word_at(memory, global_word(memory, kFirstSkater) + kSkaterCareerIndex);
  const std::uint32_t points =
      word_at(memory, shell::kCareerRecords + shell::kCareerRecordSize * record + kCareerPoints);
  mess_justify(2);
  mess_scale(192);
  mess_rgb(128, 128, 32);
  const std::string label = memory.cstring(global_word(memory, kPointsLabel), kShortText);
  // The cap affects what is drawn; the stored points are not changed.
  const std::uint32_t shown = points > kPointsLimit ? kPointsLimit : points;
  std::string line;
  // 12345 is passed as 12 and 345. 1005 is passed as 1 and 5, so any leading zeros have to come
  // from the long format itself. Testing the uncapped points picks the same branch, as the cap is
  // far above 999.
  if (points > 999) {
    line = retail_format(memory.cstring(kPointsFormatLong, kFormatLimit), {label},
                         {static_cast<int>(shown / 1000), static_cast<int>(shown % 1000)});
  } else {
    line = retail_format(memory.cstring(kPointsFormat, kFormatLimit), {label}, {static_cast<int>(shown)});
  }
  sprintf_to(kPointsLine, line);
  mess_text(480, 32, kPointsLine);
  // Puts the justification back to 0, so that later texts do not inherit this line's setting.
  mess_justify(0);
}

// If no record can be allocated, the file is not opened and the sprite stays 0. The two frames
// still run and the clean-up is skipped.
void FrontScreens::display_screen(std::uint32_t name) {
  auto& memory = screen.memory;
  const std::uint32_t record = screen.crt_new(28);
  std::uint32_t sprite = 0;
  if (record != 0) {
    screen.services.note("file_open", {name, 1}, memory.cstring(name, kFileNameLimit));
    const std::uint32_t data = screen.services.value("file_open", 0);
    sprite = screen.engine_value(kSpriteCreate, {record, data, name, 1});
  }
  for (int frame = 0; frame < 2; ++frame) {
    screen.game_frame_tick();
    screen.engine(kUpdateFrameClock);
    screen.engine(kFrameRateUpdate);
    screen.engine(kFlipClear);
    screen.engine(kCalcPolyBufferEnd);
    // Read again in each pass, after the flip call, so the quad goes to the table of the buffer
    // that is current by then.
    const std::uint32_t table = word_at(memory, global_word(memory, kDisplayBuffer) + kOrderingTableStart);
    screen.engine(kBuildSpriteQuad, {sprite, table, 0, 0});
    screen.engine(kEmpty8740, {0});
    screen.engine(kPause, {1});
    // Ends the frame: the quad has to be in the table before the display is drawn.
    screen.engine(kDisplayDraw);
  }
  if (sprite != 0) {
    // The sprite is taken down first and its memory released after, the reverse of how it was
    // made.
    screen.engine(kSpriteDestroy, {sprite});
    screen.services.note("crt_delete", {sprite}, {});
  }
}

// The argument is the address of two 32-bit letter counts, one per player.
void FrontScreens::horse_display_words(std::uint32_t counts) {
  auto& memory = screen.memory;
  mess_scale(256);
  mess_justify(0);
  for (std::uint32_t player = 0; player < 2; ++player) {
    const std::uint32_t letters = word_at(memory, counts + 4 * player);
    std::string shown = memory.cstring(kHorseWord, kWordLimit);
    // Works on a fresh copy, so the word in memory stays whole for the other player. With the word
    // HORSE, a count of 2 shows HO--- and a count of 5 or more shows it in full.
    for (std::size_t i = letters; i < shown.size(); ++i) shown[i] = '-';
    if (player == 0) {
      mess_rgb(80, 80, 128);
    } else {
      mess_rgb(128, 80, 80);
    }
    const std::int32_t x = player == 0 ? 86 : 426;
    mess_text(x, 32, global_word(memory, kHorseLabels[player]));
    // 340 * player + 86 gives 86 and 426, the same x as the label above it.
    mess_line(static_cast<std::int32_t>(340 * player + 86), 48, shown);
  }
}

void FrontScreens::clear_screen() {
  set_global_word(screen.memory, kFadeWord, 0);
  // The area is covered in two parts, rows 0 to 510 here and row 511 below, which together make
  // 512 by 512.
  screen.engine(kEmpty8730, {kScratchLine, 0, 0, 0}, rectangle(0, 0, 512, 511));
  screen.engine(kEmpty8740, {0});
  screen.engine(kEmpty8730, {kScratchLine, 0, 0, 0}, rectangle(0, 511, 512, 1));
  screen.engine(kEmpty8740, {0});
}

}  // namespace plankrun::runtime::frontend
