// The start-up memory-card check through its natives, in scripted replay
// with scripted card answers: a card still busy, no career save, no usable
// card, a load of the newest save after three drawn frames, and a failed load
// with its countdown and Cross; live, the loading text formatted into the
// scratch window; and the stand-alone card screen's loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tests/runtime/frontend/main_menu/main_menu_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// These are the addresses of the window's routines. A test reaches them through method(), which
// takes the object first and then the routine's own arguments.
constexpr std::uint32_t kConstruct = 0x46BEA0, kUpdate = 0x46C120, kDraw = 0x46C3D0, kResult = 0x46C450,
                        kDelete = 0x46C080;
constexpr std::uint32_t kCard = 0x20100000, kBox = 0x20110000, kBuffer = 0x20120000, kTexts = 0x20070000;
constexpr std::uint32_t kManager = kCard + 508;
// With the text box pointer at 0xD50 these are six words in a row, 0xD48 to 0xD5C, so the
// construction test can read them all at once, starting from kBusy.
constexpr std::uint32_t kBusy = kCard + 0xD48, kState = kCard + 0xD4C, kCardResult = kCard + 0xD54,
                        kDelay = kCard + 0xD58, kCountdown = kCard + 0xD5C;

// The constructor lays out the three message texts for every test. A test then either calls
// build() for a window in replay, or constructs one live and answers the host calls itself.
class CardCheck : public MainMenuArena {
 protected:
  CardCheck() {
    put_text_word(0x52E36C, kTexts, "Reading the card");
    put_text_word(0x52E368, kTexts + 0x100, "Loading %s");
    put_text_word(0x52E9D0, kTexts + 0x200, "The load failed");
  }
  // The word holds the text's address, not its characters, so both the pointer and the string have
  // to be in place.
  void put_text_word(std::uint32_t word, std::uint32_t text, const std::string& value) {
    put_u32(word, text);
    a.put_text(text, value);
  }
  // A card window built in replay, its text box at kBox.
  void build() {
    // Replay and the three answers come before the constructor, which asks for the font, the box's
    // block and the box itself.
    replay();
    script("font_find", {static_cast<std::int32_t>(kFont)});
    script("operator_new", {static_cast<std::int32_t>(kBox)});
    script("textbox_construct", {static_cast<std::int32_t>(kBox)});
    method(kConstruct, kCard);
    // Drops the construction calls, so that the tests' counts and argument lists start with the
    // first update.
    forget_calls();
  }
  // The assignment replaces whatever is still queued under that name, so a test can change the
  // answers halfway through.
  void script(const std::string& name, std::vector<std::int32_t> values) {
    a.services.scripted[name] = std::deque<std::int32_t>(values.begin(), values.end());
  }
  std::uint32_t result() { return method(kResult, kCard); }
  // Gives the texts in call order and keeps repeats, so the result also tells how often a text was
  // set.
  std::vector<std::string> box_texts() const {
    std::vector<std::string> out;
    for (const auto& call : a.services.calls) {
      if (call.name == "textbox_set_text") out.push_back(call.text);
    }
    return out;
  }
};

TEST_F(CardCheck, TheWindowIsBuiltInTheStateThatWaitsForTheCard) {
  replay();
  script("font_find", {static_cast<std::int32_t>(kFont)});
  script("operator_new", {static_cast<std::int32_t>(kBox)});
  script("textbox_construct", {static_cast<std::int32_t>(kBox)});
  method(kConstruct, kCard);
  EXPECT_EQ(u32(kCard), 0x518DB8u);
  // In order: busy 1, state 4 (waiting for the card), the text box, then result, delay and
  // countdown at 0.
  EXPECT_EQ(a.i32s(kBusy, 6), (std::vector<int>{1, 4, static_cast<int>(kBox), 0, 0, 0}));
  EXPECT_EQ(u32(kBox + 4), 1u);
  EXPECT_EQ(a.i32s(kCard + 176 + 4, 3), (std::vector<int>{1, 3, 2}));  // centred, +8 = 3, +12 = 2
  EXPECT_EQ(a.get<std::uint8_t>(kCard + 176 + 33), 1);
  EXPECT_EQ(a.i32(kCard + 176 + 48), 2048);
  // The second argument is the block at kCard + 176 whose fields were checked above.
  EXPECT_EQ(args_of("textbox_construct"), (std::vector<Words>{{kBox, kCard + 176, 0x527C68, 1, 215}}));
  EXPECT_EQ(args_of("engine_00473e50"), (std::vector<Words>{{kManager}}));
}

TEST_F(CardCheck, ABusyCardKeepsTheReadingTextAndACardWithoutCareerSavesEndsTheCheck) {
  build();
  // One busy answer for each of the three frames below.
  script("engine_00475480", {1, 1, 1});
  for (int frame = 0; frame < 3; ++frame) {
    method(kUpdate, kCard);
    method(kDraw, kCard, 0, 0);
    EXPECT_EQ(result(), 0u);
  }
  EXPECT_EQ(box_texts(), (std::vector<std::string>(3, "Reading the card")));
  EXPECT_EQ(args_of("textbox_v1").size(), 3u);
  EXPECT_EQ(u32(kState), 4u);

  script("engine_004741f0", {0});  // the card answers: no career save
  method(kUpdate, kCard);
  EXPECT_EQ(result(), 1u);
  // This call tells an empty card from an unusable one: the next test also ends with result 1, but
  // without it.
  EXPECT_EQ(args_of("engine_00474d70"), (std::vector<Words>{{kManager, 1}}));
  EXPECT_TRUE(args_of("sprintf").empty());
  EXPECT_TRUE(assertions().empty());
}

TEST_F(CardCheck, AnUnusableCardEndsTheCheckAtOnce) {
  build();
  script("engine_00475480", {0});
  script("engine_00475620", {3, 3});
  method(kUpdate, kCard);
  EXPECT_EQ(result(), 1u);
  EXPECT_TRUE(args_of("engine_00474d70").empty());
}

TEST_F(CardCheck, TheNewestCareerSaveLoadsAfterThreeDrawnFramesOfTheLoadingText) {
  build();
  script("engine_00475480", {0});
  script("engine_004741f0", {2});
  script("engine_00473f30", {1, 1});
  script("engine_004742e0", {static_cast<std::int32_t>(kTexts + 0x300)});
  // Replay takes the formatted text as little-endian words: 0x64616F4C is the bytes 4C 6F 61 64,
  // "Load", and 0x21 is "!" followed by the zero bytes that end the string.
  script("sprintf", {0x64616F4C, 0x21});  // "Load!"
  method(kUpdate, kCard);
  EXPECT_EQ(u32(kState), 9u);
  EXPECT_EQ(u32(kDelay), 3u);
  EXPECT_EQ(args_of("sprintf"), (std::vector<Words>{{kTexts + 0x100, kTexts + 0x300}}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Load!"}));
  // Each draw takes one from the delay, and an update before it reaches 0 must not start the load.
  // The update after the last draw is left out here, because the load's answers are only scripted
  // below.
  for (std::uint32_t left : {2u, 1u, 0u}) {
    method(kDraw, kCard, 0, 0);
    EXPECT_EQ(u32(kDelay), left);
    if (left != 0) {
      method(kUpdate, kCard);
      EXPECT_TRUE(args_of("alloc").empty());  // not yet
    }
  }
  EXPECT_EQ(args_of("textbox_v1").size(), 3u);
  script("alloc", {static_cast<std::int32_t>(kBuffer)});
  script("engine_00476200", {1});
  forget_calls();
  method(kUpdate, kCard);
  EXPECT_EQ(result(), 1u);
  // The buffer has 0x1E00 (7680) bytes, and the card read is given that whole size. Only the first
  // 0x1DC4 (7620) are copied to the career image.
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{0x1E00, 0, 1, 0}}));
  EXPECT_EQ(args_of("engine_00475840"), (std::vector<Words>{{kManager, kBuffer, 0x1E00}}));
  EXPECT_EQ(args_of("engine_00476200"), (std::vector<Words>{{kManager, 1, 1}}));
  EXPECT_EQ(args_of("mem_copy"), (std::vector<Words>{{0x568A68, kBuffer, 0x1DC4}}));
  const std::vector<std::string> names = call_names();
  // Gives the position of the first call of that name, or names.size() if there was none. So the
  // second comparison below also fails when engine_004165d0 was never called.
  const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("mem_copy"), at("engine_004165d0"));  // the image copied, then applied
  EXPECT_LT(at("engine_004165d0"), at("mem_delete"));
  // The reset of the career image belongs to the failed load only.
  EXPECT_TRUE(args_of("engine_004138f0").empty());
}

TEST_F(CardCheck, AFailedLoadShowsItsTextFor46UpdatesOrUntilCross) {
  struct Case {
    int cross_at;  // the update before which Cross is pressed, 0 for none
    int ends_at;
    std::vector<std::uint32_t> sounds;
  };
  // Without a press the countdown of 45 lasts through 45 updates and the 46th ends the check. A
  // press before update 46 ends it in the same update but still plays sound 180, and one before
  // update 10 ends it right there.
  for (const Case& c : {Case{0, 46, {}}, Case{46, 46, {180}}, Case{10, 10, {180}}}) {
    build();
    script("engine_00475480", {0});
    script("engine_004741f0", {1});
    method(kUpdate, kCard);
    // Runs the delay of 3 down to 0, so that the next update tries the load.
    for (int i = 0; i < 3; ++i) method(kDraw, kCard, 0, 0);
    script("alloc", {static_cast<std::int32_t>(kBuffer)});
    script("engine_00476200", {0});
    method(kUpdate, kCard);
    EXPECT_EQ(u32(kState), 11u);
    EXPECT_EQ(a.i32(kCountdown), 45);
    EXPECT_EQ(box_texts().back(), "The load failed");
    EXPECT_EQ(args_of("engine_004138f0").size(), 1u);  // the career image reset
    EXPECT_TRUE(args_of("mem_copy").empty());
    EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kBuffer}}));
    forget_calls();
    int ended = 0;
    // The limit of 50 keeps a countdown that never ends from hanging the test; ended then stays 0
    // and the comparison fails.
    for (int n = 1; n <= 50 && ended == 0; ++n) {
      if (n == c.cross_at) a.put<std::uint8_t>(kCross2, 1);
      method(kUpdate, kCard);
      if (result() != 0) ended = n;
    }
    EXPECT_EQ(ended, c.ends_at) << c.cross_at;
    EXPECT_EQ(sounds(), c.sounds) << c.cross_at;
    // The press is used up, so it can't act on what comes after the check.
    EXPECT_EQ(a.get<std::uint8_t>(kCross2), 0);
  }
}

TEST_F(CardCheck, LiveTheLoadingTextIsFormattedIntoTheScratchWindow) {
  constexpr std::uint32_t kName = kTexts + 0x300;
  a.put_text(kName, "Bob");
  method(kConstruct, kCard);
  // Live, the card's status comes back through the pointer in the second argument, not as the
  // return value, so the handler has to write it to memory.
  on_call = [this](const SeenCall& call, int) {
    if (call.name == "engine_00475480") put_u32(call.args.at(1), 0);  // the card has answered
  };
  a.host.answers["engine_004741f0"] = 1;
  a.host.answers["engine_004742e0"] = kName;
  forget_calls();
  method(kUpdate, kCard);
  EXPECT_EQ(u32(kState), 9u);
  EXPECT_EQ(args_of("textbox_set_text"), (std::vector<Words>{{u32(kCard + 0xD50), 0x7FF0F400}}));
  EXPECT_EQ(a.memory.cstring(0x7FF0F400, 64), "Loading Bob");

  // A name from the card longer than the scratch text's room is cut to it.
  a.put_text(kName, std::string(300, 'n'));
  // Puts the same window back into the waiting state, so that the next update formats the text
  // again.
  put_u32(kState, 4);
  put_u32(kBusy, 1);
  method(kUpdate, kCard);
  // "Loading " takes 8 characters and 247 of the 300 n's follow, which makes 255 plus the closing
  // zero. The read limit of 300 is above that, so a longer text would show.
  EXPECT_EQ(a.memory.cstring(0x7FF0F400, 300).size(), 255u);
  forget_calls();
  // With the argument 1 the delete also gives the window's own block to operator_delete.
  method(kDelete, kCard, 1);
  EXPECT_EQ(args_of("virtual_delete").size(), 1u);
  EXPECT_EQ(args_of("engine_00473f10"), (std::vector<Words>{{kManager}}));
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kCard}}));
}

TEST_F(CardCheck, TheStandAloneScreenRunsTheCheckInItsOwnLoop) {
  constexpr std::uint32_t kRecord = 0x20130000, kAnswer = 0x20130100;
  call(0x46BE60, kRecord);
  // The first word is the routine that does nothing, and the fourth is the run wrapper called
  // below.
  EXPECT_EQ(u32(kRecord), 0x46BE80u);
  EXPECT_EQ(u32(kRecord + 12), 0x46BE90u);

  struct Case {
    bool two;  // the result word is set to 2 by someone else
    std::uint32_t answer;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 0xFFFFFFFF}}) {
    forget_calls();
    // Restarts the call counts, so that n in the handler is the frame number within this case.
    seen_.clear();
    on_call = [this, c](const SeenCall& call, int n) {
      // In the second case the card stays busy, so the check can't end by itself and only the
      // result word written on the next line stops the loop.
      if (call.name == "engine_00475480") put_u32(call.args.at(1), c.two ? 1 : 0);
      if (c.two && call.name == "engine_004dae00" && n == 2) put_u32(kHeap + 0xD54, 2);
    };
    // Resets the bump heap so that the window lies at kHeap again; the handler's write to kHeap +
    // 0xD54 depends on it.
    next_ = kHeap;
    put_u32(kSky, 77);
    call(0x46BE90, 0, kAnswer);
    EXPECT_EQ(u32(kAnswer), c.answer);
    // The screen must leave this word as it found it.
    EXPECT_EQ(u32(kSky), 77u);
    EXPECT_EQ(args_of("font_load").size(), 2u);
    EXPECT_EQ(args_of("font_unload"), (std::vector<Words>{{0x5254E0}, {0x52544C}}));
    EXPECT_EQ(args_of("pad_clear").size(), 4u);
    EXPECT_EQ(count("engine_004dae00"), 2);  // the check ended in frame 1's update
    EXPECT_EQ(args_of("operator_delete").back(), (Words{kHeap}));
  }
}

}  // namespace
}  // namespace plankrun::testing
