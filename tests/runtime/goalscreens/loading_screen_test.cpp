// The loading screen through its natives: the bar's placement, paint, clamp
// and 64-bit width, the flagged tick, the frame copy, the choice of what
// LoadingScreen_Start shows and for how long, and the fonts and prompts of
// the show routine with and without a live host.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

namespace loading = runtime::frontend::loading;

constexpr std::uint32_t kStart = 0x45D830, kShow = 0x45D010, kBegin = 0x45D5E0, kUpdate = 0x45D690;
constexpr std::uint32_t kTick = 0x45D760, kEnd = 0x45D680, kCopyFrame = 0x45D7A0;
constexpr std::uint32_t kTickWord = 0x56E31C;
// The rectangle passed to the paint and copy calls is built here, which is why the cases read its
// width back at kScratch + 4.
constexpr std::uint32_t kScratch = 0x7FF00400;

// The eight bytes of a rectangle as the recorded calls show them: four 16-bit numbers, low byte
// first. A width of 512 becomes the bytes 0 and 2.
std::string rectangle(int x, int y, int width, int height) {
  std::string bytes;
  for (int v : {x, y, width, height}) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  return bytes;
}

class LoadingScreen : public GoalArena {};

TEST_F(LoadingScreen, TheBarIsCentredAndItsRectangleIsFilled) {
  struct Case {
    std::uint32_t width;
    std::uint32_t x;
  };
  // The left edge is 256 minus half the width, with the half rounded down: 201 gives 256 - 100 =
  // 156 and 3 gives 256 - 1 = 255.
  for (const Case& c : {Case{200, 156}, Case{201, 156}, Case{3, 255}, Case{512, 0}}) {
    forget_calls();
    put_u32(kTickWord, 1234);
    call(kBegin, 13, 210, c.width, 3);
    EXPECT_EQ(u32(loading::kBarX), c.x) << c.width;
    EXPECT_EQ(u32(loading::kBarY), 210u);
    EXPECT_EQ(u32(loading::kBarWidth), c.width);
    EXPECT_EQ(u32(loading::kBarHeight), 3u);
    // Durations are kept in ticks, 60 to the second, so 13 seconds are 780.
    EXPECT_EQ(u32(loading::kDuration), 780u);
    EXPECT_EQ(u32(loading::kStartTick), 1234u);
    EXPECT_EQ(u32(loading::kElapsed), 0u);
    EXPECT_EQ(u32(loading::kActive), 1u);
    EXPECT_EQ(args_of(engine(0x4E8730)), (std::vector<std::vector<std::uint32_t>>{{kScratch}}));
    EXPECT_EQ(texts_of(engine(0x4E8730)), (std::vector<std::string>{rectangle(static_cast<int>(c.x), 210,
                                                                              static_cast<int>(c.width), 3)}));
    EXPECT_EQ(a.i16(kScratch + 4), static_cast<int>(c.width));
  }
}

// The painted width is elapsed * width / duration, so 390 of 780 ticks paint 100 of 200. Elapsed
// time is cut to the duration before it is used and stored, which keeps the bar inside its frame
// however late the update comes.
TEST_F(LoadingScreen, TheBarPaintsTheTimeGoneClampedToItsDuration) {
  struct Case {
    const char* what;
    std::uint32_t ticks, seconds, width;
    int painted;
    std::vector<std::uint32_t> words;
    std::uint32_t elapsed;
  };
  // In the wide case half of 0x10000C8 is 0x800064, and the rectangle keeps its low 16 bits, 0x64
  // = 100. A product cut to 32 bits would give another width. A duration of 0 paints the full
  // width in a colour of its own, with no division by it.
  const std::vector<Case> cases = {
      {"half way", 390, 13, 200, 100, {kScratch, 150, 0x100 | 0xAB, 0}, 390},
      {"past the end", 5000, 13, 200, 200, {kScratch, 150, 0x300 | 0xAB, 0}, 780},
      {"no time yet", 0, 13, 200, 0, {kScratch, 150, 0xAB, 0}, 0},
      // 390 x 0x10000C8 needs more than 32 bits.
      {"a wide bar", 390, 13, 0x10000C8, 100, {kScratch, 150, 0x100 | 0xAB, 0}, 390},
      {"zero duration", 390, 0, 200, 200, {kScratch, 0, 0, 255}, 0},
  };
  for (const Case& c : cases) {
    put_u32(kTickWord, 1000);
    call(kBegin, c.seconds, 210, c.width, 3);
    forget_calls();
    put_u32(kTickWord, 1000 + c.ticks);
    // The low byte, 0xAB, turns up in the third word of the paint call while the rest of 0x1234AB
    // does not. The update sets the word to 0 afterwards.
    put_u32(loading::kGreen, 0x1234AB);
    call(kUpdate);
    ASSERT_EQ(count_of(engine(0x4E8730)), 1) << c.what;
    EXPECT_EQ(args_of(engine(0x4E8730))[0], c.words) << c.what;
    EXPECT_EQ(a.i16(kScratch + 4), static_cast<std::int16_t>(c.painted)) << c.what;
    EXPECT_LE(a.i16(kScratch + 4), static_cast<std::int16_t>(c.width)) << c.what;
    EXPECT_EQ(u32(loading::kElapsed), c.elapsed) << c.what;
    EXPECT_EQ(u32(loading::kGreen), 0u) << c.what;
  }
}

// The update has two separate stops: the done word, which leaves the bar active, and the end call,
// which clears the active word. Each one is tried with the other out of the way.
TEST_F(LoadingScreen, NothingIsPaintedOnceTheButtonIsPressedOrTheBarHasEnded) {
  call(kBegin, 13, 210, 200, 3);
  put_u32(loading::kDone, 1);
  forget_calls();
  call(kUpdate);
  EXPECT_EQ(count_of(engine(0x4E8730)), 0);
  put_u32(loading::kDone, 0);
  call(kEnd);
  EXPECT_EQ(u32(loading::kActive), 0u);
  call(kUpdate);
  EXPECT_EQ(count_of(engine(0x4E8730)), 0);
}

// The tick lengthens the duration instead of changing the start: it adds the ticks since the last
// call and takes off 2. From 780, 10 ticks make 788, and 788 - 10 leaves 778.
TEST_F(LoadingScreen, AFlaggedTickTakesTwoTicksOffTheRemainingTime) {
  put_u32(kTickWord, 0);
  call(kBegin, 13, 210, 200, 3);
  struct Step {
    std::uint32_t tick, flag, duration;
  };
  // Remaining time: 780, then 778 (10 gone), 776 (5 more), unchanged with no
  // time gone, and a plain step only records the count.
  const std::vector<Step> steps = {{10, 1, 788}, {15, 0x101, 791}, {15, 1, 791}, {40, 0, 791}, {41, 1, 790}};
  for (const Step& s : steps) {
    put_u32(kTickWord, s.tick);
    call(kTick, s.flag);
    EXPECT_EQ(u32(loading::kDuration), s.duration) << s.tick;
    EXPECT_EQ(u32(0x562084), s.tick) << s.tick;
  }
}

// The copy goes through a temporary buffer of 200 * 3 pixels at 2 bytes, hence 1200. It reads at y
// 466, which is 210 + 256, and writes at y 210. A call to 0x4E8740 stands before the read, between
// read and write, and before the free, so the buffer is not reused or released while a transfer
// may still be running.
TEST_F(LoadingScreen, TheFrameCopyReadsTheSecondBufferAndWritesTheFirst) {
  call(kBegin, 13, 210, 200, 3);
  a.host.answers["alloc"] = 0x30000000;
  forget_calls();
  call(kCopyFrame);
  const std::vector<SeenCall> expected = {
      {"alloc", {1200, 0, 1, 0}, ""},
      {engine(0x4E8740), {0}, ""},
      {engine(0x4E8750), {kScratch, 0x30000000}, rectangle(156, 466, 200, 3)},
      {engine(0x4E8740), {0}, ""},
      {engine(0x4E8770), {kScratch, 0x30000000}, rectangle(156, 210, 200, 3)},
      {engine(0x4E8740), {0}, ""},
      {"mem_delete", {0x30000000}, ""},
  };
  EXPECT_EQ(calls(), expected);
}

// What LoadingScreen_Start shows: the text list word, the background it
// loads, the career checklist's word, the log text and the bar's duration.
TEST_F(LoadingScreen, TheStartChoosesWhatToShowAndHowLong) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    std::int32_t level;
    // Bytes set to mark a situation: the first byte of a level's record makes it a competition
    // level, and the others are single flags.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bytes;
    std::uint32_t type;
    std::uint32_t list;        // 0: no show
    std::uint32_t background;  // the picture loaded
    std::vector<std::vector<std::uint32_t>> checklist;
    std::uint32_t seconds;
    std::uint32_t log;
  };
  // The log text depends on the mode alone, while the flags are weighed against it for the rest.
  // With 0x5614C4 set the bar gets 17 seconds even in mode 11, which shows nothing. Career levels
  // 8 and 9 have a background each, whereas level 3 goes to the checklist, with the word 2 in
  // place of 1 when 0x561C98 is set.
  const std::vector<Case> cases = {
      {"park editor", 2, 0, {{0x561CA9, 1}}, 0, 0x52E188, 0x52E0EC, {}, 10, 0x52E148},
      {"replay paused", 2, 0, {{0x561990, 1}}, 1, 0x52E08C, 0x52E0A0, {}, 17, 0x52E148},
      {"replay of one frame", 3, 0, {{0x56B8D4, 1}}, 1, 0x52E08C, 0x52E0A0, {}, 12, 0x52E120},
      {"career level", 1, 3, {}, 1, 0, 0, {{1}}, 13, 0x52E164},
      {"career level from the shell", 1, 3, {{0x561C98, 1}}, 0, 0, 0, {{2}}, 13, 0x52E164},
      {"career level 9", 1, 9, {}, 1, 0x52E08C, 0x52E0D4, {}, 13, 0x52E164},
      {"career level 8", 1, 8, {}, 0, 0x52E08C, 0x52E0E0, {}, 13, 0x52E164},
      {"park test play", 2, 0, {{0x561CA8, 1}}, 1, 0x52E1AC, 0x52E0EC, {}, 16, 0x52E148},
      {"competition level 7", 1, 7, {{0x53C240 + 428 * 7, 1}}, 0, 0x52E08C, 0x52E0C8, {}, 13, 0x52E164},
      {"competition without a challenge", 1, 4, {{0x53C240 + 428 * 4, 1}}, 0, 0, 0, {}, 13, 0x52E164},
      {"mode 3", 3, 0, {}, 1, 0x52E1E8, 0x52E0EC, {}, 13, 0x52E120},
      {"mode 10 in a custom park", 10, 0, {{0x5614C4, 1}}, 0, 0x52E288, 0x52E0EC, {}, 17, 0x52E0FC},
      {"mode 6 shows nothing", 6, 0, {}, 0, 0, 0, {}, 13, 0x52E0FC},
      {"mode 11 shows nothing", 11, 0, {{0x5614C4, 1}}, 0, 0, 0, {}, 17, 0x52E0FC},
  };
  a.host.answers["crt_new"] = 0x30000000;
  for (const Case& c : cases) {
    // Flags and records stay in guest memory from one case to the next, so they are cleared before
    // the case sets its own.
    for (std::uint32_t at : {0x561CA9u, 0x561990u, 0x561CA8u, 0x5614C4u, 0x561C98u}) put_u8(at, 0);
    put_u32(0x56B8D4, 0);
    for (std::uint32_t l = 0; l < 14; ++l) put_u8(0x53C240 + 428 * l, 0);
    // A case that shows nothing leaves this word as it was. Without the reset it would still hold
    // the list of an earlier case.
    put_u32(loading::kTextList, 0);
    put_u32(0x533F38, c.mode);
    put_u32(0x56A898, static_cast<std::uint32_t>(c.level));
    for (auto [at, value] : c.bytes) put_u8(at, value);
    forget_calls();
    // The extra 0xFF00 shows that only the low byte of the type is taken.
    call(kStart, c.type | 0xFF00);

    EXPECT_EQ(u8(loading::kType), c.type) << c.what;
    EXPECT_EQ(u32(0x52E088), c.type) << c.what;
    EXPECT_EQ(u32(loading::kTextList), c.list) << c.what;
    const auto opened = args_of("file_open");
    if (c.background != 0) {
      EXPECT_EQ(opened, (std::vector<std::vector<std::uint32_t>>{{c.background, 1}})) << c.what;
    } else {
      EXPECT_TRUE(opened.empty()) << c.what;
    }
    EXPECT_EQ(args_of(engine(0x415B30)), c.checklist) << c.what;
    EXPECT_EQ(u32(loading::kDuration), 60 * c.seconds) << c.what;
    // The bar is begun in every case, also when no picture or list is shown.
    EXPECT_EQ(u32(loading::kBarX), 156u) << c.what;
    EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{c.log}})) << c.what;
  }
}

TEST_F(LoadingScreen, ACompetitionWithAChallengeShowsTheParkPicture) {
  // This is what separates the case from "competition without a challenge" in the table above:
  // same mode, level and record byte, but there nothing is shown.
  runtime::host_options().judge_level = 7;
  put_u32(0x533F38, 1);
  put_u32(0x56A898, 4);
  put_u8(0x53C240 + 428 * 4, 1);
  a.host.answers["crt_new"] = 0x30000000;
  call(kStart, 0);
  EXPECT_EQ(args_of("file_open"), (std::vector<std::vector<std::uint32_t>>{{0x52E0EC, 1}}));
  EXPECT_EQ(u32(loading::kTextList), 0x52E08Cu);
}

// The show routine: two draws of the list, the prompts of each type, the
// fonts loaded only when they were not and unloaded again.
TEST_F(LoadingScreen, TheShowDrawsTheListTwiceWithItsPromptsAndFonts) {
  const std::uint32_t list = 0x20000000;
  put_u32(list, 0x20000100);
  put_u32(list + 4, 0x20000200);
  put_u32(list + 8, 0x20000300);
  put_u32(list + 12, 0x20000400);
  put_text(0x20000100, "TITLE");
  put_text(0x20000200, "first");
  put_text(0x20000300, "second");
  // The empty text ends the list, so it is not drawn itself.
  put_text(0x20000400, "");
  put_text(0x526ACC, "title.fnt");
  put_text(0x52E090, "body.fnt");
  a.host.answers["operator_new"] = 0x20010000;
  a.host.answers["prompt_window_construct"] = 0x20010000;
  a.host.answers["font_find"] = 0x20020000;
  a.host.during = [&](const SeenCall& seen) {
    // The title font is loaded already; the body font is not.
    if (seen.name == engine(0x44AF90)) a.host.answers[seen.name] = seen.text == "title.fnt" ? 1 : 0;
  };
  struct Case {
    std::uint32_t type;
    std::vector<std::vector<std::uint32_t>> prompts;  // key, text, font, x, y
    bool back, confirm;
  };
  // Type 2 gets the back prompt and type 1 the confirm prompt, either of them at x 234. Type
  // 0x100, whose low byte is 0, gets both, moved apart to 164 and 306.
  const std::vector<Case> cases = {
      {2, {{0x5252E4, 234}}, true, false},
      {1, {{0x5252D8, 234}}, false, true},
      {0x100, {{0x5252E4, 164}, {0x5252D8, 306}}, true, true},
  };
  for (const Case& c : cases) {
    // The 7 is a marker: a prompt that the type does not ask for must leave its word alone.
    put_u32(loading::kBackPrompt, 7);
    put_u32(loading::kConfirmPrompt, 7);
    put_u8(loading::kChecklistFlag, 1);
    forget_calls();
    call(kShow, 0x20000500, list, c.type);
    std::vector<std::vector<std::uint32_t>> prompts;
    for (const auto& words : args_of("prompt_window_construct")) {
      EXPECT_EQ(words[2], 0x5252F0u);
      EXPECT_EQ(words[3], 0x7FF00800u);
      EXPECT_EQ(words[5], 220u);
      // Only the key and x differ between types; text, font and y are checked above for each
      // prompt.
      prompts.push_back({words[1], words[4]});
    }
    EXPECT_EQ(prompts, c.prompts) << c.type;
    EXPECT_EQ(u32(loading::kBackPrompt), c.back ? 0x20010000u : 7u) << c.type;
    EXPECT_EQ(u32(loading::kConfirmPrompt), c.confirm ? 0x20010000u : 7u) << c.type;
    EXPECT_EQ(u8(loading::kChecklistFlag), 0u);
    EXPECT_EQ(u32(loading::kTextList), list);

    // The title is drawn at 256, 60 in the first font. The lines follow in the second font at x
    // 26, from y 90 down in steps of 15.
    const std::vector<std::vector<std::uint32_t>> one_draw = {{0x7FF00800, 256, 60, 0x20000100, 0},
                                                              {0x7FF00950, 26, 90, 0x20000200, 0},
                                                              {0x7FF00950, 26, 105, 0x20000300, 0}};
    std::vector<std::vector<std::uint32_t>> draws = one_draw;
    draws.insert(draws.end(), one_draw.begin(), one_draw.end());
    EXPECT_EQ(args_of(engine(0x44A070)), draws);
    EXPECT_EQ(texts_of(engine(0x44A070))[3], "TITLE");
    EXPECT_EQ(count_of(engine(0x430510)), 2);
    // Only the body font is loaded and unloaded. Unloading the title font too would take it away
    // from whoever had loaded it before the call.
    EXPECT_EQ(args_of("font_load"), (std::vector<std::vector<std::uint32_t>>{{0x52E090}}));
    EXPECT_EQ(args_of("font_unload"), (std::vector<std::vector<std::uint32_t>>{{0x52E090}}));
    EXPECT_EQ(args_of("font_destroy"), (std::vector<std::vector<std::uint32_t>>{{0x7FF00950}, {0x7FF00800}}));
  }
  // The header words of both fonts.
  EXPECT_EQ(u32(0x7FF00804), 1u);
  EXPECT_EQ(u32(0x7FF00800 + 48), 2048u);
  EXPECT_EQ(u32(0x7FF00800 + 28), 150u);
  EXPECT_EQ(u32(0x7FF00950 + 40), 1u);
  EXPECT_EQ(u32(0x7FF00950 + 48), 2176u);
  EXPECT_EQ(u8(0x7FF00950 + 33), 1u);
}

TEST_F(LoadingScreen, WithoutAHostBothFontsAreBuiltInTheScratchLine) {
  replay();
  const std::uint32_t list = 0x20000000;
  put_u32(list, 0x20000100);
  put_text(0x20000100, "TITLE");
  put_u32(list + 4, 0x20000200);
  put_text(0x20000200, "line");
  // This address, 64 bytes past the list's start, holds no text and serves as the empty one that
  // ends the list.
  put_u32(list + 8, 0x20000000 + 64);
  call(kShow, 0x20000500, list, 1);
  // In a replay both constructions use the one scratch address, and the draws name it too, unlike
  // the separate font addresses of a live run.
  EXPECT_EQ(args_of("font_construct"), (std::vector<std::vector<std::uint32_t>>{{kScratch}, {kScratch}}));
  EXPECT_EQ(args_of(engine(0x44A070))[0], (std::vector<std::uint32_t>{kScratch, 256, 60, 0x20000100, 0}));
  EXPECT_EQ(args_of(engine(0x44A070))[1], (std::vector<std::uint32_t>{kScratch, 26, 90, 0x20000200, 0}));
  // The header words are still written at the fonts' own addresses.
  EXPECT_EQ(u32(0x7FF00804), 1u);
  EXPECT_EQ(u32(0x7FF00830), 2048u);
  EXPECT_EQ(u32(0x7FF00954), 0u);
  EXPECT_EQ(u32(0x7FF00980), 2176u);
}

// A list whose words run out into a 0 (no text at all, not an empty one)
// ends there: the lines before it are drawn and guest 0 is never read (the
// game process faulted there on a caption list without its end text).
TEST_F(LoadingScreen, AListEndsAtATextWordOfZero) {
  const std::uint32_t list = 0x20000000;
  put_u32(list, 0x20000100);
  put_text(0x20000100, "TITLE");
  put_u32(list + 4, 0x20000200);
  put_text(0x20000200, "line");
  put_u32(list + 8, 0);
  // The text after the 0 is valid, so a routine that skipped the 0 instead of stopping would draw
  // it as one more line.
  put_u32(list + 12, 0x20000300);
  put_text(0x20000300, "after the end");
  // Bytes at guest 0 (mapped in this arena, unlike the game's), so a read
  // there would show as a drawn line.
  put_text(0, "guest zero");
  a.host.answers["operator_new"] = 0x20010000;
  a.host.answers["font_find"] = 0x20020000;
  forget_calls();
  call(kShow, 0x20000500, list, 0);
  const std::vector<std::uint32_t> title = {0x7FF00800, 256, 60, 0x20000100, 0};
  const std::vector<std::uint32_t> line = {0x7FF00950, 26, 90, 0x20000200, 0};
  EXPECT_EQ(args_of(engine(0x44A070)), (std::vector<std::vector<std::uint32_t>>{title, line, title, line}));
}

TEST_F(LoadingScreen, AListTextWithoutItsEndWithin256BytesFaults) {
  const std::uint32_t list = 0x20000000;
  put_u32(list, 0x20000100);
  // 300 bytes without a 0 run past the 256 that are searched for the end. The show must then fault
  // and not draw a text cut short.
  for (std::uint32_t i = 0; i < 300; ++i) put_u8(0x20000100 + i, 'x');
  EXPECT_THROW(goals().loading_show(0x20000500, list, 0), runtime::MemoryFault);
}

}  // namespace
}  // namespace plankrun::testing
