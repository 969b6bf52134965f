// Frame display, the render stage and the two overlays: the calls each makes
// by retail address with their words, and the guest words it writes, keeps
// or restores.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/options/host_options.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = std::vector<Words>;

// Both routines are called by address. The display routine runs a whole frame and reaches the
// render stage itself, while the Stage tests call the stage directly with a camera record and a
// player index.
constexpr std::uint32_t kDisplay = 0x468520, kRenderStage = 0x467C90;
// The skater records are 0x10000 bytes apart, more than the highest field offset used here,
// 0x3210, so that writes to one never land in the other.
constexpr std::uint32_t kSkater1 = 0x40000000, kSkater2 = 0x40010000;
constexpr std::uint32_t kBuffer = 0x45000000, kPrimitives = 0x47100000;
constexpr std::uint32_t kListSkater = 0x46000000, kListNext = 0x46000100;

class Frame : public KitsArena {
 protected:
  // The default state is one player in mode 2 with no second skater. Tests change single words
  // from here, so a new default can alter which calls many of them expect.
  void SetUp() override {
    put_u32(0x560FD4, kBuffer);
    put_u32(kBuffer + 136, 0x47000000);
    put_u32(0x56A858, kSkater1);
    put_u32(0x56A85C, 0);
    put_u32(0x533F3C, 1);
    put_u32(0x533F38, 2);
    put_u32(0x56A960, kListSkater);
    // The list node needs a successor that is not zero, or the test that detaches the list could
    // not tell a restored link from a cleared one.
    put_u32(kListSkater + 32, kListNext);
    put_u32(0x527D50, 640);
    // The height is odd on purpose of the halves: 481 / 2 is cut to 240, while full-height
    // rectangles still measure 481.
    put_u32(0x527D54, 481);
    // Rectangles and the dim overlay land in a primitive buffer at screen
    // scale 1, linked into the ordering-table start.
    put_u32(kBuffer + 0x84, 0x47000000);
    put_u32(0x29DA394, 512);
    put_u32(0x29DA398, 240);
    // This word is the write position, which moves forward as packets are added; the word at
    // 0x568628 marks the end of the space.
    put_u32(0x560FD0, kPrimitives);
    put_u32(0x568628, kPrimitives + 0x10000);
  }
  // The rectangles drawn since the primitive buffer's start, as (x, y, width, height).
  Calls rects_drawn() const {
    // Decodes the packets between the buffer start and the write position. It steps by 28 bytes,
    // so it holds only while nothing but rectangles has been written since the position was last
    // reset.
    Calls rects;
    // Coordinates are signed 16-bit values, widened with their sign so that they compare equal to
    // words made by w().
    const auto at = [this](std::uint32_t address) {
      return static_cast<std::uint32_t>(static_cast<std::int16_t>(a.get<std::uint16_t>(address)));
    };
    for (std::uint32_t p = kPrimitives; p < u32(0x560FD0); p += 28) {
      EXPECT_EQ(u32(p + 4), 0x28000000u);
      // The far corner is stored one past the size, hence the subtraction. The divider of layout 1
      // has left 318 and right 323, so its width is 323 - 1 - 318 = 4.
      rects.push_back({at(p + 8), at(p + 10), at(p + 12) - 1 - at(p + 8), at(p + 18) - 1 - at(p + 10)});
    }
    return rects;
  }
  ~Frame() override {
    // The options are shared by the whole process and outlive the fixture. Resetting them here
    // works even when a test stops early, and keeps a meter or a hidden HUD out of the next test.
    runtime::HostOptions& options = runtime::host_options();
    options.grind_meter = false;
    options.hide_hud = false;
  }
  // Relies on the call record holding one argument list for each call, including calls without
  // arguments.
  int count(const std::string& name) const { return static_cast<int>(args_of(name).size()); }
  // The view records and camera states that the render stages began, in order.
  Calls views_begun() const { return args_of("engine_0045e8e0"); }
  // The three framing words are compared as one group, since a layout sets them together.
  Words framing() const { return {u32(0x524A40), u32(0x524A44), u32(0x524A48)}; }
};

// Guest words are unsigned, so a negative expectation such as -108 has to be converted to its
// 32-bit pattern before comparison.
std::uint32_t w(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Takes the last six hex digits of an address: "416980" becomes "engine_00416980", the name under
// which the call is recorded.
std::vector<std::string> engine(std::initializer_list<const char*> addresses) {
  std::vector<std::string> names;
  for (const char* address : addresses) names.push_back(std::string("engine_00") + address);
  return names;
}

TEST_F(Frame, AFrameCallsItsRoutinesInOrder) {
  // A second skater and a player count of 2 are both set, so the routines that run for each skater
  // show up twice in the expected list.
  put_u32(0x56A85C, kSkater2);
  put_u32(0x533F3C, 2);
  call(kDisplay);
  // The view routine 45e8e0 occurs once, so both skaters are drawn in one shared view. The list is
  // spliced into the frame's own calls below.
  const std::vector<std::string> stage =
      engine({"416980", "45e8e0", "4328c0", "45f530", "45f530", "48ec00", "48ec00", "46da70", "46da70", "48fc90",
              "45f530", "48fc90", "45f530", "48f590", "48f590", "407310", "45f530", "45f530", "460ca0", "45f3f0"});
  // Each 4b3230 lookup is followed by 461cf0 only because the lookup did not answer 0xFFFFFFFF,
  // the case tested further down.
  std::vector<std::string> expected = engine({"40f1f0", "480ff0", "4b3230", "461cf0", "4b3230", "461cf0", "4dbea0"});
  expected.insert(expected.end(), stage.begin(), stage.end());
  for (const std::string& name : engine({"48d090", "489cd0", "44eac0", "489e70", "44ca60", "4737c0", "4499b0"})) {
    expected.push_back(name);
  }
  // Whole lists are compared, so an added, missing or moved call fails even if the rest is right.
  EXPECT_EQ(call_names(), expected);
  EXPECT_EQ(args_of("engine_0048ec00"), (Calls{{kSkater1}, {kSkater2}}));
  EXPECT_EQ(args_of("engine_0048f590"), (Calls{{kSkater1}, {kSkater2}}));
  // The first two words belong to the two calls before the skater pass, the skaters to the calls
  // after each 48fc90, and the last two to the later passes.
  EXPECT_EQ(args_of("engine_0045f530"),
            (Calls{{u32(0x56DB28)}, {u32(0x56AF40)}, {kSkater1}, {kSkater2}, {u32(0x55F6BC)}, {u32(0x56B830)}}));
}

TEST_F(Frame, TheLayoutChoosesFramingRectanglesAndViews) {
  struct Case {
    std::uint32_t layout;
    std::uint32_t alternate;
    Words framing;
    Calls rects;
    Words records;
  };
  const std::int32_t hw = 320, hh = 240, width = 640, height = 481;
  // The camera records are 24 bytes apart. Layout 0 uses the first; a split layout L with side s
  // uses entry 2L - 1 + s, so layout 4, side 1 is entry 8, 0x533FA8 + 192 = 0x534068. The
  // alternate camera word changes only the framing, shown for layout 0. Layout 5 is outside the
  // known range: no view begins and the framing words stay as they were.
  const Case cases[] = {
      {0, 0, {290, 150, w(-108)}, {}, {0x533FA8}},
      {0, 1, {386, 30, w(-160)}, {}, {0x533FA8}},
      {1, 0, {286, 118, w(-140)}, {{w(hw - 2), 0, 4, w(height)}}, {0x533FC0, 0x533FD8}},
      {2, 0, {450, 60, w(-120)}, {{0, w(hh - 2), w(width), 4}}, {0x533FF0, 0x534008}},
      {3, 0, {642, 32, w(-172)}, {{w(hw), 0, w(hw), w(hh)}, {0, w(hh), w(hw), w(hh)}}, {0x534020, 0x534038}},
      {4, 0, {610, 0, w(-200)}, {{w(hw + 48), 0, w(hw - 48), w(hh - 32)}, {0, w(hh + 32), w(hw - 48), w(hh - 32)}},
       {0x534050, 0x534068}},
      {5, 0, {1, 2, 3}, {}, {}},
  };
  replay();
  for (const Case& c : cases) {
    forget_calls();
    // Rewinds the write position, so that rects_drawn sees only this case's packets.
    put_u32(0x560FD0, kPrimitives);
    // The marker values 1, 2, 3 match no layout's framing, so an untouched word is recognised.
    for (std::uint32_t i = 0; i < 3; ++i) put_u32(0x524A40 + 4 * i, i + 1);
    put_u32(0x56A860, c.alternate);
    put_u32(0x6A3D14, 0);
    // The display routine asks this call for the layout, and its scripted answer selects the case.
    a.services.scripted["engine_004dbea0"] = {static_cast<int>(c.layout)};
    call(kDisplay);
    EXPECT_EQ(framing(), c.framing) << c.layout;
    EXPECT_EQ(rects_drawn(), c.rects) << c.layout;
    Words records;
    // The second argument of each view call is the camera record.
    for (const Words& begun : views_begun()) records.push_back(begun.at(1));
    EXPECT_EQ(records, c.records) << c.layout;
  }

  // A paused replay keeps the framing words; the single view is the local player's.
  forget_calls();
  put_u32(0x56A8E0, 1);
  put_u32(0x6A3D14, 1);
  for (std::uint32_t i = 0; i < 3; ++i) put_u32(0x524A40 + 4 * i, 7);
  call(kDisplay);
  EXPECT_EQ(framing(), (Words{7, 7, 7}));
  // The single view uses the record 164 bytes after the first, the one that the stage uses for
  // player index 1.
  EXPECT_EQ(views_begun().at(0).at(0), 0x55F7C8u + 164);
}

TEST_F(Frame, TheCameraToggleFlipsOncePerPress) {
  // The latch starts cleared, so a press counts only after a frame in which the button was seen
  // up.
  put_u32(0x534084, 0);
  struct Step {
    std::uint8_t button;
    std::uint32_t camera_after;
  };
  put_u32(0x56A860, 0);
  // Traced: the release sets the latch, the press flips the camera to 1 and clears the latch,
  // holding does nothing, the next release sets it again and the next press flips the camera back
  // to 0.
  const Step steps[] = {{0, 0}, {1, 1}, {1, 1}, {0, 1}, {1, 0}};
  for (const Step& s : steps) {
    a.put<std::uint8_t>(0x56B0E8, s.button);
    call(kDisplay);
    EXPECT_EQ(u32(0x56A860), s.camera_after);
  }
  // Two players outside modes 7 and 10: the press clears the latch, the camera stays.
  put_u32(0x533F3C, 2);
  // One released frame sets the latch first; otherwise the cleared latch checked below would prove
  // nothing about the press.
  a.put<std::uint8_t>(0x56B0E8, 0);
  call(kDisplay);
  a.put<std::uint8_t>(0x56B0E8, 1);
  call(kDisplay);
  EXPECT_EQ(u32(0x534084), 0u);
  EXPECT_EQ(u32(0x56A860), 0u);
}

TEST_F(Frame, APausedReplayStepsTheCameraOnlyWithTheCameraStepWord) {
  struct Case {
    std::uint32_t paused, step;
    int stepped;
    bool toggled;
  };
  // The camera steps unless the replay is paused with the step word at 0. The toggle depends on
  // the step word alone: at 1 it is blocked, paused or not.
  const Case cases[] = {{1, 0, 0, true}, {1, 1, 1, false}, {0, 0, 1, true}, {0, 1, 1, false}};
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x56A8E0, c.paused);
    put_u32(0x56A900, c.step);
    // The latch is set by hand, so the pressed button would flip the camera in this very frame
    // unless something blocks it.
    put_u32(0x534084, 1);
    put_u32(0x56A860, 0);
    a.put<std::uint8_t>(0x56B0E8, 1);
    // The marker 9 shows whether the byte is cleared along with the toggle or left alone.
    a.put<std::uint8_t>(0x56B255, 9);
    call(kDisplay);
    EXPECT_EQ(count("engine_00480ff0"), c.stepped) << c.paused << c.step;
    // With no recorded call, at(0) would throw, so the argument is looked at only when a step is
    // expected.
    if (c.stepped) {
      EXPECT_EQ(args_of("engine_00480ff0").at(0), Words{0x55FA38});
    }
    EXPECT_EQ(u32(0x56A860), c.toggled ? 1u : 0u) << c.paused << c.step;
    EXPECT_EQ(a.get<std::uint8_t>(0x56B255), c.toggled ? 0 : 9);
  }
}

TEST_F(Frame, BalanceAndGrindMetersFollowTheSkatersAndTheLayout) {
  runtime::HostOptions& options = runtime::host_options();
  options.grind_meter = true;
  put_u32(0x533F9C, 1);
  // Each skater gets its own meter values, so the first argument of a meter call tells whose meter
  // was drawn.
  for (std::uint32_t s : {kSkater1, kSkater2}) {
    put_u32(s + 0x2DD4, 1);
    put_u32(s + 0x3210, 1);
    put_u32(s + 0x2F14, s == kSkater1 ? 111 : 222);
    put_u32(s + 0x2EF0, s == kSkater1 ? 333 : 444);
  }
  // Only the first skater gets these two words, so only that one has a grind meter in both halves
  // of this test.
  put_u32(kSkater1 + 0x30B8, 4);
  put_u32(kSkater1 + 0x170, 1);
  call(kDisplay);
  EXPECT_EQ(args_of("engine_0048ac60"), (Calls{{111, 4000, 30, 200, 120, 0xFF, 0xFF00}}));
  EXPECT_EQ(args_of("engine_0048abf0"), (Calls{{333, 4000, 48, 256, 185, 0xFF, 0xFF00}}));

  // Two players: half height 25 at x 80 and 336, each tested on its own; the
  // second skater is not grinding. Layout 3 with side 1 is entry 7.
  replay();
  put_u32(0x56A85C, kSkater2);
  // Switches off the first skater's balance meter, leaving 222 as the sole balance value; the
  // grind meter for 333 must still appear.
  put_u32(kSkater1 + 0x3210, 0);
  a.services.scripted["engine_004dbea0"] = {3};
  call(kDisplay);
  EXPECT_EQ(args_of("engine_0048ac60"), (Calls{{222, 4000, 25, 336, 120, 0xFF, 0xFF00}}));
  EXPECT_EQ(args_of("engine_0048abf0"), (Calls{{333, 4000, 48, 384, w(218 - 240 - 20), 0xFF, 0xFF00}}));

  // Index 2L + side past 7 draws nothing; a paused game and a hidden HUD none either.
  for (int variant = 0; variant < 3; ++variant) {
    forget_calls();
    a.services.scripted["engine_004dbea0"] = {variant == 0 ? 4 : 0};
    put_u32(0x561C04, variant == 1 ? 1 : 0);
    options.hide_hud = variant == 2;
    call(kDisplay);
    EXPECT_EQ(count("engine_0048abf0"), 0) << variant;
  }
}

TEST_F(Frame, PauseOverlayFadeAndBufferUse) {
  struct Case {
    std::uint32_t pause, status;
    int dimmed;
  };
  // The overlay needs the pause word set and a status other than 42. It then raises the level from
  // 5 to 9; in both other cases the level falls back to 0.
  const Case cases[] = {{1, 0, 1}, {1, 42, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x561C04, c.pause);
    put_u32(0x561BFC, c.status);
    put_u32(0x56A924, 5);
    put_u32(0x560FD0, kPrimitives);
    call(kDisplay);
    // The overlay steps the dim level and adds its two packets.
    EXPECT_EQ(u32(0x560FD0), kPrimitives + (c.dimmed ? 44u : 0u));
    EXPECT_EQ(u32(0x56A924), c.dimmed ? 9u : 0u);
    // The fade runs once in every case, dimmed or not.
    EXPECT_EQ(count("engine_004499b0"), 1);
  }
  // Buffer use is the write position minus the start kept at offset 176: 0x80001000 - 0x80000800 =
  // 0x800.
  put_u32(0x560FD0, 0x80001000);
  put_u32(kBuffer + 176, 0x80000800);
  a.host.answers["engine_0040f1f0"] = 0x12345678;
  call(kDisplay);
  EXPECT_EQ(u32(0x56A908), 0x800u);
  // Only the low half of the answer is kept, at offset 14 of the first camera record, 0x533FA8.
  EXPECT_EQ(a.get<std::uint16_t>(0x533FB6), 0x5678);
}

TEST_F(Frame, NoticeSkyAndTextureRegions) {
  put_u32(0x56A8CC, 0x52F000);
  put_u32(0x56A86C, 1);
  // The answer 0xFFFFFFFF marks a region that was not found. Both lookups are still made, but
  // neither is followed by its 461cf0 call.
  a.host.answers["engine_004b3230"] = 0xFFFFFFFF;
  call(kDisplay);
  EXPECT_EQ(args_of("engine_004739e0"), (Calls{{256, 60, 0x52F000, 0}}));
  EXPECT_EQ(args_of("engine_00473580"), (Calls{{255, 0, 0, 0}}));
  EXPECT_EQ(u32(0x563A60), 0x80000000u);
  EXPECT_EQ(count("engine_0042fc70"), 1);
  EXPECT_EQ(args_of("engine_004b3230"), (Calls{{0x524E74}, {0x524E40}}));
  EXPECT_EQ(count("engine_00461cf0"), 0);  // regions not loaded
}

// A suite of its own over the same guest state, for calls that enter the render stage without the
// rest of the frame.
class Stage : public Frame {};

TEST_F(Stage, PlayerOneMovesTheOrderingTableAndUsesTheSecondCameraState) {
  put_u32(0x56A85C, kSkater2);
  call(kRenderStage, 0x533FD8, 1);
  // The second player's table begins 32768 bytes after the first one's, and the new address is
  // stored in the buffer at offset 140, next to the base word that SetUp wrote at 136.
  EXPECT_EQ(u32(kBuffer + 140), 0x47000000u + 32768);
  EXPECT_EQ(views_begun(), (Calls{{0x55F7C8 + 164, 0x533FD8, 0x47000000 + 32768}}));
  // The stage leaves the player index in this word as the current view.
  EXPECT_EQ(u32(0x55FA3C), 1u);
}

TEST_F(Stage, ParkShadeComparesTheViewSkatersHeight) {
  put_u32(0x5613BC, 6);
  put_u32(0x52870C, static_cast<std::uint32_t>(-50));
  // The two heights sit on either side of the limit of -50: the limit itself still gives 1, and
  // one unit lower gives 0.
  for (std::int32_t y : {-50, -51}) {
    forget_calls();
    put_u32(kSkater1 + 12, static_cast<std::uint32_t>(y));
    call(kRenderStage, 0x533FA8, 0);
    EXPECT_EQ(args_of("engine_004328c0"), (Calls{{y == -50 ? 1u : 0u, 6}}));
  }
}

TEST_F(Stage, TheSkaterPassDetachesTheListAndRestoresItsWordsInOrder) {
  a.put<std::uint8_t>(kSkater1 + 0xDC, 1);
  put_u32(kSkater1 + 0x30B8, 3);
  put_u32(kSkater1 + 0x31F0, 0x77);
  // Three different values, 10 to 12, so that words restored in the wrong order are noticed.
  for (std::uint32_t i = 0; i < 3; ++i) a.put<std::uint16_t>(0x564368 + 2 * i, static_cast<std::uint16_t>(10 + i));
  std::vector<std::uint32_t> during;
  // The hook runs while the engine call is being made, the only moment at which the temporary
  // state can be seen; after the stage returns everything is back in place.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == "engine_0048fc90") {
      during = {u32(kListSkater + 32), a.get<std::uint8_t>(kSkater1 + 0xDC), a.get<std::uint16_t>(0x564368),
                a.get<std::uint16_t>(0x56436A), a.get<std::uint16_t>(0x56436C)};
    }
  };
  call(kRenderStage, 0x533FA8, 0);
  // During the pass the link and the skater's byte are 0, and the three halfwords hold their
  // temporary values.
  EXPECT_EQ(during, (std::vector<std::uint32_t>{0, 0, 0xFFC0, 128, 64}));
  EXPECT_EQ(args_of("engine_0048fc90"), (Calls{{kSkater1, 0x77}}));
  EXPECT_EQ(u32(kListSkater + 32), kListNext);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater1 + 0xDC), 1);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(a.get<std::uint16_t>(0x564368 + 2 * i), 10 + i);
  EXPECT_EQ(count("engine_00461bf0"), 1);  // the in-front redraw ran
  EXPECT_EQ(u32(0x56437C), 0u);

  // Not in two-player games, nor while the sky word is set (which clears the byte).
  for (int variant = 0; variant < 2; ++variant) {
    forget_calls();
    put_u32(0x533F3C, variant == 0 ? 2 : 1);
    put_u32(0x56A86C, variant == 1 ? 1 : 0);
    // The byte is set again for each variant because the sky variant clears it: it ends at 1 with
    // two players and at 0 with the sky word set.
    a.put<std::uint8_t>(kSkater1 + 0xDC, 1);
    call(kRenderStage, 0x533FA8, 0);
    EXPECT_EQ(count("engine_00461bf0"), 0) << variant;
    EXPECT_EQ(a.get<std::uint8_t>(kSkater1 + 0xDC), variant == 0 ? 1 : 0);
  }
}

TEST_F(Stage, CheatNineActsForOnePlayerUnlessTheRosterFlagIsSet) {
  a.host.answers["engine_00416980"] = 1;
  // The skater's word 2 selects the table row, so the roster flag written below sits at 368 * 2 +
  // 1 from the table's start.
  put_u32(kSkater1 + 0x2CC0, 2);
  struct Case {
    std::uint32_t players;
    std::uint8_t roster;
    Words flags;  // the render flag at the environment pass and at the skater pass
  };
  // With two players the flag is never raised. The roster byte leaves it up for the environment
  // pass but takes it down before the skater is drawn, hence {1, 0}.
  const Case cases[] = {{1, 0, {1, 1}}, {2, 0, {0, 0}}, {1, 1, {1, 0}}};
  for (const Case& c : cases) {
    Words flags;
    // The hook refers to this case's own vector, so it is set anew on every turn and must not be
    // triggered after the loop.
    a.host.during = [&](const SeenCall& seen) {
      // The empty check keeps the first environment call only; later 45f530 calls would add
      // entries and break the two-value comparison.
      if (seen.name == "engine_0045f530" && flags.empty()) flags.push_back(u32(0x56437C));
      if (seen.name == "engine_0048fc90") flags.push_back(u32(0x56437C));
    };
    put_u32(0x533F3C, c.players);
    a.put<std::uint8_t>(0x53A514 + 368 * 2 + 1, c.roster);
    call(kRenderStage, 0x533FA8, 0);
    EXPECT_EQ(flags, c.flags) << c.players << int(c.roster);
    EXPECT_EQ(u32(0x56437C), 0u);
  }
}

TEST_F(Stage, BackgroundVersusPointerAndMirrorPassHaveTheirConditions) {
  put_u32(0x55F6B0, 0x48000000);
  put_u32(0x56DB64, 2);
  put_u32(0x56DB5C, kSkater1);
  put_u32(0x568614, 0x49000000);
  struct Case {
    std::uint32_t layout, mode, player, remap, players;
    int background, pointer, mirror;
  };
  // The first row meets all conditions. The third changes mode and remap, which drops pointer and
  // mirror but keeps the background.
  const Case cases[] = {
      {0, 9, 0, 1, 1, 1, 1, 1},
      {1, 9, 1, 1, 2, 0, 0, 0},  // the second player's view in a split layout
      {0, 2, 0, 0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    forget_calls();
    // A direct stage call does not ask for the layout, so the layout word has to be written by
    // hand.
    put_u32(0x56A928, c.layout);
    put_u32(0x533F38, c.mode);
    put_u32(0x56A88C, c.remap);
    put_u32(0x533F3C, c.players);
    put_u32(0x56A85C, c.players == 2 ? kSkater2 : 0);
    call(kRenderStage, 0x533FA8, c.player);
    EXPECT_EQ(args_of("engine_00460ca0"), c.background ? Calls{{0x48000000}} : Calls{});
    EXPECT_EQ(count("engine_00456580"), c.pointer);
    EXPECT_EQ(count("engine_0042fc60"), c.mirror);  // the mirror pass asks the table size
    // The closing call is made once whichever passes were skipped.
    EXPECT_EQ(count("engine_0045f3f0"), 1);
  }
}

// These tests enter through the kit's methods and not by address, which lets them set the
// precision mode and replace the host directly.
class Overlays : public Frame {
 protected:
  void identity_skater() {
    const std::int16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    for (int i = 0; i < 9; ++i) a.put<std::int16_t>(kSkater1 + 0x2E58 + 2 * i, identity[i]);
    // A nonzero first translation word, so that clearing it is visible.
    put_u32(kSkater1 + 0x2E6C, 5);
  }
  std::vector<int> skater_matrix() const { return a.i16s(kSkater1 + 0x2E58, 9); }
  runtime::core::CoreKit& core() { return kits->core_kit; }
};

TEST_F(Overlays, TheInFrontCopyIsFlattenedOntoThePlane) {
  struct Case {
    int nx, ny, nz;
    std::vector<int> matrix;
    int ny_after;
  };
  // The second row becomes -4096 * nx / ny and -4096 * nz / ny around a zero. For (1, 2, -3) that
  // is -2048 and 6144. For nx = -8 and ny = 1 the result 32768 does not fit and wraps to -32768. A
  // zero ny is replaced by 1, also in the skater's record, which avoids the division by zero.
  const Case cases[] = {
      {0, 0, 0, {4096, 0, 0, 0, 0, 0, 0, 0, 4096}, 1},  // ny repaired, a = b = 0: a zero second row
      {1, 2, -3, {4096, 0, 0, -2048, 0, 6144, 0, 0, 4096}, 2},
      {-8, 1, 0, {4096, 0, 0, -32768, 0, 0, 0, 0, 4096}, 1},  // 32768 kept to 16 bits
  };
  for (const Case& c : cases) {
    identity_skater();
    a.put_i16s(kSkater1 + 0x9C, {c.nx, c.ny, c.nz});
    // The nine 16-bit entries end at 0x2E6A and the translation begins at 0x2E6C. The marker in
    // the gap shows that the matrix is written back without touching it.
    a.put<std::uint16_t>(kSkater1 + 0x2E6A, 0xBEEF);
    core().draw_player_in_front();
    EXPECT_EQ(skater_matrix(), c.matrix) << c.nx << " " << c.ny << " " << c.nz;
    EXPECT_EQ(a.i32s(kSkater1 + 0x2E6C, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(a.get<std::uint16_t>(kSkater1 + 0x2E6A), 0xBEEF);
    EXPECT_EQ(a.i16(kSkater1 + 0x9E), c.ny_after);
  }
}

TEST_F(Overlays, ThePositionAndRedrawFlagHoldOnlyForTheRedraw) {
  identity_skater();
  a.put_i32s(kSkater1 + 8, {1, 2, 3});
  a.put_i32s(kSkater1 + 0x90, {7, 8, 9});
  std::vector<int> seen;
  a.host.during = [&](const SeenCall& call) {
    // The first call fills the list and the later one appends the flag, so the expected {7, 8, 9,
    // 1} also proves the order of the two calls.
    if (call.name == "engine_00461bf0") seen = a.i32s(kSkater1 + 8, 3);
    if (call.name == "engine_00460a90") seen.push_back(static_cast<int>(u32(0x564378)));
  };
  core().draw_player_in_front();
  EXPECT_EQ(seen, (std::vector<int>{7, 8, 9, 1}));
  EXPECT_EQ(a.i32s(kSkater1 + 8, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(u32(0x564378), 0u);
  EXPECT_EQ(args_of("engine_00460a90"), (Calls{{kListSkater}}));

  // Not submitted during a playback or with the video option at 1 or below 0.
  struct Case {
    std::uint32_t playing;
    std::int32_t option;
    int submitted;
  };
  // The playback answer 0x100 still submits while 1 does not, so only the low byte counts. Option
  // values 0 and 2 submit.
  const Case cases[] = {{0x100, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 2, 1}};
  for (const Case& c : cases) {
    forget_calls();
    a.host.answers["engine_004cde70"] = c.playing;
    put_u32(0x29DA3A0, static_cast<std::uint32_t>(c.option));
    core().draw_player_in_front();
    EXPECT_EQ(count("engine_00460a90"), c.submitted) << c.playing << " " << c.option;
  }
}

TEST_F(Overlays, TheFadeValueIsRoundedByThePrecisionMode) {
  struct Case {
    std::int32_t level;
    int precision;
    std::uint32_t fade;
  };
  // The fade is 1 - level / 255 with the level held to 0..255, so 300 gives 0 and -5 gives 1.0.
  // Level 49 gives 206 / 255, in hex 0.CECECECE and so on; the nearest single is 0x3F4ECECF, which
  // mode 1 yields, while mode 0 ends one unit lower.
  const Case cases[] = {
      {0, 0, 0x3F800000},   {0, 1, 0x3F800000},   {255, 0, 0},          {255, 1, 0},
      {300, 1, 0},          {-5, 0, 0x3F800000},  {49, 0, 0x3F4ECECE},  {49, 1, 0x3F4ECECF},
  };
  identity_skater();
  for (const Case& c : cases) {
    core().math.precision = c.precision;
    put_u32(kSkater1 + 0x317C, static_cast<std::uint32_t>(c.level));
    core().draw_player_in_front();
    EXPECT_EQ(u32(0x563A5C), c.fade) << c.level << " " << c.precision;
  }
}

TEST_F(Overlays, ThePointerAngleIsTheDifferenceOfTwoDirections) {
  constexpr std::uint32_t kA = 0x4A000000, kB = 0x4A010000, kCamera = 0x4A020000, kImage = 0x4B000000;
  put_u32(0x56DB5C, kA);
  put_u32(0x56DB60, kB);
  put_u32(kA + 0x29B0, kCamera);
  put_u32(0x568614, kImage);
  // The camera at (1, 2, 3), the first player at (6, 8, 10), the second at (4, 4, 4).
  a.put_i32s(kCamera + 8, {1, 2, 3});
  a.put_i32s(kA + 8, {6, 8, 10});
  a.put_i32s(kB + 8, {4, 4, 4});
  // The host's direction routine answers (100, 0) and then (0, 100).
  std::vector<std::vector<int>> given;
  int answered = 0;
  // The hook plays the direction routine: it notes the vector found in the scratch area, then
  // overwrites it in place with the answer.
  a.host.during = [&](const SeenCall& call) {
    if (call.name != "engine_00465f60") return;
    given.push_back(a.i32s(0x7FF00D00, 3));
    if (answered++ == 0) {
      a.put_i32s(0x7FF00D00, {100, 0, 0});
    } else {
      a.put_i32s(0x7FF00D00, {0, 0, 100});
    }
  };
  core().versus_pointer();
  // The inputs are first player minus camera, (6 - 1, 10 - 3), and second player minus first, (4 -
  // 6, 4 - 10), both with the height set to 0. The full second difference, height included, stays
  // at 0x7FF00E00.
  EXPECT_EQ(given, (std::vector<std::vector<int>>{{5, 0, 7}, {-2, 0, -6}}));
  EXPECT_EQ(a.i32s(0x7FF00E00, 3), (std::vector<int>{-2, -4, -6}));
  // u = ratan2(0, 100) and t = ratan2(100, 0); the difference wraps into 0..4095.
  const std::int32_t quarter = core().math.ratan2(100, 0);
  EXPECT_EQ(core().math.ratan2(0, 100), 0);
  // Each angle is ratan2(z, x), and the second is taken from the first. With 4096 steps to a turn,
  // 0 - 1024 wraps to 3072.
  EXPECT_EQ(a.get<std::uint16_t>(kImage + 0x16), (0 - quarter) & 0xFFF);
  EXPECT_EQ(args_of("engine_00456580"), (Calls{{kImage}}));

  // Under scripted replay the directions come from the call's scripted values.
  replay();
  // Two triples in call order, (0, 0, 100) and then (100, 0, 0). The directions are swapped
  // against the run above, so the difference is now a positive quarter turn and needs no wrap.
  a.services.scripted["engine_00465f60"] = {0, 0, 100, 100, 0, 0};
  core().versus_pointer();
  EXPECT_EQ(a.get<std::uint16_t>(kImage + 0x16), quarter);
}

// A host that has nothing to answer the pointer's direction routine with.
class RefusingHost final : public runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>&, const std::string&) override {
    // Only the direction routine is refused; other calls answer 0, so the pointer code can run to
    // its end.
    if (name == "engine_00465f60") throw runtime::ServiceFault("0x00465f60 is neither a native nor a seam");
    return 0;
  }
};

TEST_F(Overlays, AnUnansweredDirectionRoutineDoesNotStopTheTagGame) {
  constexpr std::uint32_t kImage = 0x4B000000;
  put_u32(0x568614, kImage);
  put_u32(0x56DB5C, 0x4A000000);
  put_u32(0x4A000000 + 0x29B0, 0x4A020000);
  a.put_i32s(0x4A000000 + 8, {0, 0, 50});  // camera and second player at the origin
  RefusingHost refusing;
  // The services keep a plain pointer, so the local host has to stay alive for both calls below.
  a.services.host = &refusing;
  ::testing::internal::CaptureStdout();
  core().versus_pointer();
  // The second call meets the same refusal, yet the output below holds a single line: a repeated
  // fault is reported once.
  core().versus_pointer();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "unresolved: 0x00465f60 is neither a native nor a seam (in versus_pointer)\n");
  // Each direction is the difference as written, unchanged by the refused call.
  EXPECT_EQ(a.i32s(0x7FF00D00, 3), (std::vector<int>{0, 0, -50}));
  const std::int32_t u = core().math.ratan2(50, 0);
  const std::int32_t t = core().math.ratan2(-50, 0);
  // The two directions are opposite, (0, 0, 50) and (0, 0, -50), so the stored angle is half a
  // turn.
  EXPECT_EQ(a.get<std::uint16_t>(kImage + 0x16), (u - t) & 0xFFF);
}

}  // namespace
}  // namespace plankrun::testing
