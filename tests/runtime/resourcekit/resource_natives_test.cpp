// The resource kits' natives at their retail addresses, reached through the
// resolver of the attached game library: every row, the screen fades on the
// ordering table and the primitive area, the case-blind search, the PRE
// manager's life on the real retail heap, and the unused-flag built-in.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/host/standalone_host.h"
#include "tests/kitdll/attached_library.h"
#include "tests/runtime/core/resolver_calls.h"
#include "tests/support/native_rows.h"
#include "tests/support/pre_builder.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Fades.
constexpr std::uint32_t kReset = 0x4497E0, kIdle = 0x449800, kStart = 0x449810, kFlash = 0x4498A0,
                        kUpdate = 0x4498F0, kDraw = 0x4499B0;
// A level holds its colour byte shifted left by 16, which leaves 16 bits of fraction for the
// steps: 255 is 0xFF0000.
constexpr std::uint32_t kRed = 0x561604, kGreen = 0x5615FC, kBlue = 0x561600, kPriority = 0x561608;
// A draw takes its packets from the next-primitive address and moves it forward, so an unchanged
// address means that nothing was drawn. The end address limits the room.
constexpr std::uint32_t kNextPrimitive = 0x560FD0, kPrimitiveEnd = 0x568628, kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kBuffer = 0x20030000;     // the display buffer record
constexpr std::uint32_t kTable = 0x20031000;      // its ordering table
constexpr std::uint32_t kPrimitives = 0x20032000;

// The heap: heap 0 of 16 bytes, heap 1 after it.
constexpr std::uint32_t kZone = 0x20000000;

// The priority is a single byte, so it is read alone; a whole word would bring in its neighbours.
std::uint8_t peek_byte(std::uint32_t address) { return *reinterpret_cast<const std::uint8_t*>(peek_text(address)); }

// Calls the routines by guest address in the attached library and checks the guest memory they
// leave behind. The pages a routine touches must be committed before it is called, and state left
// by an earlier test must be cleared.
class ResourceNatives : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_library();
    for (std::uint32_t page : {0x527000u, 0x52B000u, 0x537000u, 0x55F000u, 0x560000u, 0x561000u, 0x568000u,
                               0x56A000u, 0x56B000u, 0x29DA000u}) {
      commit_guest(page, 0x1000);
    }
    commit_guest(kZone, 0x40000);
    // Clears the fade's words, so that no test starts inside the fade of another. The loop stops
    // before 0x56161C, where the font slots begin.
    for (std::uint32_t address = 0x5615F0; address < 0x56161C; address += 4) poke_word(address, 0);
    // No global manager at the start of a test.
    poke_word(0x56B834, 0);
  }

  // The retail screen 512 x 240 on a current screen of w x h, one display
  // buffer with an empty 4-entry ordering table, the primitive area from
  // kPrimitives with `room` bytes left.
  void screen(std::uint32_t w, std::uint32_t h, std::uint32_t room) {
    // The retail size is stored as two 16 bit values and the current size as two full words.
    // Keeping them different lets a test see which one a draw uses.
    const std::int16_t width = 512, height = 240;
    poke(0x527D50, &width, 2);
    poke(0x527D54, &height, 2);
    poke_word(0x29DA394, w);
    poke_word(0x29DA398, h);
    poke_word(kDisplayBuffer, kBuffer);
    poke_word(kBuffer + 132, kTable);
    // Entries are 8 bytes apart, and 0xFFFFFF marks one with no packet.
    for (std::uint32_t i = 0; i < 4; ++i) poke_word(kTable + 8 * i, 0xFFFFFF);
    poke_word(kNextPrimitive, kPrimitives);
    // The room is exact to the byte, so a test can place the end right at the size a draw needs.
    poke_word(kPrimitiveEnd, kPrimitives + room);
  }
};

// The last number is the count of arguments apart from the object. Fade_Start has 6, while
// PRE_Find, a row with 2 in front, is called with the manager and 1 more.
TEST_F(ResourceNatives, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x448D00, "FileIO_AddDirToFileName", 0, 1},     {0x448D30, "FileIO_AddSubDirToFileName", 0, 1},
      {0x448DD0, "FileIO_OpenLoad", 0, 2},             {0x448F40, "FileIO_SetUnusedFlag", 0, 1},
      {0x448F50, "FileIO_Init", 0, 0},                 {0x449030, "FileIO_OpenResource", 0, 1},
      {0x449230, "FileIO_LoadResource", 0, 1},         {0x4493F0, "FileIO_FinishRead", 0, 0},
      {0x449460, "FileIO_Exists", 0, 1},               {0x4494B0, "FileIO_Continue", 0, 0},
      {0x449660, "FileIO_SyncResource", 0, 0},         {0x4496F0, "FileIO_GetSubDir", 0, 0},
      {0x449700, "FileIO_SetSubDir", 0, 1},            {0x4497E0, "Fade_Reset", 0, 0},
      {0x449800, "Fade_IsIdle", 0, 0},                 {0x449810, "Fade_Start", 0, 6},
      {0x4498A0, "Fade_StartFlash", 0, 2},             {0x4498F0, "Fade_Update", 0, 0},
      {0x4499B0, "Fade_Draw", 0, 0},                   {0x449B40, "FontTest_Loop", 0, 0},
      {0x449CA0, "Font_Construct", 2, 0},              {0x449CB0, "Font_ScalarDelete", 2, 1},
      {0x449CD0, "Font_Parse", 2, 1},                  {0x44ADA0, "Font_Load", 0, 1},
      {0x44AEA0, "Font_Create", 0, 2},                 {0x44B000, "Font_Find", 0, 1},
      {0x44B0A0, "Font_Unload", 0, 1},                 {0x4A8EE0, "PRE_CreateManager", 0, 0},
      {0x4A8F90, "PRE_DestroyGlobal", 0, 0},           {0x4A9000, "PRE_InitializeManager", 2, 0},
      {0x4A9060, "PRE_ScalarDelete", 2, 1},            {0x4A9080, "PRE_Destruct", 2, 0},
      {0x4A90F0, "PRE_Load", 2, 2},                    {0x4A9110, "PRE_LoadIntoSlot", 2, 2},
      {0x4A91D0, "PRE_RegisterBuffer", 2, 2},          {0x4A9330, "PRE_Unload", 2, 1},
      {0x4A9410, "PRE_FindEmbeddedResource", 2, 2},    {0x4A9480, "PRE_FindEntryInBuffer", 0, 3},
      {0x4A9510, "PRE_Find", 2, 1},                    {0x4A9580, "PRE_Dump", 2, 0},
      {0x4A95F0, "PRE_DumpGlobal", 0, 0},              {0x4B82B0, "String_FindNoCase", 0, 2},
  });
}

TEST_F(ResourceNatives, TheUnusedFlagIsStoredAndTheSubFolderAddressAnswered) {
  call(0x448F40, {2000});
  EXPECT_EQ(peek_word(0x52B9EC), 2000u);
  EXPECT_EQ(call(0x4496F0, {}), 0x561574u);
}

TEST_F(ResourceNatives, AColourFadeDiesAwayOverItsFrames) {
  call(kReset, {});
  // The arguments are red, green, blue, frames, priority and ordering table entry. 0x1FF keeps
  // 0xFF, which becomes the level 0xFF0000.
  call(kStart, {0x1FF, 0, 0, 10, 5, 0});  // only the low byte of a colour counts
  EXPECT_EQ(peek_word(kRed), 0xFF0000u);
  std::vector<std::uint32_t> reds;
  for (int frame = 0; frame < 10; ++frame) {
    call(kUpdate, {});
    reds.push_back(peek_word(kRed));
  }
  // The step is 0xFF0000 / 10 = 0x198000. After nine frames one step is still left in the level,
  // and the tenth frame does not take it away; it ends the fade by setting the priority to 0.
  for (int frame = 0; frame < 9; ++frame) EXPECT_EQ(reds[frame], 0xFF0000u - 0x198000u * (frame + 1)) << frame;
  EXPECT_EQ(reds[9], reds[8]) << "the last step leaves the levels";
  EXPECT_EQ(peek_byte(kPriority), 0);
  // The red level is still above 0 here, so the draw has to go by the fade being over and not by
  // the levels.
  screen(512, 240, 0x100);
  call(kDraw, {});
  EXPECT_EQ(peek_word(kNextPrimitive), kPrimitives) << "nothing is drawn once the fade is over";
}

// The first fade is red and the second green, so a red level of 0 means that the second one took
// over. 0x106 counts as 6, which beats 5.
TEST_F(ResourceNatives, PrioritiesDecideWhichColourFadeRuns) {
  struct Case {
    Words second;
    std::uint32_t red;  // the red level after the second start
  } cases[] = {
      {{0, 255, 0, 10, 5, 0}, 0},           // equal priority replaces
      {{0, 255, 0, 10, 4, 0}, 0xFF0000},    // lower priority changes nothing
      {{0, 255, 0, 0, 9, 0}, 0xFF0000},     // 0 frames changes nothing
      {{0, 255, 0, 10, 0x106, 0}, 0},       // the priority's low byte counts
  };
  for (const Case& c : cases) {
    // Without the reset, the priority left by one case would decide the next.
    call(kReset, {});
    call(kStart, {255, 0, 0, 10, 5, 0});
    call(kStart, c.second);
    EXPECT_EQ(peek_word(kRed), c.red) << c.second[4];
  }
}

TEST_F(ResourceNatives, ADarkeningFadeGrowsToBlackAndHoldsUntilReset) {
  call(kReset, {});
  call(kFlash, {32, 1});
  EXPECT_EQ(peek_byte(kPriority), 255);
  EXPECT_EQ(call(kIdle, {}), 0u);
  for (int frame = 1; frame <= 32; ++frame) {
    call(kUpdate, {});
    // One step is 0xFF0000 / 32 = 0x7F800 with no remainder, so 32 steps reach exactly 0xFF0000.
    // The routine reports idle only from that frame on.
    const std::uint32_t expected = frame == 32 ? 0xFF0000u : (0xFF0000u / 32) * frame;
    EXPECT_EQ(peek_word(kRed), expected) << frame;
    EXPECT_EQ(peek_word(kGreen), expected) << frame;
    EXPECT_EQ(call(kIdle, {}), frame == 32 ? 1u : 0u) << frame;
  }
  // A further update must neither pass full level nor give up priority 255, which is what keeps
  // the screen black.
  call(kUpdate, {});
  EXPECT_EQ(peek_word(kBlue), 0xFF0000u);
  EXPECT_EQ(peek_byte(kPriority), 255);

  // A colour fade now is drawn subtractively and does not move; only priority 255 gets in.
  call(kStart, {0, 0, 200, 10, 254, 0});
  EXPECT_EQ(peek_word(kBlue), 0xFF0000u);
  call(kStart, {0, 0, 200, 10, 255, 0});
  call(kUpdate, {});
  // After an update the level is still the full 200, where a plain colour fade of 10 frames would
  // have dropped by a tenth.
  EXPECT_EQ(peek_word(kBlue), 200u << 16);
  screen(512, 240, 0x100);
  call(kDraw, {});
  // The draw mode word has 0x40 where the plain colour fade has 0x20; this is the subtractive
  // mode.
  EXPECT_EQ(peek_word(kPrimitives + 32), 0xE1000640u);

  call(kReset, {});
  poke_word(0x561610, 0);
  // The draw above moved the primitive address, so the area is set up again; otherwise the
  // comparison with its start could not hold.
  screen(512, 240, 0x100);
  call(kDraw, {});
  EXPECT_EQ(peek_word(kNextPrimitive), kPrimitives);
}

// The step would be a division by the frame count. Taking 0 as 1 makes the step the full 0xFF0000,
// so a single update reaches black and the routine is idle.
TEST_F(ResourceNatives, AFlashOfNoFramesCountsAsOne) {
  call(kReset, {});
  call(kFlash, {0, 0});
  EXPECT_EQ(peek_word(0x5615F8), 0xFF0000u);
  call(kUpdate, {});
  EXPECT_EQ(peek_word(kRed), 0xFF0000u);
  EXPECT_EQ(call(kIdle, {}), 1u);
}

// The rectangle takes 28 bytes and the draw mode 16, 44 in all. Both are linked in at the front of
// the entry, the rectangle first, so the list runs from the mode to the rectangle to the older
// packet, and the mode is in force when the rectangle is drawn.
TEST_F(ResourceNatives, TheFadeIsTwoPacketsAtTheFrontOfItsTableEntry) {
  call(kReset, {});
  call(kStart, {0x80, 0x40, 0x20, 4, 1, 2});
  // 44 bytes of room are exactly enough; the end of the test repeats the draw with one byte less.
  screen(640, 480, 44);
  poke_word(kTable + 16, 0x20033000);  // entry 2 already holds a packet
  call(kDraw, {});
  const std::uint32_t p = kPrimitives;
  EXPECT_EQ(peek_word(kNextPrimitive), p + 44);
  EXPECT_EQ(peek_word(kTable + 16), p + 28) << "the draw mode first";
  EXPECT_EQ(peek_word(p + 28), p) << "then the rectangle";
  EXPECT_EQ(peek_word(p), 0x20033000u) << "then what was there";
  EXPECT_EQ(std::string(peek_text(p + 4), 4), "\x80\x40\x20\x2A");
  std::int16_t corners[8];
  std::memcpy(corners, peek_text(p + 8), sizeof corners);
  // The four corners cover the current 640 x 480 screen, not the retail 512 x 240.
  EXPECT_EQ(std::vector<int>(corners, corners + 8), (std::vector<int>{0, 0, 640, 0, 0, 480, 640, 480}));
  EXPECT_EQ(std::bit_cast<float>(peek_word(p + 24)), -1.0f);
  EXPECT_EQ(peek_word(p + 32), 0xE1000620u);
  EXPECT_EQ(std::bit_cast<float>(peek_word(p + 36)), -1.0f);
  EXPECT_EQ(peek_word(p + 40), 0u);

  // 43 bytes left: the frame goes without a fade.
  screen(640, 480, 43);
  call(kDraw, {});
  EXPECT_EQ(peek_word(kNextPrimitive), kPrimitives);
  EXPECT_EQ(peek_word(kTable), 0xFFFFFFu);
}

TEST_F(ResourceNatives, FindNoCaseAnswersTheGuestAddressOfTheMatch) {
  poke_text(0x52B100, "SKATER.PSX");
  poke_text(0x52B120, ".psx");
  poke_text(0x52B130, ".bmp");
  EXPECT_EQ(call(0x4B82B0, {0x52B100, 0x52B120}), 0x52B106u);
  EXPECT_EQ(call(0x4B82B0, {0x52B100, 0x52B130}), 0u);
}

TEST_F(ResourceNatives, AManagerRegistersFindsAndServesEntries) {
  poke_text(0x55FE10, "");
  const std::uint32_t manager = 0x20010000;
  // The initialiser works on memory supplied by the caller and answers the same address, so no
  // allocation and no global manager are involved.
  EXPECT_EQ(call(0x4A9000, {manager}), manager);
  EXPECT_EQ(peek_word(manager), 0x5196A0u);

  const std::string bytes = pre_archive({{"logo.bmp", "LOGO"}, {"deck.bmp", "DECK!"}});
  const std::uint32_t buffer = 0x20020000;
  poke(buffer, bytes.data(), bytes.size());
  poke_text(0x52B100, "front.pre");
  poke_text(0x52B120, "DECK.BMP");
  EXPECT_EQ(call(0x4A9510, {manager, 0x52B100}), 0u);
  call(0x4A91D0, {manager, buffer, 0x52B100});
  EXPECT_EQ(peek_word(manager + 4), buffer);
  EXPECT_EQ(std::string(peek_text(manager + 68)), "front.pre");
  EXPECT_EQ(call(0x4A9510, {manager, 0x52B100}), 1u);
  // The count takes 4 bytes and the first entry 12 + 4 + 4 = 20, so the second starts at 24 and
  // its data lies 12 + 4 further, at 40.
  EXPECT_EQ(call(0x4A9410, {manager, 0x52B120, 0x52B140}), buffer + 40);
  EXPECT_EQ(peek_word(0x52B140), 5u);
  EXPECT_EQ(call(0x4A9480, {buffer, 0x52B120, 0x52B140}), 0u) << "the buffer search keeps the case";
}

TEST_F(ResourceNatives, TheNamedServicesReachTheirRoutines) {
  auto& host = kitdll::g_standalone_host;
  poke_text(0x52B100, "Front.PRE");
  poke_text(0x52B120, ".pre");
  // The match starts after the five letters of "Front", and the answer is the guest address
  // 0x52B100 + 5.
  EXPECT_EQ(host.call("string_find_nocase", {0x52B100, 0x52B120}, {}), 0x52B105u);

  const std::uint32_t object = 0x20010000;
  EXPECT_EQ(host.call("font_construct", {object}, {}), object);
  EXPECT_EQ(peek_word(object), 0x5189F4u);
  EXPECT_EQ(peek_word(object + 60), 0xFFFFFFFFu);

  // Fills the slot and its name by hand, so that the search can be checked without loading a font.
  poke_word(0x56161C, object);  // font slot 0, named "small.fnt"
  poke_text(0x56163C, "small.fnt");
  poke_text(0x52B140, "small.fnt");
  EXPECT_EQ(host.call("font_find", {0x52B140}, {}), object);
  // The setup clears only up to the word before this one, so without this line the slot would
  // still point at the object in later tests.
  poke_word(0x56161C, 0);
}

}  // namespace
}  // namespace plankrun::testing
