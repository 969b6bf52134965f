// The career loading checklist: while a career level loads, its name and ten
// goals, a mark before each goal the current character has got and the goal's
// money at the right, drawn for two frames. The page's sprites, prompts and
// font stay for the goals screen, which draws them and frees them.
#include <bit>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/createobj/create_obj_kit.h"
#include "runtime/frontend/goal_screens/loading_state.h"
#include "runtime/frontend/text/font_tools.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::global_word;
using core::views::int_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
namespace loading = frontend::loading;

// Prepares the font, sprites and prompts once, then draws the same page in two passes through
// retail routines called by address. Setup has to come first: the prompts are given the font
// record, and the drawing loop reads the sprites back from guest words. Each pass ticks the game,
// flips and clears, issues text, marks and background, and then displays. The title and the money
// amounts share one text buffer, so each string is drawn before the next is written.
constexpr std::uint32_t kFontLoad = 0x44ADA0;          // Font_Load
constexpr std::uint32_t kFontConstruct = 0x449CA0;     // Font_Construct
constexpr std::uint32_t kFontFind = 0x44B000;          // Font_Find
constexpr std::uint32_t kSetMapping = 0x44ABB0;        // Font_SetMapping
constexpr std::uint32_t kFontDraw = 0x44A070;          // Font_Draw
constexpr std::uint32_t kOpenLoad = 0x448DD0;          // FileIO_OpenLoad
constexpr std::uint32_t kSpriteCreate = 0x4D74A0;      // D3DSprite_Create
constexpr std::uint32_t kPromptConstruct = 0x4A1B40;   // PromptWindow_Construct
constexpr std::uint32_t kGameFrameTick = 0x4F7CE0;     // Game_FrameTick
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;  // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;   // FrameRate_Update
constexpr std::uint32_t kFlipClear = 0x4304B0;         // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kCareerGot = 0x414030;         // Career_Got
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;   // D3D_BuildSpriteQuad
constexpr std::uint32_t kDrawSync = 0x4E8740;          // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kDisplayDraw = 0x430510;       // Db_DisplayDraw

// Strings built on the host are written here because the font routine takes a guest address.
constexpr std::uint32_t kTextBuffer = 0x7FF01E00, kTextBufferSize = 256;
constexpr std::uint32_t kFontRecordSize = 332;
constexpr std::uint32_t kTickCounter = 0x56E31C;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kOrderingTableEntry = 132, kOrderingTableStart = 136;  // in a display buffer

constexpr std::uint32_t kBackgroundName = 0x525304, kMarkName = 0x5252F4;
constexpr std::uint32_t kSpriteRecordSize = 28, kPromptWindowSize = 176, kPromptDrop = 20;

constexpr std::uint32_t kCurrentLevel = 0x56A898;
// Goal records lie inside the level records, 184 bytes after the name. Ten goals of 24 bytes end
// at byte 424 of the 428, so names and goals both step by kLevelRecordSize.
constexpr std::uint32_t kLevelNames = 0x53C1F8, kGoalRecords = 0x53C2B0;
constexpr std::uint32_t kLevelRecordSize = 428, kGoalRecordSize = 24, kGoals = 10;
constexpr std::uint32_t kGoalAmount = 12, kGoalText = 16, kGoalChecklistText = 20;
constexpr std::uint64_t kNameLimit = 64, kTextLimit = 256;

// Keeps the bit pattern of a negative number: -1 becomes 0xFFFFFFFF.
std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }
// The sprite routine's coordinates are floats passed in whole words, so the bits are handed over
// unconverted: 115.0f goes as 0x42E60000, not as 115.
std::uint32_t float_bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace

void CreateObjKit::copy_font_fields(std::uint32_t destination, std::uint32_t source) {
  frontend::font::copy_fields(bridge.memory, destination, source);
}

void CreateObjKit::career_loading_screen(std::uint32_t type) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  // Without a host, two steps below differ: the word given to the mapping call and the source of
  // the tick counter.
  const bool live = services.host != nullptr;
  const std::uint32_t font = loading::kChecklistFont;
  const std::string font_name = memory.cstring(loading::kChecklistFontFile, kTextLimit);
  // Both guest ranges are set up before anything writes to them: the construct call fills the font
  // record, set_string the text buffer.
  memory.ensure_region(font, kFontRecordSize, kFontRecordSize);
  memory.ensure_region(kTextBuffer, kTextBufferSize, kTextBufferSize);

  bridge.engine(kFontLoad, {loading::kChecklistFontFile}, font_name);
  bridge.engine(kFontConstruct, {font});
  // The font must be loaded before it can be found, and the record constructed before the copy,
  // which leaves the record's vtable word alone.
  copy_font_fields(font, bridge.engine_value(kFontFind, {loading::kChecklistFontFile}, font_name));
  loading::set_font_header(memory, font, loading::kChecklistHeader);
  // Without a host the mapping call names the record's first header word.
  bridge.engine(kSetMapping, {live ? font : font + 4, 2});
  set_global_byte(memory, loading::kChecklistFlag, 1);

  // Allocates a record, opens the sprite's file and builds the sprite from it. If the allocation
  // gives 0, the file is not opened and the result is 0.
  const auto sprite = [&](std::uint32_t name, std::uint32_t flag) -> std::uint32_t {
    services.note("crt_new", {kSpriteRecordSize}, {});
    const std::uint32_t block = services.value("crt_new", 0);
    if (block == 0) return 0;
    const std::uint32_t data = bridge.engine_value(kOpenLoad, {name, 1}, memory.cstring(name, kTextLimit));
    return bridge.engine_value(kSpriteCreate, {block, data, name, flag});
  };
  // A 0 is stored too; the drawing loop tests both words and leaves out a sprite that is missing.
  set_global_word(memory, loading::kBackground, sprite(kBackgroundName, 1));
  set_global_word(memory, loading::kCheckMark, sprite(kMarkName, 0));

  // Builds a prompt window and stores its address in the given global. A failed allocation stores
  // 0, so no older address remains there.
  const auto prompt = [&](std::uint32_t slot, std::uint32_t key, std::int32_t x) {
    services.note("operator_new", {kPromptWindowSize}, {});
    const std::uint32_t block = services.value("operator_new", 0);
    std::uint32_t window = 0;
    if (block != 0) {
      // The start position lies 20 below the screen height, so a height of 480 gives 500.
      const std::uint32_t start_y = global_word(memory, kScreenHeight) + kPromptDrop;
      window = bridge.engine_value(kPromptConstruct, {block, key, loading::kPromptText, font, word(x),
                                                      word(loading::kPromptY), 0xFFFFFFFF, start_y},
                                   memory.cstring(key, kTextLimit));
    }
    set_global_word(memory, slot, window);
  };
  // A single prompt stands at x 234, and a pair at 164 and 306, to either side of it.
  if (type == 2) {
    prompt(loading::kBackPrompt, loading::kBackKey, 234);
  } else if (type == 1) {
    prompt(loading::kConfirmPrompt, loading::kConfirmKey, 234);
  } else {
    prompt(loading::kBackPrompt, loading::kBackKey, 164);
    prompt(loading::kConfirmPrompt, loading::kConfirmKey, 306);
  }

  // Alignment is a field of the font record and lasts until changed, so it is set before each kind
  // of text.
  const auto align = [&](std::int32_t a) { set_word_at(memory, font + loading::kFontAlign, word(a)); };
  const auto draw = [&](std::int32_t x, std::int32_t y, std::uint32_t text) {
    bridge.engine(kFontDraw, {font, word(x), word(y), text, 0}, memory.cstring(text, kTextLimit));
  };
  const std::uint32_t level = global_word(memory, kCurrentLevel);
  for (int frame = 0; frame < 2; ++frame) {
    bridge.engine(kGameFrameTick);
    // Without a host the tick routine's scripted result is stored as the counter, in place of the
    // update a live tick would make.
    if (!live) set_global_word(memory, kTickCounter, services.value(frontend::engine_name(kGameFrameTick), 0));
    bridge.engine(kUpdateFrameClock);
    bridge.engine(kFrameRateUpdate);
    // The flip and clear come after the clock updates and before any drawing of this pass, so the
    // page is issued afresh each time.
    bridge.engine(kFlipClear);
    bridge.engine(kCalcPolyBufferEnd);

    // The level's name is read up to 64 characters and joined with the suffix in the shared
    // buffer.
    bridge.set_string(kTextBuffer, memory.cstring(kLevelNames + kLevelRecordSize * level, kNameLimit) + " Checklist");
    align(loading::kAlignCentre);
    draw(256, 45, kTextBuffer);

    const std::uint32_t mark = global_word(memory, loading::kCheckMark);
    for (std::uint32_t i = 0; i < kGoals; ++i) {
      // Rows are 16 apart: goal 0 is at y 60 and goal 9 at 204.
      const std::int32_t y = 60 + 16 * static_cast<std::int32_t>(i);
      // For level 2 and goal 3 this is the table's start plus 2 * 428 and 3 * 24, or 928 bytes in.
      const std::uint32_t goal = kGoalRecords + kLevelRecordSize * level + kGoalRecordSize * i;
      // A mark that could not be built is not drawn.
      if ((bridge.engine_value(kCareerGot, {i}) & 0xFFu) != 0 && mark != 0) {
        // The display buffer's address is read again after this pass's flip instead of being kept
        // from the pass before.
        const std::uint32_t entry = word_at(memory, global_word(memory, kDisplayBuffer) + kOrderingTableEntry);
        // The mark stands 15 left of the goal text and 10 above the row's y, so at 115, 50 for the
        // first goal.
        bridge.engine(kBuildSpriteQuad, {mark, entry, float_bits(115.0f), float_bits(static_cast<float>(y - 10))});
      }
      std::uint32_t text = word_at(memory, goal + kGoalChecklistText);
      // A goal without a checklist text of its own falls back to its ordinary text.
      if (text == 0) text = word_at(memory, goal + kGoalText);
      align(loading::kAlignLeft);
      draw(130, y, text);
      // An amount of 500 becomes "$500". This overwrites the title, which has been drawn by now.
      bridge.set_string(kTextBuffer, "$" + std::to_string(int_at(memory, goal + kGoalAmount)));
      align(loading::kAlignRight);
      // Right alignment makes amounts of different lengths end together at x 422.
      draw(422, y, kTextBuffer);
    }
    // The font record outlives this method, so each pass leaves it centred and not in the last
    // amount's right alignment.
    align(loading::kAlignCentre);

    const std::uint32_t background = global_word(memory, loading::kBackground);
    if (background != 0) {
      // The background is issued last but uses a different ordering-table word from the marks, so
      // its place does not rest on call order alone.
      const std::uint32_t start = word_at(memory, global_word(memory, kDisplayBuffer) + kOrderingTableStart);
      // Plain zeros serve as the coordinates because 0.0f has all its bits clear.
      bridge.engine(kBuildSpriteQuad, {background, start, 0, 0});
    }
    bridge.engine(kDrawSync, {0});
    bridge.engine(kPause, {1});
    // The display call closes the pass, once the text, marks and background have all been issued.
    bridge.engine(kDisplayDraw);
  }
  // The font load and the font record stay: the prompts draw with this font
  // until the goals screen has deleted them, and that screen ends both.
}

}  // namespace plankrun::runtime::createobj
