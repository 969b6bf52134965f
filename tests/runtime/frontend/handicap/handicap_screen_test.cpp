// The handicap screen through its natives at their retail addresses: the
// run's frame loop, pacing, results and log lines; the window's step over
// both panels and the second pad; a panel's poll, handicap steps within
// -5..5 and gauges, and its drawing (ready lines blinking, colours, the
// three formats); the window and panels as built and destroyed.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/framework/screen_visit_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kInitCallbacks = 0x454E80, kScreenCall = 0x454EB0, kWindowConstruct = 0x4558C0,
                        kWindowStep = 0x455E90, kWindowDraw = 0x455E10, kWindowDelete = 0x455D20,
                        kPanelConstruct = 0x454EC0, kPanelPoll = 0x4554F0, kPanelUpdate = 0x455590,
                        kPanelDraw = 0x455690, kPanelDelete = 0x455410;
// Blocks for objects built outside the fixture's heap. They lie 0x10000 apart, well clear of a
// window's 848 bytes and a panel's 868.
constexpr std::uint32_t kWindow = 0x20100000, kPanel = 0x20110000, kResult = 0x20120000, kRecord = 0x20130000;
// The players' handicaps as signed words. They live outside the panels, which read them again at
// each update and draw, so a test can change one under a panel already built.
constexpr std::uint32_t kHandicap1 = 0x56A2F0, kHandicap2 = 0x56A2F4;
constexpr std::uint32_t kFrameCounter = 0x56E320;
// Button record numbers on a pad. A record takes 16 bytes with its trigger at byte 1, so kRight on
// the first pad is 0x56AFF8 + 144 + 1 = 0x56B089.
constexpr std::uint32_t kBack = 0, kAccept = 3, kLeft = 8, kRight = 9;
// Byte offsets in a panel. A font takes 332 bytes, so the second starts at 172 + 332 = 504 and
// ends at 836, where the picture words begin.
constexpr std::uint32_t kPanelFontA = 172, kPanelFontB = 504, kReady = 860;

TEST(HandicapRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // After the name come the calling convention and the count of stack words. Convention 2 is a
  // method whose object is passed apart and not counted: the panel's constructor has 5 words
  // besides the panel.
  expect_native_rows({
      {0x454E80, "Handicap_InitCallbacks", 0, 1},        {0x454EA0, "Handicap_ExitCallback", 0, 0},
      {0x454EB0, "Handicap_ScreenCall", 0, 2},           {0x454EC0, "HandicapPlayer_Construct", 2, 5},
      {0x455410, "HandicapPlayer_ScalarDelete", 2, 1},   {0x455430, "HandicapPlayer_Destroy", 2, 0},
      {0x4554F0, "HandicapPlayer_Poll", 2, 0},           {0x455590, "HandicapPlayer_Update", 2, 0},
      {0x455690, "HandicapPlayer_Draw", 2, 2},           {0x4558C0, "HandicapWindow_Construct", 2, 0},
      {0x455D20, "HandicapWindow_ScalarDelete", 2, 1},   {0x455D40, "HandicapWindow_Destroy", 2, 0},
      {0x455E10, "HandicapWindow_Draw", 2, 2},           {0x455E90, "HandicapWindow_Step", 2, 0},
      {0x455F00, "Handicap_Run", 0, 0},
  });
}

class HandicapTest : public ScreenVisitArena {
 protected:
  HandicapTest() {
    // These texts lie at the fixed addresses themselves; the code passes the address on as the
    // name.
    for (const auto& [address, value] : std::vector<std::pair<std::uint32_t, std::string>>{
             {0x526ACC, "TITLE.FNT"}, {0x52544C, "TEXT.FNT"}, {0x525464, "HANDICAP.BMP"}, {0x52D84C, "DOT.BMP"},
             {0x52D878, "KEY_A"}, {0x52D868, "KEY_B"}, {0x52D858, "KEY_C"}}) {
      a.put_text(address, value);
    }
    // These are words that hold a text's address, so the text itself may lie anywhere and the code
    // has to read the word first.
    for (const auto& [word, value] : std::vector<std::pair<std::uint32_t, std::string>>{
             {0x52E334, "HANDICAPS"}, {0x52E488, "PLAYER 1"}, {0x52E48C, "PLAYER 2"}, {0x52E338, "EVEN"},
             {0x52E33C, "STRONGER"}, {0x52E340, "WEAKER"}, {0x52E344, "PLUS %d"}, {0x52E348, "MINUS %d"},
             {0x52E34C, "READY"}, {0x52E350, "TO GO"}, {0x52E3FC, "CHANGE"}, {0x52E3F4, "ACCEPT"},
             {0x52E3F8, "BACK"}}) {
      text_word(word, value);
    }
  }

  std::uint32_t pad(std::uint32_t player) const { return player == 0 ? kPad1 : kPad2; }
  // Declaring this overload hides the base's press of one address, so the call has to name the
  // base class.
  void press(std::uint32_t player, std::uint32_t record) { ScreenVisitArena::press(trigger(pad(player), record)); }
  // Builds a panel in the given block without a window. The same block may be built over again, as
  // the handicap cases do, because the host's heap is not involved.
  std::uint32_t panel(std::uint32_t player, std::uint32_t at = kPanel) {
    method(kPanelConstruct, at, player, player == 0 ? 128 : 384, 0, -1, -1);
    return at;
  }
  std::vector<int> gauge(std::uint32_t at) const { return {a.i32(at + 4), a.i32(at + 8), a.i32(at + 12)}; }
  std::uint32_t run() {
    // The seed is a value the screen does not answer, so a run that forgot to store its result
    // would fail the comparison below.
    put_u32(kResult, 0x12345678);
    const std::uint32_t answer = call(kScreenCall, 0, kResult);
    EXPECT_EQ(u32(kResult), answer);
    return answer;
  }
  // Presses for the given frame of the run (counted by the frame-rate step).
  void on_frame(int frame, const std::function<void()>& presses) {
    on_call = [frame, presses](const SeenCall& call, int n) {
      if (call.name == "engine_004dae00" && n == frame) presses();
    };
  }
};

// ---- The panels

TEST_F(HandicapTest, TheHandicapStepsWithinMinusFiveToFiveAndTheGaugesFollowIt) {
  struct Case {
    const char* what;
    int start;
    bool ready;
    std::vector<std::pair<bool, bool>> frames;  // left, right
    int end;
    std::size_t sound_count;
  };
  // A press sounds even when the range stops it: the sixth right gives a sixth sound while the
  // value stays 5. Left and right in one frame both act, 2 to 1 to 2, with two sounds. The ready
  // case has to stay last, since its presses remain on the pad and a panel in a later case would
  // take them.
  const std::vector<Case> cases = {
      {"five rights from 0, then a sixth", 0, false, {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}, 5, 6},
      {"left at -5", -5, false, {{1, 0}}, -5, 1},
      {"left and right in one frame", 2, false, {{1, 1}}, 2, 2},
      {"left twice", 1, false, {{1, 0}, {1, 0}}, -1, 2},
      {"ready: nothing moves", 3, true, {{1, 0}, {0, 1}}, 3, 0},
  };
  for (const Case& c : cases) {
    forget();
    a.put<std::int32_t>(kHandicap2, c.start);
    const std::uint32_t at = panel(1);
    a.put<std::uint8_t>(at + kReady, c.ready ? 1 : 0);
    for (const auto& [left, right] : c.frames) {
      if (left) press(1, kLeft);
      if (right) press(1, kRight);
      method(kPanelUpdate, at);
    }
    EXPECT_EQ(a.i32(kHandicap2), c.end) << c.what;
    EXPECT_EQ(sounds(), Words(c.sound_count, 144)) << c.what;
    // Value and shown range at h + 5 on both gauges, out of ten dots.
    const std::vector<int> shown = {c.end + 5, c.end + 5, 10};
    // The ready case expects 3 + 5 = 8 as well, so the update sets the gauges even when it takes
    // no step. A freshly built gauge holds the plain handicap until then.
    EXPECT_EQ(gauge(u32(at + 844)), shown) << c.what;
    EXPECT_EQ(gauge(u32(at + 848)), shown) << c.what;
  }
}

TEST_F(HandicapTest, WhileReadyThePressesStayOnThePad) {
  const std::uint32_t at = panel(0);
  a.put<std::uint8_t>(at + kReady, 1);
  press(0, kRight);
  method(kPanelUpdate, at);
  EXPECT_EQ(byte(trigger(kPad1, kRight)), 1);
  EXPECT_EQ(a.i32(kHandicap1), 0);
  EXPECT_EQ(count("engine_004ca8d0"), 0);  // no clamp while ready
}

TEST_F(HandicapTest, ThePollConfirmsTakesBackAndAsksToLeave) {
  struct Case {
    const char* what;
    bool ready, accept, back;
    std::uint32_t answer;
    bool ready_after;
    Words sounds;
  };
  // The poll answers 0 for waiting, 1 for ready and 2 for leaving. Accept is handled before back:
  // both in one frame confirm and take back at once, ending at 0 with both sounds. In the other
  // order the back would have answered 2.
  const std::vector<Case> cases = {
      {"nothing", false, false, false, 0, false, {}},
      {"accept", false, true, false, 1, true, {145}},
      {"accept then back in one frame", false, true, true, 0, false, {145, 147}},
      {"back while ready takes the confirmation back", true, false, true, 0, false, {147}},
      {"back while not ready leaves", false, false, true, 2, false, {147}},
      {"ready stays ready", true, false, false, 1, true, {}},
  };
  const std::uint32_t at = panel(0);
  for (const Case& c : cases) {
    forget();
    a.put<std::uint8_t>(at + kReady, c.ready ? 1 : 0);
    if (c.accept) press(0, kAccept);
    if (c.back) press(0, kBack);
    EXPECT_EQ(method(kPanelPoll, at), c.answer) << c.what;
    EXPECT_EQ(byte(at + kReady), c.ready_after ? 1 : 0) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    // The poll uses up both triggers, so one press cannot confirm in this frame and act again in
    // the next.
    EXPECT_EQ(byte(trigger(kPad1, kAccept)), 0) << c.what;
    EXPECT_EQ(byte(trigger(kPad1, kBack)), 0) << c.what;
  }
}

TEST_F(HandicapTest, TheStepNeedsBothPanelsAndTheSecondPad) {
  const std::uint32_t first = panel(0, kPanel), second = panel(1, kPanel + 0x1000);
  // The window is not constructed here: the step needs just the two panel addresses at 840 and
  // 844.
  put_u32(kWindow + 840, first);
  put_u32(kWindow + 844, second);
  struct Case {
    const char* what;
    bool first_ready, second_ready, second_back;
    std::uint32_t answer;
  };
  // One ready panel is not enough for answer 1, but one panel asking to leave is enough for 2,
  // even against a confirmed one.
  for (const Case& c : std::vector<Case>{{"both ready", true, true, false, 1},
                                         {"one ready", true, false, false, 0},
                                         {"the other leaves while one is ready", true, false, true, 2}}) {
    a.put<std::uint8_t>(first + kReady, c.first_ready ? 1 : 0);
    a.put<std::uint8_t>(second + kReady, c.second_ready ? 1 : 0);
    if (c.second_back) press(1, kBack);
    EXPECT_EQ(method(kWindowStep, kWindow), c.answer) << c.what;
  }
  // Unplugged: 2 before any poll, so the first player's accept stays on the pad.
  put_u32(kPresent2, 0);
  a.put<std::uint8_t>(first + kReady, 0);
  press(0, kAccept);
  // Drops the sounds of the polls above. The press is a byte in guest memory, so it outlasts the
  // forgetting.
  forget();
  EXPECT_EQ(method(kWindowStep, kWindow), 2u);
  EXPECT_EQ(byte(trigger(kPad1, kAccept)), 1);
  EXPECT_EQ(byte(first + kReady), 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(HandicapTest, TheReadyLinesBlinkWithTheFrameCounterAndTheLinesFollowTheHandicap) {
  const std::uint32_t at = panel(1);
  struct Case {
    const char* what;
    int handicap;
    bool ready;
    std::uint32_t frame;
    std::vector<Drawn> lines;
    int shade;
  };
  // The ready lines show while the counter modulo 60 is above 30: 90 gives 30 and hides them, 91
  // gives 31 and shows them, 60 gives 0 and hides them. The number is printed without its sign, as
  // the text carries it, and an even handicap shares the second line of a positive one.
  const std::vector<Case> cases = {
      {"even, not ready", 0, false, 40, {{384, 160, "EVEN"}, {384, 171, "STRONGER"}}, 128},
      {"+3", 3, false, 0, {{384, 160, "PLUS 3"}, {384, 171, "STRONGER"}}, 128},
      {"-3", -3, false, 0, {{384, 160, "MINUS 3"}, {384, 171, "WEAKER"}}, 128},
      {"ready on count 30: hidden", -5, true, 90, {{384, 160, "MINUS 5"}, {384, 171, "WEAKER"}}, 64},
      {"ready on count 31: shown",
       5,
       true,
       91,
       {{384, 182, "READY"}, {384, 193, "TO GO"}, {384, 160, "PLUS 5"}, {384, 171, "STRONGER"}},
       64},
      {"ready on count 59: shown", 0, true, 59,
       {{384, 182, "READY"}, {384, 193, "TO GO"}, {384, 160, "EVEN"}, {384, 171, "STRONGER"}}, 64},
      {"ready on count 60: hidden", 0, true, 60, {{384, 160, "EVEN"}, {384, 171, "STRONGER"}}, 64},
  };
  for (const Case& c : cases) {
    forget();
    a.put<std::int32_t>(kHandicap2, c.handicap);
    a.put<std::uint8_t>(at + kReady, c.ready ? 1 : 0);
    put_u32(kFrameCounter, c.frame);
    // The panel was built once, before the loop, so the lines can follow the cases only by reading
    // the handicap word at the draw.
    method(kPanelDraw, at, 0, 0);
    EXPECT_EQ(drawn(), c.lines) << c.what;
    EXPECT_EQ(colour(at + kPanelFontA), (std::vector<int>(3, c.shade))) << c.what;
    EXPECT_EQ(colour(at + kPanelFontB), (std::vector<int>(3, c.shade))) << c.what;
    // The ready lines in their own colour; the handicap lines from the scratch line.
    const auto rgb = args_of("font_draw");
    // Four lines mean the ready lines are showing. They are drawn first, straight from their own
    // text, so the first call carries the address held in the text word.
    if (c.lines.size() == 4) {
      EXPECT_EQ(rgb.at(0).at(3), u32(0x52E34C)) << c.what;
    }
    EXPECT_EQ(rgb.back().at(3), 0x7FF00400u) << c.what;
    // The greyed gauge and face while ready, the face element hidden then.
    const auto images = args_of("sprite_draw");
    ASSERT_FALSE(images.empty()) << c.what;
    // The word at 836 is the plain dot and the one at 840 the greyed dot; the ready byte chooses
    // between them.
    EXPECT_EQ(images.front(), (Words{u32(at + (c.ready ? 840 : 836)), 256 + 68, 138, 0})) << c.what;
    int faces = 0;
    for (const Words& image : images) faces += image.at(0) == u32(at + 856) ? 1 : 0;
    EXPECT_EQ(faces, c.ready ? 1 : 0) << c.what;
    // The face element is a child with a picture of its own. Its word at 20 hides it while the
    // greyed face is drawn in its place, so the two do not overlap.
    EXPECT_EQ(u32(u32(at + 852) + 20), c.ready ? 1u : 0u) << c.what;
    if (c.ready) {
      EXPECT_EQ(images.back(), (Words{u32(at + 856), 384, 80, 0})) << c.what;
    }
  }
}

TEST_F(HandicapTest, APanelIsBuiltWithItsFontsGaugesFaceAndTexts) {
  a.put<std::int32_t>(kHandicap1, -2);
  const std::uint32_t at = panel(0);
  EXPECT_EQ(u32(at), 0x518A08u);
  EXPECT_EQ(u32(at + 864), 0u);
  EXPECT_EQ(a.i32s(at + kPanelFontA + 4, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(a.i32(at + kPanelFontB + 48), 0x800);
  // The fonts are looked up by name, not loaded: the run loads them before it builds the window
  // and unloads them at its end.
  EXPECT_EQ(args_of("font_find"), (std::vector<Words>{{0x526ACC}, {0x52544C}}));
  // Two dot pictures, the second greyed; a face and its greyed picture.
  const auto pictures = args_of("sprite_construct");
  ASSERT_EQ(pictures.size(), 4u);  // the two dots, the face element's picture, the greyed face
  EXPECT_EQ(pictures[0], (Words{u32(at + 836), 0x52D84C, 1, 0, 0}));
  EXPECT_EQ(pictures[1], (Words{u32(at + 840), 0x52D84C, 1, 0, 0}));
  // Player slot 0 holds character 2, so the word with the face's file name is at 0x53A3B8 + 736 +
  // 336 = 0x53A7E8.
  EXPECT_EQ(pictures[3], (Words{u32(at + 856), u32(0x53A3B8 + 368 * 2 + 0x150), 1, 0, 0}));
  EXPECT_EQ(args_of("engine_00457810"), (std::vector<Words>{{u32(at + 840)}, {u32(at + 856)}}));
  EXPECT_EQ(byte(u32(at + 856) + 10), 1);
  EXPECT_EQ(byte(u32(at + 856) + 11), 1);
  // The gauges start on the handicap itself, out of ten dots.
  EXPECT_EQ(gauge(u32(at + 844)), (std::vector<int>{-2, -2, 10}));
  // A gauge keeps the picture for its dots at 16. The second gauge has the greyed one, which is
  // why both are kept up to date by the update.
  EXPECT_EQ(u32(u32(at + 848) + 16), u32(at + 840));
  // Children: the face at (0, 80), the label and the name sliding in from the left.
  EXPECT_EQ(a.i32(at + 168), 3);
  // The children's addresses start at 40 in the panel and their count is at 168. Their order here
  // is the order in which they were added.
  const std::uint32_t face = u32(at + 40), label = u32(at + 44), name = u32(at + 48);
  EXPECT_EQ(face, u32(at + 852));
  EXPECT_EQ(a.i32s(face + 8, 2), (std::vector<int>{0, 80}));
  EXPECT_EQ(a.i32s(label + 8, 2), (std::vector<int>{0, 118}));
  // The place at 8 is where a text ends up and the one at 32 where it starts. This panel stands at
  // x 128, so a start of -128 puts the label at the screen's left edge.
  EXPECT_EQ(a.i32s(label + 32, 2), (std::vector<int>{-128, 118}));
  EXPECT_EQ(a.i32s(name + 8, 2), (std::vector<int>{0, 132}));
  // Length 6 takes in the NUL after the five letters, so the copied name is also checked to end
  // there.
  EXPECT_EQ(a.bytes(u32(name + 40), 6), std::string("ALPHA", 6));
  EXPECT_EQ(a.bytes(u32(label + 40), 9), std::string("PLAYER 1", 9));

  // The delete: the five owned objects through their virtual delete, the fonts, the children.
  forget();
  // The word 1 asks for the block to be freed after the object is destroyed. The fonts go in the
  // reverse of their order in the panel, and the panel's own block is freed last.
  method(kPanelDelete, at, 1);
  EXPECT_EQ(args_of("font_destroy"), (std::vector<Words>{{at + kPanelFontB}, {at + kPanelFontA}}));
  EXPECT_EQ(u32(u32(at + 844)), 0x5184B4u);  // the gauges deleted by their own native
  EXPECT_EQ(args_of("operator_delete").back(), (Words{at}));
}

TEST_F(HandicapTest, PicturesThatCouldNotBeBuiltAreNeitherGreyedNorDrawn) {
  // The hook runs after the fixture has answered the call, so its 0 replaces the block address the
  // constructor would have given. The panel stores that answer, not the allocated address.
  on_call = [this](const SeenCall& call, int) {
    if (call.name == "sprite_construct") a.host.answers[call.name] = 0;
  };
  const std::uint32_t at = panel(0);
  EXPECT_EQ(u32(at + 840), 0u);
  EXPECT_EQ(u32(at + 856), 0u);
  EXPECT_EQ(count("engine_00457810"), 0);
  // Ready selects the greyed pictures, the very ones that are missing here.
  a.put<std::uint8_t>(at + kReady, 1);
  put_u32(kFrameCounter, 0);
  forget();
  method(kPanelDraw, at, 0, 0);
  // Only the gauge's dots (on the missing picture): no greyed face at the panel's place.
  for (const Words& image : args_of("sprite_draw")) EXPECT_NE(image.at(2), 80u);
  forget();
  method(kPanelDelete, at, 0);
  // The gauges by their own native, the children by theirs: nothing on object 0.
  for (const Words& deleted : args_of("vcall_00000000")) EXPECT_NE(deleted.at(0), 0u);
  EXPECT_EQ(args_of("vcall_00000000").size(), 3u);  // the face, the label and the name
}

// ---- The window and the run

TEST_F(HandicapTest, TheWindowHoldsItsBackgroundPromptsPanelsAndTitle) {
  method(kWindowConstruct, kWindow);
  EXPECT_EQ(u32(kWindow), 0x518A28u);
  EXPECT_EQ(colour(kWindow + 176), (std::vector<int>{145, 18, 15}));
  EXPECT_EQ(a.i32s(kWindow + 176 + 4, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(a.i32s(kWindow + 508 + 4, 2), (std::vector<int>{0, 3}));
  const std::uint32_t font_b = kWindow + 508;
  const auto prompts = args_of("prompt_window_construct");
  ASSERT_EQ(prompts.size(), 3u);
  // The block's address is compared with itself, since it depends on earlier allocations; the
  // other words are fixed.
  EXPECT_EQ(prompts[0], (Words{prompts[0][0], 0x52D878, u32(0x52E3FC), font_b, 110, 220, 0xFFFFFFFF, 260}));
  EXPECT_EQ(prompts[1].at(1), 0x52D868u);
  EXPECT_EQ(prompts[2].at(4), 335u);
  // Children: three prompts, two panels, the title.
  EXPECT_EQ(a.i32(kWindow + 168), 6);
  const std::uint32_t left = u32(kWindow + 840), right = u32(kWindow + 844);
  // The window holds its panels twice: among its children at places 3 and 4, and at 840 and 844,
  // where the step finds them.
  EXPECT_EQ(u32(kWindow + 40 + 12), left);
  EXPECT_EQ(u32(kWindow + 40 + 16), right);
  EXPECT_EQ(a.i32(left + 8), 128);
  EXPECT_EQ(a.i32(right + 8), 384);
  EXPECT_EQ(u32(right + 864), 1u);
  const std::uint32_t title = u32(kWindow + 40 + 20);
  EXPECT_EQ(a.i32s(title + 8, 2), (std::vector<int>{256, 80}));
  // The title starts at y 0 and ends at 80 with the same x, so it slides straight down.
  EXPECT_EQ(a.i32s(title + 32, 2), (std::vector<int>{256, 0}));

  // The draw: children, then the background quad into the ordering table.
  put_u32(0x560FD4, 0x20180000);
  put_u32(0x20180000 + 136, 0x20190000);
  forget();
  method(kWindowDraw, kWindow, 0, 0);
  EXPECT_EQ(args_of("engine_004d7990"), (std::vector<Words>{{u32(kWindow + 172), 0x20190000, 0, 0}}));

  // Without its background: the assertion at the draw and the destroy, no quad, no free.
  const std::uint32_t background = u32(kWindow + 172);
  put_u32(kWindow + 172, 0);
  forget();
  method(kWindowDraw, kWindow, 0, 0);
  method(kWindowDelete, kWindow, 1);
  // An assertion is recorded and the routine goes on, so both have to test the word again
  // themselves before they draw or free.
  EXPECT_EQ(assertions(), (Words{0x525470, 0x525470}));
  EXPECT_EQ(count("engine_004d7990"), 0);
  EXPECT_EQ(count("crt_delete"), 0);
  put_u32(kWindow + 172, background);
}

TEST_F(HandicapTest, BothPlayersConfirmingInOneFrameEndTheRunBeforeThatFrameIsDrawn) {
  put_u32(kSky, 0x00C0FFEE);
  std::vector<std::uint32_t> skies;
  on_call = [&](const SeenCall& call, int n) {
    if (call.name == "engine_00430510") skies.push_back(u32(kSky));  // black while the screen shows
    // This call comes after the frame's start and before its step, so presses set here are polled
    // in the same frame. The third one therefore ends the run with two frames drawn and two waits.
    if (call.name != "engine_00489a10" || n != 3) return;
    press(0, kAccept);
    press(1, kAccept);
  };
  EXPECT_EQ(run(), 0u);
  EXPECT_EQ(count("engine_004dae00"), 3);
  EXPECT_EQ(count("engine_004d7990"), 2);  // frames 1 and 2 drawn
  EXPECT_EQ(count("clock_wait"), 2);
  // The run blackens the sky word for its own frames and puts the former value back on leaving.
  EXPECT_EQ(u32(kSky), 0x00C0FFEEu);
  EXPECT_EQ(skies, (Words{0, 0}));
  EXPECT_EQ(args_of("engine_0042fc70").size(), 1u);
  EXPECT_EQ(args_of("font_load"), (std::vector<Words>{{0x526ACC}, {0x52544C}}));
  EXPECT_EQ(args_of("font_unload"), (std::vector<Words>{{0x526ACC}, {0x52544C}}));
}

TEST_F(HandicapTest, TheStampIsTakenBeforeTheStepAndTheWaitsAnswerIsTheTick) {
  std::vector<std::uint32_t> stamps;
  on_call = [&](const SeenCall& call, int n) {
    if (call.name == "engine_004304b0") stamps.push_back(u32(kStamp));
    // The quit test is not reached in a frame the step has ended. Here no one presses, so it is
    // asked in both frames and says yes in the second.
    if (call.name == "engine_00452d30") a.host.answers[call.name] = n >= 2 ? 1 : 0;
  };
  put_u32(kTick, 100);
  EXPECT_EQ(run(), 0u);  // the quit combination: as if both had confirmed
  // Frame 1 ticks to 101; the wait answers 103; frame 2 ticks to 104.
  EXPECT_EQ(stamps, (Words{101, 104}));
  EXPECT_EQ(count("clock_wait"), 1);
  EXPECT_EQ(args_of("clock_wait").at(0), Words{});
}

TEST_F(HandicapTest, BackingOutLeavesWithMinusOneAndLogsTheSignedHandicaps) {
  a.put<std::int32_t>(kHandicap1, -5);
  a.put<std::int32_t>(kHandicap2, 5);
  on_call = [this](const SeenCall& call, int n) {
    if (call.name == "engine_00489a10" && n == 2) press(1, kBack);
  };
  EXPECT_EQ(run(), 0xFFFFFFFFu);
  // The words are recorded unsigned, so a handicap of -5 appears as 0xFFFFFFFB.
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x52D8BC, 0xFFFFFFFB}, {0x52D8A8, 5}}));
  EXPECT_EQ(a.i32(kHandicap1), -5);
  // The window and its panels were destroyed, the window block freed.
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kHeap}));
  EXPECT_EQ(count("engine_0046f480"), 1);
}

TEST_F(HandicapTest, WithTheSecondPadUnpluggedTheScreenLastsOneFrame) {
  put_u32(kPresent2, 0);
  EXPECT_EQ(run(), 0xFFFFFFFFu);
  EXPECT_EQ(count("engine_004dae00"), 1);
  // The step answers 2 in the first frame, before the part of the loop that follows a draw.
  EXPECT_EQ(count("engine_00430510"), 0);
}

TEST_F(HandicapTest, RoutedTheLoopCallsTheWindowByAddress) {
  kits->screens_kit.handicap_screen.screen.routed = 1;
  // Routed, the step goes out as a call to the host and its answer is the window's address. That
  // cannot end the loop, so the quit combination has to, in the first frame.
  answer_with_block("engine_00455e90");  // answers the window: neither 1 nor 2
  on_call = [this](const SeenCall& call, int) {
    if (call.name == "engine_00452d30") a.host.answers[call.name] = 1;
  };
  EXPECT_EQ(run(), 0u);
  EXPECT_EQ(args_of("engine_00455e90"), (std::vector<Words>{{kHeap}}));
  EXPECT_EQ(args_of("engine_00455d20"), (std::vector<Words>{{kHeap, 1}}));
}

TEST_F(HandicapTest, AFailedWindowOrPanelAllocationIsARuntimeErrorNotALoopOverAddressZero) {
  refuse(848);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.handicap_screen.run(); }),
            "operator new gave no block for the handicap window in Handicap_Run");
  // The window's 848 bytes must succeed this time, or the run would stop before it asks for a
  // panel's 868.
  refused_.clear();
  refuse(868);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.handicap_screen.run(); }),
            "operator new gave no block for a handicap player panel in HandicapWindow_Construct");
}

TEST_F(HandicapTest, TheCallbackRecordNamesTheExitAndTheScreenCall) {
  call(kInitCallbacks, kRecord);
  // The exit callback is the record's first word and the screen call its fourth, at byte 12.
  EXPECT_EQ(u32(kRecord), 0x454EA0u);
  EXPECT_EQ(u32(kRecord + 12), 0x454EB0u);
  EXPECT_EQ(call(0x454EA0), 0u);
}

}  // namespace
}  // namespace plankrun::testing
