// The create-a-skater editor through its natives at their retail addresses,
// its pages and callees answered by the recording host: the page walk and
// its two ends, the page change, the stat set re-based on the stat page's
// entry, how a run's end settles the custom skater's record, the per-frame
// turning, showing and hiding, and the preview's set-up and render pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/create_skater/create_pages_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Retail addresses the tests call directly. kScreenCall goes through call() with an argument block
// and a result block, the others through method() with the screen object first.
constexpr std::uint32_t kScreenCall = 0x4271A0, kConstruct = 0x4271C0, kSetupScene = 0x427920,
                        kChangeBuild = 0x4280D0, kUpdateFrame = 0x427E40, kDraw = 0x4281E0, kStep = 0x4282D0,
                        kSetPage = 0x427DC0;
// Fixed guest blocks. The editor object at kScreen spans at least 996 bytes, since its last word
// read here is at +992. kArguments holds the first page's number, and kResult receives the run's
// result word.
constexpr std::uint32_t kScreen = 0x21000000, kArguments = 0x21010000, kResult = 0x21010010;
constexpr std::uint32_t kStorage = 0x21020000, kRegionRecord = 0x21030000;
// One routine per page, used in page order 0 to 3. Their answers drive the page walk: 0 stays, 1
// goes forward, 2 goes back.
constexpr std::uint32_t kPersonalPoll = 0x4293B0, kAppearancePoll = 0x42A9B0, kStatPoll = 0x4B6180,
                        kTrickUpdate = 0x4C3D30;

// Gives the name under which the host records and answers a callee. The address is padded to eight
// lowercase hex digits, so 0x4293B0 becomes engine_004293b0, and a literal name elsewhere must
// have the same form.
std::string engine(std::uint32_t address) {
  char name[20];
  std::snprintf(name, sizeof name, "engine_%08x", address);
  return name;
}

// Puts the custom skater in slot 0 and prepares the answers the editor needs to be constructed.
// Tests then either call build() and drive single methods, or go through kScreenCall, which makes
// its own screen.
class Editor : public CreatePagesArena {
 protected:
  Editor() {
    lay_stat_page_texts();
    // Replaces the built-in character the base arena chose, because the stat and record tests work
    // on custom slot 0.
    choose(kCustom);
    put_u32(0x561CB4, 0x20080000);  // the front end's texture sets
    for (const std::uint32_t routine : {0x4C0430u, 0x429E00u, 0x41FF50u, 0x42F880u, 0x480610u, 0x4BB4F0u}) {
      answer_with_block(engine(routine));
    }
    auto& answers = a.host.answers;
    // This block becomes the preview object, which is why tests read its angle at kStorage + 22
    // and its position from kStorage + 8.
    answers[engine(0x47FD30)] = kStorage;
    answers[engine(0x4214D0)] = kRegionRecord;
    answers[engine(0x4203C0)] = 9;
    answers[engine(0x4B46A0)] = 3;
    a.put_text(kRegionRecord, "CUSTOM");
    // Starting body value and stat set. Later tests change these bytes after build(), and the
    // editor notices because it keeps the last values it saw at +988 and +992.
    a.put<std::uint8_t>(kCustomRecord + 35, 100);
    a.put<std::int8_t>(kCustomRecord + 36, 1);
    a.put_text(kCustomRecord, "SKATER");
  }
  // Constructs the screen at kScreen and then drops the recorded calls, so counts in a test cover
  // only what happens after construction.
  void build(std::uint32_t first = 0, std::uint32_t single = 0) {
    method(kConstruct, kScreen, first, single);
    forget();
  }
  std::uint32_t field(std::uint32_t offset) const { return u32(kScreen + offset); }
  std::uint32_t page() const { return field(876); }
  // Free points of the custom record, read as an unsigned byte.
  std::uint32_t record_free() const { return a.get<std::uint8_t>(kCustomRecord + 33); }
  // Points the player placed on stat i, held as ten 32-bit words from +44, so placed(9) reads +80.
  // The stats themselves are signed bytes in the career block and include these points.
  std::int32_t placed(std::uint32_t i) const { return a.i32(kCustomRecord + 44 + 4 * i); }
  std::uint32_t preview() const { return field(868); }
};

// The last number of a row agrees with the words passed after the object: CreateEditor_SetPage
// ends in 1 and is called with one page number. For the screen calls, which have no object, it
// counts both block pointers.
TEST(CreateEditorRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4271A0, "CreateEditor_ScreenCall", 0, 2},       {0x4271C0, "CreateEditor_Construct", 2, 2},
      {0x4277E0, "CreateEditor_ScalarDelete", 2, 1},     {0x427800, "CreateEditor_Destroy", 2, 0},
      {0x427920, "CreateEditor_SetupScene", 2, 0},       {0x427BE0, "CreateEditor_LoadFonts", 2, 0},
      {0x427DC0, "CreateEditor_SetPage", 2, 1},          {0x427E40, "CreateEditor_UpdateFrame", 2, 0},
      {0x4280D0, "CreateEditor_ChangeBuild", 2, 0},      {0x4281E0, "CreateEditor_Draw", 2, 2},
      {0x4282D0, "CreateEditor_Update", 2, 0},           {0x4283F0, "CreateEditor_ShowButtons", 2, 1},
      {0x428420, "CreateEditor_Run", 0, 2},              {0x42B4C0, "AppearancePage_HighlightFirst", 2, 0},
      {0x4288A0, "PersonalPage_Construct", 2, 2},        {0x428C80, "PersonalPage_Delete", 2, 1},
      {0x428CA0, "PersonalPage_BuildList", 2, 0},        {0x4292D0, "PersonalPage_Destroy", 2, 0},
      {0x4293B0, "PersonalPage_Poll", 2, 0},             {0x429680, "PersonalPage_Update", 2, 0},
      {0x429910, "PersonalPage_Draw", 2, 2},             {0x429CD0, "PersonalPage_HighlightFirst", 2, 0},
      {0x429CE0, "PersonalPage_IsTyping", 2, 0},         {0x429CF0, "PersonalPage_ApplyPresetName", 2, 0},
      {0x4B5BA0, "StatEdit_ScreenCall", 0, 2},           {0x4B7430, "StatEdit_Construct", 2, 0},
      {0x4B77B0, "StatEdit_ScalarDelete", 2, 1},         {0x4B77D0, "StatEdit_Destroy", 2, 0},
      {0x4B7960, "StatEdit_LoadFonts", 2, 0},            {0x4B7B50, "StatEdit_SetupScene", 2, 0},
      {0x4B7F40, "StatEdit_Draw", 2, 2},                 {0x4B8020, "StatEdit_UpdateSkater", 2, 0},
      {0x4B8080, "StatEdit_Step", 2, 0},                 {0x4B8090, "StatEdit_Run", 0, 0},
  });
}

// The step's answer is 0 while the editor runs on, 1 to leave forward and 2 to leave backward.
// Page 2 with poll 1 moves to page 3 and answers 0, whereas page 3 with poll 1 stays put and
// answers 1. With the single-page word set, every page is both ends.
TEST_F(Editor, TheStepWalksThePagesAndLeavesOnlyFromTheEnds) {
  struct Case {
    std::uint32_t single, page, poll, answer, after;
  };
  // Indexed by page number, so the order must match the pages' order.
  const std::uint32_t polls[] = {kPersonalPoll, kAppearancePoll, kStatPoll, kTrickUpdate};
  const Case cases[] = {
      {0, 0, 1, 0, 1}, {0, 0, 2, 2, 0}, {0, 1, 1, 0, 2}, {0, 1, 2, 0, 0}, {0, 2, 1, 0, 3},
      {0, 2, 2, 0, 1}, {0, 3, 1, 1, 3}, {0, 3, 2, 0, 2}, {0, 2, 0, 0, 2}, {1, 1, 1, 1, 1},
      {1, 1, 2, 2, 1}, {1, 0, 2, 2, 0},
  };
  build();
  for (const Case& c : cases) {
    // Page and single-page words are written straight into the screen, so each case starts on its
    // page without running a page change first.
    put_u32(kScreen + 880, c.single);
    put_u32(kScreen + 876, c.page);
    // Set before forget(), which clears the record of calls but must leave the answers in place
    // for the step to see this one.
    a.host.answers[engine(polls[c.page])] = c.poll;
    forget();
    EXPECT_EQ(method(kStep, kScreen), c.answer) << "page " << c.page << " poll " << c.poll;
    EXPECT_EQ(page(), c.after) << "page " << c.page << " poll " << c.poll;
    // Comparing the whole call list also proves that the page was polled exactly once, with its
    // own object. The object words do not lie in page order: pages 0 to 3 use +976, +984, +964 and
    // +980.
    EXPECT_EQ(args_of(engine(polls[c.page])), (std::vector<Words>{{field(c.page == 0   ? 976
                                                                          : c.page == 1 ? 984
                                                                          : c.page == 2 ? 964
                                                                                        : 980)}}));
    EXPECT_EQ(count(engine(0x42B880)), 1) << "the colours are read on every page";
    a.host.answers[engine(polls[c.page])] = 0;
  }
}

TEST_F(Editor, APageChangeResetsEveryPagesHighlightAndRestartsTheTitlesSlide) {
  build();
  const std::uint32_t title = field(972);
  ASSERT_NE(title, 0u);
  // Puts the title at its resting position first, so the -256 read below can only come from the
  // page change.
  put_u32(title + 32, 32);
  method(kSetPage, kScreen, 1);
  EXPECT_EQ(page(), 1u);
  EXPECT_EQ(a.i32(title + 32), -256) << "snapped to the left edge";
  EXPECT_EQ(a.i32(title + 8), 32) << "and easing home";
  // All four run although only page 1 becomes current. 0x429CD0 is the personal page's own
  // highlight reset from the table of rows.
  for (const std::uint32_t routine : {0x429CD0u, 0x4B6BF0u, 0x4C29D0u, 0x42B4D0u}) {
    EXPECT_EQ(count(engine(routine)), 1) << std::hex << routine;
  }
  EXPECT_TRUE(args_of(engine(0x4B6C00)).empty()) << "no stat-set change off the stat page";
}

// A stat is its set's base plus the placed points. A change of set therefore takes the points out,
// loads the new base and puts them back up to 10, and what no longer fits returns to the free
// points.
TEST_F(Editor, EnteringTheStatPageRebasesAChangedStatSetAndCapsThePlacedPoints) {
  a.put<std::uint8_t>(kCustomRecord + 34, 1);
  a.put<std::int8_t>(kCustomRecord + 33, 0);
  set_stats(kCustom, {12, 4, 2, 2, 2, 2, 2, 2, 2, 2});
  build();
  // Changed only after build(), so that entering the stat page finds a set different from the one
  // the screen remembers. The placed points explain the totals: 12 holds 3 of them and 4 holds 1.
  a.put<std::int8_t>(kCustomRecord + 36, 2);
  a.put<std::int32_t>(kCustomRecord + 44, 3);
  a.put<std::int32_t>(kCustomRecord + 48, 1);
  std::vector<int> during;
  // Runs inside the call that loads the new set, the only moment when the stats stand without
  // their placed points. The snapshot must come before the write so that it shows what the editor
  // handed over.
  on_call = [this, &during](const SeenCall& call, int) {
    if (call.name != engine(0x4B6C00)) return;
    during = stats(kCustom);
    a.put<std::int8_t>(career(kCustom) + 56, 9);  // the new set's stat 0
  };
  method(kSetPage, kScreen, 2);
  EXPECT_EQ(args_of(engine(0x4B6C00)), (std::vector<Words>{{field(964), 1}}));
  EXPECT_EQ(during, (std::vector<int>{9, 3, 2, 2, 2, 2, 2, 2, 2, 2})) << "placed points taken out first";
  // Stat 0 is 9 + 3 = 12, cut to 10, so one of its three points stays placed and free points go
  // from 0 to 2. Stat 1 is 3 + 1 = 4 and loses nothing.
  EXPECT_EQ(stats(kCustom), (std::vector<int>{10, 4, 2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(placed(0), 1) << "9 + 3 is capped at 10: two points go back";
  EXPECT_EQ(record_free(), 2u);
  EXPECT_EQ(a.i32(kScreen + 992), 2);

  forget();
  method(kChangeBuild, kScreen);
  EXPECT_TRUE(args_of(engine(0x4B6C00)).empty()) << "the same set a second time";

  // With the byte at +34 clear and the set back at 0, the stats stay as they are, yet the
  // remembered set at +992 still follows the record.
  a.put<std::uint8_t>(kCustomRecord + 34, 0);
  a.put<std::int8_t>(kCustomRecord + 36, 0);
  method(kChangeBuild, kScreen);
  EXPECT_TRUE(args_of(engine(0x4B6C00)).empty());
  EXPECT_EQ(stats(kCustom), (std::vector<int>{10, 4, 2, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(a.i32(kScreen + 992), 0);
}

// Each case starts with 2 free points and 3 placed on every stat. Backing out of a skater never
// finished takes the points off and leaves 5 free. A finish keeps them and marks the record in
// use, and only the first finish calls the save routine.
TEST_F(Editor, TheRunsEndSettlesTheCustomSkatersRecord) {
  struct Case {
    const char* name;
    std::uint32_t first, single, in_use, poll_answer;
    bool quit;
    std::uint32_t result, saved, new_flag, in_use_after, free_points;
    std::int32_t placed, character;
  };
  // The last row differs from the first although both back out with the record not in use: a
  // single-page visit keeps the points, the character and the cleared +34 byte.
  const Case cases[] = {
      {"backed out, never finished", 0, 0, 0, 2, false, 0xFFFFFFFF, 0, 1, 0, 5, 0, 0},
      {"backed out, finished before", 0, 0, 1, 2, false, 0xFFFFFFFF, 0, 0, 1, 2, 3, kCustom},
      {"first finish", 3, 0, 0, 1, false, 0, 1, 0, 1, 2, 3, kCustom},
      {"second finish", 3, 0, 1, 1, false, 0, 0, 0, 1, 2, 3, kCustom},
      {"quit combination", 1, 0, 0, 0, true, 0, 1, 0, 1, 2, 3, kCustom},
      {"single page", 1, 1, 0, 2, false, 0xFFFFFFFF, 0, 0, 0, 2, 3, kCustom},
  };
  for (const Case& c : cases) {
    forget();
    // Rewinds the bump heap, so every run allocates from the same starting point.
    next_ = kHeap;
    a.put<std::uint8_t>(kCustomRecord + 38, static_cast<std::uint8_t>(c.in_use));
    a.put<std::uint8_t>(kCustomRecord + 34, 0);
    a.put<std::int8_t>(kCustomRecord + 33, 2);
    for (std::uint32_t i = 0; i < 10; ++i) a.put<std::int32_t>(kCustomRecord + 44 + 4 * i, 3);
    // The slot starts on character 4, so finding 6 there afterwards proves that the run itself
    // wrote the custom character.
    choose(kBuiltIn);
    put_u32(kArguments, c.first);
    put_u32(0x56A878, c.single);
    const std::uint32_t polls[] = {kPersonalPoll, kAppearancePoll, kStatPoll, kTrickUpdate};
    // The run loops until a page or the quit combination ends it. Each starting page is an end in
    // the direction its answer goes, so the first step leaves. In the quit case all polls answer 0
    // and only 0x452D30 stops the loop.
    for (const std::uint32_t poll : polls) a.host.answers[engine(poll)] = 0;
    a.host.answers[engine(polls[c.first])] = c.poll_answer;
    a.host.answers[engine(0x452D30)] = c.quit ? 1 : 0;
    EXPECT_EQ(call(kScreenCall, kArguments, kResult), c.result) << c.name;
    // The result is both returned and stored in the caller's block, and the two must agree.
    EXPECT_EQ(u32(kResult), c.result) << c.name;
    EXPECT_EQ(args_of(engine(0x4171E0)).size(), c.saved) << c.name;
    EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 34), c.new_flag) << c.name;
    EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 38), c.in_use_after) << c.name;
    EXPECT_EQ(record_free(), c.free_points) << c.name;
    EXPECT_EQ(placed(9), c.placed) << c.name;
    EXPECT_EQ(u32(0x56C584), static_cast<std::uint32_t>(c.character)) << c.name << ": the edited slot's character";
    EXPECT_EQ(u32(0x56A87C), 0u) << c.name;
    EXPECT_EQ(args_of("printf_log").back(), Words{0x527904}) << c.name;
  }
}

TEST_F(Editor, ABackPressOnThePersonalPageLeavesTheEditorBackward) {
  dispatch(kPersonalPoll);  // the personal page's own poll reads the press
  put_u32(kArguments, 0);
  put_u32(0x53A3B8, text("zero"));
  // Presses back when the count of this call reaches 2, so the first frame passes with no press
  // and the second reads it. That gives the two polls expected below.
  on_call = [this](const SeenCall& call, int) {
    if (call.name == "engine_00489a10" && count("engine_00489a10") == 2) press_back();
  };
  EXPECT_EQ(call(kScreenCall, kArguments, kResult), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kResult), 0xFFFFFFFFu);
  EXPECT_EQ(count(engine(kPersonalPoll)), 2) << "left on the second frame";
  EXPECT_EQ(sounds().back(), 147u);
  EXPECT_EQ(args_of(engine(0x4B32F0)).front(), (Words{3, 1, 0})) << "the preview animation released";
}

TEST_F(Editor, AScreenThatCannotBeAllocatedLeavesThroughTheBackedOutExit) {
  // 996 bytes is the size of the editor object, so this refuses the screen itself and not one of
  // its parts.
  refuse(996);
  put_u32(kArguments, 0);
  put_u32(0x53A3B8, text("zero"));  // character 0's costume, which the edited slot goes back to
  EXPECT_EQ(call(kScreenCall, kArguments, kResult), 0xFFFFFFFFu);
  EXPECT_EQ(assertions(), Words{0x527920});
  EXPECT_EQ(count("engine_004304b0"), 0) << "no frame was run";
  // The same 5 free points as backing out of an unfinished skater, which shows that the record is
  // settled even when no screen was made.
  EXPECT_EQ(record_free(), 5u);
  EXPECT_EQ(args_of("font_unload").size(), 6u);
}

TEST_F(Editor, TheUpdateTurnsThePreviewAndShowsThePagesPromptsAndName) {
  build();
  ASSERT_EQ(preview(), kStorage);
  struct Case {
    std::uint32_t page, typing;
    bool left, right;
    std::int16_t turned;
    std::uint32_t prompts_hidden, title_hidden;
    std::uint32_t shown;  // the page word of the page shown
  };
  // Left adds 60 to the preview's angle and right takes 60 away, so both together give 0. The
  // angle holds still on page 3 and while a name is being typed. Typing hides the title as well as
  // the prompts, page 3 only the prompts.
  const Case cases[] = {
      {1, 0, true, false, 60, 0, 0, 984},  {1, 0, true, true, 0, 0, 0, 984},   {2, 0, false, true, -60, 0, 0, 964},
      {3, 0, true, false, 0, 1, 0, 980},   {0, 1, true, false, 0, 1, 1, 976},   {0, 0, true, false, 60, 0, 0, 976},
  };
  for (const Case& c : cases) {
    put_u32(kScreen + 876, c.page);
    a.host.answers[engine(0x429CE0)] = c.typing;
    // Cleared for each case, so the angle read afterwards is this one frame's turn.
    a.put<std::int16_t>(kStorage + 22, 0);
    a.put<std::uint8_t>(kPad1 + 16, c.left ? 1 : 0);
    a.put<std::uint8_t>(kPad1 + 32, c.right ? 1 : 0);
    method(kUpdateFrame, kScreen);
    EXPECT_EQ(a.get<std::int16_t>(kStorage + 22), c.turned) << "page " << c.page;
    // The word at +20 of a widget is its hidden flag. The six prompts are the pointers from +840
    // to +860.
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(u32(field(840 + 4 * i) + 20), c.prompts_hidden) << c.page;
    EXPECT_EQ(u32(field(972) + 20), c.title_hidden) << "page " << c.page;
    EXPECT_EQ(u32(field(968) + 20), c.title_hidden) << "page " << c.page;
    // Exactly one page object may be visible, so the other three must be hidden explicitly on
    // every frame.
    for (const std::uint32_t page_word : {964u, 976u, 980u, 984u}) {
      EXPECT_EQ(u32(field(page_word) + 20), page_word == c.shown ? 0u : 1u) << "page " << c.page;
    }
  }
  EXPECT_EQ(a.memory.cstring(0x7FF00400, 256), "SKATER");
}

TEST_F(Editor, TheUpdateRefreshesWhenTheSpoolerFallsIdleAndRebuildsOnABodyChange) {
  build();
  // Only the change from 0 to 1 refreshes. The third frame still answers 1 and must not refresh
  // again, so three frames give one call.
  const Words idle = {0, 1, 1};
  for (const std::uint32_t answer : idle) {
    a.host.answers[engine(0x422B10)] = answer;
    method(kUpdateFrame, kScreen);
  }
  EXPECT_EQ(count(engine(0x42B4D0)), 1) << "once, when it fell idle";
  EXPECT_TRUE(args_of(engine(0x421410)).empty());
  // The record's body value moves from 100 to 105, and the rebuild must store it at +988 as well
  // as pass the skater and the preview on.
  a.put<std::uint8_t>(kCustomRecord + 35, 105);
  put_u32(field(864) + 8, 1);  // the skater asks for a rebuild
  forget();
  method(kUpdateFrame, kScreen);
  EXPECT_EQ(args_of(engine(0x421410)), (std::vector<Words>{{field(864)}}));
  EXPECT_EQ(field(988), 105u);
  EXPECT_EQ(args_of(engine(0x422E30)), (std::vector<Words>{{field(864), kStorage}}));
  EXPECT_EQ(args_of(engine(0x421460)), (std::vector<Words>{{field(864), kStorage}}));
}

TEST_F(Editor, ThePreviewIsSetUpOnceAndStandsAtTheOriginOnEveryDraw) {
  build();
  EXPECT_EQ(a.i32(0x55F7D0), -140);
  EXPECT_EQ(a.i32(0x55F7D4), -130);
  EXPECT_EQ(a.get<std::int16_t>(kStorage + 22), 60);
  EXPECT_EQ(u32(kStorage + 264), 0x10000u);
  EXPECT_EQ(u32(kStorage + 64), kScreen + 904);
  // Moves the preview off the origin so that the draw has something to reset.
  put_u32(kStorage + 8, 5);
  put_u32(kStorage + 16, 6);
  method(kDraw, kScreen, 0, 0);
  // The OR is zero only if all three position words are zero.
  EXPECT_EQ(u32(kStorage + 8) | u32(kStorage + 12) | u32(kStorage + 16), 0u);
  EXPECT_EQ(args_of(engine(0x42AE30)), (std::vector<Words>{{field(984), 0x55F7C8, kScreen + 884}}));
  EXPECT_EQ(args_of(engine(0x464710)), (std::vector<Words>{{10, 6000, 2048}}));
  EXPECT_EQ(args_of(engine(0x461BF0)), (std::vector<Words>{{kStorage}}));

  // The set-up's board checksum: with a host its two result words.
  const auto checksum_of = [&]() {
    // Searches the services' own call list and returns the first match. No match gives an empty
    // list, which fails the comparison below.
    for (const auto& call : a.services.calls) {
      if (call.name == engine(0x420420)) return call.args;
    }
    return Words{};
  };
  forget();
  // 7 is a marker: the hosted set-up must clear this result word, while the scripted one must
  // leave it alone.
  put_u32(0x7FF0C900, 7);
  method(kSetupScene, kScreen);
  EXPECT_EQ(args_of(engine(0x420420)), (std::vector<Words>{{field(864), 0x7FF0C800, 0x7FF0C900}}));
  EXPECT_EQ(u32(0x7FF0C900), 0u);
  // Switches from the hosted to the scripted form, in which the call carries no result addresses.
  replay();
  put_u32(0x7FF0C900, 7);
  method(kSetupScene, kScreen);
  EXPECT_EQ(checksum_of(), Words{field(864)}) << "scripted: the skater alone";
  EXPECT_EQ(u32(0x7FF0C900), 7u);
}

// The editor's and the stat editor's two fonts: copies of the loaded fonts
// with the screens' alignments, colour and scales; the editor's prompt font
// keeps the loaded font's scale and both keep its +16 word.
TEST_F(Editor, BothEditorsFillTheirNameAndPromptFontsAtTheirScales) {
  struct Case {
    const char* name;
    std::uint32_t routine;
    std::int32_t name_scale, prompt_scale;
  };
  const Case cases[] = {{"editor", 0x427BE0, 4096, 1234}, {"stat editor", 0x4B7960, 2048, 2048}};
  for (const Case& c : cases) {
    // Fills +4 to +28 with values that differ from the expected ones, so a field the routine
    // failed to set shows up. The exception is the 6 at +16, which the prompt font is meant to
    // keep.
    a.put_i32s(kFont + 4, {5, 7, 4, 6, 1, 2, 3});
    a.put<std::uint8_t>(kFont + 33, 9);
    a.put<std::int32_t>(kFont + 48, 1234);
    // Both routines place their fonts at the same offsets of the object, so one block serves both.
    // The second case overwrites the first, and its name scale of 2048 cannot be mistaken for the
    // earlier 4096.
    method(c.routine, kScreen);
    struct Expected {
      std::uint32_t font;
      std::int32_t h_align, word16, scale;
    };
    // The name font lies at +176 and the prompt font at +508. The name font is aligned 1 with its
    // +16 word cleared, the prompt font is aligned 0 and keeps the loaded 6.
    for (const Expected& e : {Expected{176, 1, 0, c.name_scale}, Expected{508, 0, 6, c.prompt_scale}}) {
      const std::uint32_t font = kScreen + e.font;
      EXPECT_EQ(a.i32(font + 4), e.h_align) << c.name << " +" << e.font;
      EXPECT_EQ(a.i32(font + 8), 3) << c.name << " +" << e.font;
      EXPECT_EQ(a.i32(font + 12), 0) << c.name << " +" << e.font;
      EXPECT_EQ(a.i32(font + 16), e.word16) << c.name << " +" << e.font;
      EXPECT_EQ((Words{u32(font + 20), u32(font + 24), u32(font + 28)}), (Words{128, 128, 128})) << c.name;
      EXPECT_EQ(a.get<std::uint8_t>(font + 33), 0) << c.name << " +" << e.font;
      EXPECT_EQ(a.i32(font + 48), e.scale) << c.name << " +" << e.font;
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
