// The synthetic level's tricks under the scripted input of the real game
// process: an ollie (the jump key held, then let go), then in the air a
// direction held and a trick button pressed. Each of the level's flips and
// grabs is found in the button history, started from the trick queue, run
// by its trick script onto the score stack and landed: its points reach the
// skater's score and the HUD counts the score up and draws its digits. Two
// tricks in one air land as a combo; a trick still running at the landing
// bails; a skater that ollies onto the rail's end with the grind button
// held grinds it and earns the grind's points. The skater's words are read from the
// session's watch lines, the HUD's draws from the resolver's watch of the
// font and glyph routines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/spike/skater_path.h"
#include "tests/spike/synthetic_road.h"
#include "tests/spike/text_draws.h"
#include "tests/spike/watch_lines.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

// Guest words and routines the cases read.
constexpr std::uint32_t kFirstSkater = 0x56A858;  // the first player's skater object
constexpr std::uint32_t kPhysicsState = 0x30B8;    // skater fields
constexpr std::uint32_t kPanel = 0x168;            // the HUD panel inside the skater
constexpr std::uint32_t kDisplayedScore = kPanel + 0x4, kBailCount = kPanel + 0xC, kPendingScore = kPanel + 0x140,
                        kShownPoints = kPanel + 0x154,
                        kStackCount = kPanel + 0x26F0, kTrickLine2 = kPanel + 0x27BC, kTrickFont = kPanel + 0x2B0,
                        kScoreFont = kPanel + 0x3FC;
constexpr std::uint32_t kPosition = 0x08;          // x, y, z (Q12 world units)
constexpr std::uint32_t kGrinding = 0x2E90, kGrindStartNode = 0x2E9C;
constexpr std::uint32_t kRailState = 4;  // the physics state on a rail

// Keys of the play set (scan codes): the jump key (the ollie), the flip and
// grab buttons, and the four directions.
constexpr const char* kJump = "1e";
constexpr const char* kFlip = "21";
constexpr const char* kGrab = "20";
constexpr const char* kUp = "c8";
constexpr const char* kDown = "d0";
constexpr const char* kLeft = "cb";
constexpr const char* kRight = "cd";

// The polls of the script, while the skater rolls up the ramp: the jump
// key goes down, then up (the take-off); the direction and then the trick
// button go down while the skater is in the air.
constexpr std::uint32_t kJumpDown = 50, kJumpUp = 57, kDirectionDown = 58, kButtonDown = 60;

std::string trick_script(const char* direction, const char* button) {
  std::ostringstream log;
  log << kJumpDown << " key down " << kJump << "\n"
      << kJumpUp << " key up " << kJump << "\n"
      << kDirectionDown << " key down " << direction << "\n"
      << kButtonDown << " key down " << button << "\n"
      << kButtonDown + 9 << " key up " << button << "\n"
      << kDirectionDown + 16 << " key up " << direction << "\n";
  return log.str();
}

std::string hex_list(const std::vector<std::uint32_t>& words) {
  std::string list;
  char word[16];
  for (const std::uint32_t w : words) {
    std::snprintf(word, sizeof word, "%s%x", list.empty() ? "" : ",", w);
    list += word;
  }
  return list;
}

// The quick start's level run with the watched words, the input script,
// the routines the resolver logs, and with or without the game's own
// autokick (the skater pushing itself from the start).
ProgramResult level_run(const std::vector<std::uint32_t>& watches, const std::string& input_log = "",
                        const std::vector<std::uint32_t>& routines = {}, bool own_autokick = true) {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = "1200";
  spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
  spike.env["PN_WATCH_WORDS"] = hex_list(watches);
  if (!routines.empty()) spike.env["PN_RESOLVER_WATCH"] = hex_list(routines);
  if (!own_autokick) spike.env["PN_AUTOKICK"] = "0";
  return spike.boot(input_log);
}

// The skater object of the quick start's level (every run is the same up
// to its first input, so the object lies at the same address in each).
std::uint32_t find_skater() {
  const ProgramResult first = level_run({kFirstSkater});
  const auto skaters = watched(first.out + first.err, kFirstSkater);
  return skaters.empty() ? 0 : skaters.rbegin()->second;
}

void expect_clean(const ProgramResult& r) {
  EXPECT_EQ(r.exit_code, 0) << tail(r.out + r.err);
  expect_no_failure_lines(r.out + r.err);
}

const SyntheticTrick& trick_named(const std::string& name) {
  const auto& tricks = synthetic_tricks();
  return *std::find_if(tricks.begin(), tricks.end(), [&](const SyntheticTrick& t) { return t.name == name; });
}

// A name as the trick texts show it (the trick database lower-cases the
// names), and its first four letters as the little-endian word of a trick
// text line.
std::string lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::uint32_t text_word(const std::string& name) {
  const std::string shown = lower(name);
  std::uint32_t word = 0;
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<std::uint8_t>(shown[static_cast<std::size_t>(i)]);
  return word;
}

class SyntheticLevelTricks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { skater = find_skater(); }
  static inline std::uint32_t skater = 0;
};

// A flip or a grab: its name in the level's trick file, and the keys that
// make it (the direction held, then the trick button).
struct TrickKeys {
  const char* trick;
  const char* direction;
  const char* button;
};

TEST_F(SyntheticLevelTricks, AnOllieAndATricksKeysLandTheTrickAndItsPointsReachTheScore) {
  ASSERT_NE(skater, 0u);
  const std::vector<std::uint32_t> words = {skater + kPhysicsState, skater + kStackCount, skater + kPendingScore,
                                            skater + kDisplayedScore, skater + kTrickLine2};

  // Without input no trick is made and the score stays 0.
  const ProgramResult still = level_run(words);
  expect_clean(still);
  const auto still_state = watched(still.out + still.err, skater + kPhysicsState);
  EXPECT_EQ(value_at(watched(still.out + still.err, skater + kDisplayedScore), 1200), 0u);
  EXPECT_EQ(first_poll_of(watched(still.out + still.err, skater + kStackCount), 1), 0u);

  for (const TrickKeys& keys : {TrickKeys{"Kickflip", kLeft, kFlip}, TrickKeys{"Heelflip", kRight, kFlip},
                                TrickKeys{"Indy", kUp, kGrab}, TrickKeys{"Melon", kDown, kGrab}}) {
    SCOPED_TRACE(keys.trick);
    const SyntheticTrick& trick = trick_named(keys.trick);
    const ProgramResult r = level_run(words, trick_script(keys.direction, keys.button));
    expect_clean(r);
    const std::string all = r.out + r.err;
    const auto state = watched(all, skater + kPhysicsState), stack = watched(all, skater + kStackCount),
               pending = watched(all, skater + kPendingScore), score = watched(all, skater + kDisplayedScore),
               line = watched(all, skater + kTrickLine2);
    // The ollie: the skater leaves the ramp (state 1) as the jump key is
    // let go, where without input it still rolls on it (state 0).
    const std::uint32_t take_off = first_poll_of(state, 1, kJumpDown);
    ASSERT_GE(take_off, kJumpUp);
    ASSERT_LE(take_off, kJumpUp + 2);
    EXPECT_EQ(value_at(still_state, take_off), 0u);
    // The trick goes onto the score stack in the frame of the button's
    // press, in the air (state 1), with its name on the trick text's bottom
    // line.
    const std::uint32_t pushed = first_poll_of(stack, 1);
    ASSERT_NE(pushed, 0u) << tail(all);
    EXPECT_GT(pushed, kButtonDown);
    EXPECT_LE(pushed, kButtonDown + 2);
    EXPECT_EQ(value_at(state, pushed), 1u);
    EXPECT_EQ(value_at(line, pushed), text_word(trick.name));
    // The landing (state 0) commits the stack: the trick's points become
    // the pending score (one trick landed without a spin counts its own
    // points).
    const std::uint32_t landed = first_poll_of(stack, 0, pushed);
    ASSERT_NE(landed, 0u);
    const std::uint32_t touch_down = first_poll_of(state, 0, pushed);
    ASSERT_NE(touch_down, 0u);
    EXPECT_LE(touch_down, landed);
    EXPECT_EQ(value_at(pending, landed), trick.points);
    EXPECT_EQ(value_at(score, landed), 0u);
    // The HUD counts the pending score into the displayed score after the
    // landed hold, 25 points a frame, and the score then stays.
    const std::uint32_t counted = first_poll_of(pending, 0, landed);
    ASSERT_NE(counted, 0u);
    EXPECT_EQ(value_at(score, counted), trick.points);
    EXPECT_GE(score.size(), std::size_t{1} + trick.points / 25) << "the score is counted up frame by frame";
    EXPECT_EQ(value_at(score, 1200), trick.points);
    EXPECT_EQ(value_at(stack, 1200), 0u);
  }
}

// Two tricks in one air: a kickflip, then the direction changed and an indy.
TEST_F(SyntheticLevelTricks, TwoTricksInOneAirLandAsACombo) {
  ASSERT_NE(skater, 0u);
  const SyntheticTrick& first = trick_named("Kickflip");
  const SyntheticTrick& second = trick_named("Indy");
  std::ostringstream log;
  log << kJumpDown << " key down " << kJump << "\n"
      << kJumpUp << " key up " << kJump << "\n"
      << kDirectionDown << " key down " << kLeft << "\n"
      << kButtonDown << " key down " << kFlip << "\n"
      << kButtonDown + 3 << " key up " << kFlip << "\n"
      << kButtonDown + 3 << " key up " << kLeft << "\n"
      << kButtonDown + 4 << " key down " << kUp << "\n"
      << kButtonDown + 6 << " key down " << kGrab << "\n"
      << kButtonDown + 10 << " key up " << kGrab << "\n"
      << kButtonDown + 12 << " key up " << kUp << "\n";
  const ProgramResult r = level_run({skater + kPhysicsState, skater + kStackCount, skater + kPendingScore,
                                     skater + kDisplayedScore, skater + kShownPoints},
                                    log.str(), {kFontDraw, kGlyphDraw});
  expect_clean(r);
  const std::string all = r.out + r.err;
  const auto state = watched(all, skater + kPhysicsState), stack = watched(all, skater + kStackCount),
             pending = watched(all, skater + kPendingScore), score = watched(all, skater + kDisplayedScore),
             shown = watched(all, skater + kShownPoints);
  const std::uint32_t one = first_poll_of(stack, 1), two = first_poll_of(stack, 2);
  ASSERT_NE(one, 0u) << tail(all);
  ASSERT_NE(two, 0u) << tail(all);
  EXPECT_LT(one, two);
  const std::uint32_t landed = first_poll_of(stack, 0, two);
  ASSERT_NE(landed, 0u);
  // Both were made in the same air: no landing between them.
  const std::uint32_t touch_down = first_poll_of(state, 0, one);
  EXPECT_GT(touch_down, two);
  EXPECT_LE(touch_down, landed);
  // The HUD's trick points show the first trick, then the combo: the sum of
  // both counted twice (the landed multiplier of two tricks), and that is
  // what the landing puts into the score.
  const std::uint32_t combo = 2u * (first.points + second.points);
  EXPECT_EQ(value_at(shown, one), first.points);
  EXPECT_EQ(value_at(shown, two), combo);
  EXPECT_EQ(value_at(pending, landed), combo);
  EXPECT_EQ(value_at(score, 1200), combo);
  // While both are on the stack the HUD's trick font draws the trick line
  // (the older trick first), the stack's sum and the multiplier.
  const std::vector<TextDraw> texts = drawn_with(text_draws(all), landed - 1, skater + kTrickFont);
  EXPECT_TRUE(any_spells(texts, lower(first.name) + " + " + lower(second.name)));
  EXPECT_TRUE(any_spells(texts, std::to_string(first.points + second.points)));
  EXPECT_TRUE(any_spells(texts, " x2"));
}

// A trick begun just before the landing is still running when the skater
// lands: the skater bails, the score stack is rolled back and the trick's
// points are lost.
TEST_F(SyntheticLevelTricks, ATrickStillRunningAtTheLandingBailsAndScoresNothing) {
  ASSERT_NE(skater, 0u);
  const std::vector<std::uint32_t> words = {skater + kPhysicsState, skater + kStackCount, skater + kPendingScore,
                                            skater + kDisplayedScore, skater + kBailCount};
  std::ostringstream ollie;
  ollie << kJumpDown << " key down " << kJump << "\n" << kJumpUp << " key up " << kJump << "\n";
  // The ollie's landing, without a trick.
  const ProgramResult plain = level_run(words, ollie.str());
  expect_clean(plain);
  const std::uint32_t landing = first_poll_of(watched(plain.out + plain.err, skater + kPhysicsState), 0, kJumpUp + 1);
  ASSERT_GT(landing, kJumpUp + 10) << tail(plain.out + plain.err);
  EXPECT_EQ(value_at(watched(plain.out + plain.err, skater + kBailCount), 1200), 0u);
  // The same ollie with a kickflip pressed two frames before it lands.
  std::ostringstream late;
  late << ollie.str() << landing - 5 << " key down " << kLeft << "\n"
       << landing - 2 << " key down " << kFlip << "\n"
       << landing + 2 << " key up " << kFlip << "\n"
       << landing + 2 << " key up " << kLeft << "\n";
  const ProgramResult r = level_run(words, late.str());
  expect_clean(r);
  const std::string all = r.out + r.err;
  const auto stack = watched(all, skater + kStackCount), pending = watched(all, skater + kPendingScore),
             score = watched(all, skater + kDisplayedScore), bails = watched(all, skater + kBailCount);
  const std::uint32_t pushed = first_poll_of(stack, 1);
  ASSERT_NE(pushed, 0u) << tail(all);
  EXPECT_LT(pushed, landing);
  const std::uint32_t dropped = first_poll_of(stack, 0, pushed);
  ASSERT_NE(dropped, 0u);
  EXPECT_LE(dropped, landing + 1);
  // The bail count (the low half of the word) goes to 1 as the stack empties.
  EXPECT_EQ(first_poll_of(bails, 1), dropped);
  // Nothing reaches the score.
  for (const auto& [poll, value] : pending) EXPECT_EQ(value, 0u) << poll;
  for (const auto& [poll, value] : score) EXPECT_EQ(value, 0u) << poll;
}

// A grind under the scripted keys alone. The skate path (without the
// autokick: an ollie where it stands, one push up the ramp, the roll back
// along -z over the rail's top and past its far end, the turn about) leaves
// the skater at rest on the rail's line, facing the far end 40 units ahead.
// An ollie there with the grind button held from the top of its rise: as it
// falls within the rail's reach it is set on the far end and grinds the rail
// along +z to its near end. With the button alone the grind trick table
// gives the board along the rail its grind; with the left direction pressed
// just before the button the grind request gives the boardslide. A grind
// earns points every frame until the button of the trick that started last
// is seen let go: for the grind request that is the grind button, so
// letting it go on the rail stops the points while the grind goes on (the
// table's grind names no button of its own and keeps the last started
// trick's, none in this run).
struct GrindKeys {
  const char* trick;
  bool request;                // the left direction pressed before the grind button
  std::uint32_t grind_for;     // polls the grind button is held; 0: the path's hold
};

TEST_F(SyntheticLevelTricks, AnOllieWithTheGrindButtonOntoTheRailsEndGrindsItAndTheGrindScores) {
  ASSERT_NE(skater, 0u);
  using G = SyntheticGeometry;
  constexpr int kUnit = 4096;
  const auto q12 = [](int units) { return static_cast<std::uint32_t>(units * kUnit); };
  const std::vector<std::uint32_t> words = {skater + kPhysicsState, skater + kGrinding,     skater + kGrindStartNode,
                                            skater + kStackCount,   skater + kPendingScore, skater + kDisplayedScore,
                                            skater + kPosition,     skater + kPosition + 4, skater + kPosition + 8,
                                            skater + kTrickLine2,   skater + kShownPoints};
  // The script is placed from the skater's first ground step.
  const ProgramResult still = level_run({skater + kPosition + 4}, "", {}, false);
  expect_clean(still);
  const auto still_y = watched(still.out + still.err, skater + kPosition + 4);
  std::uint32_t grounded = 0;
  for (const auto& [poll, value] : still_y) {
    if (poll > 0 && grounded == 0) grounded = poll;
  }
  ASSERT_NE(grounded, 0u) << "the skater never stands on the ground";
  const KeyHold ollie = after(grounded, kPathGrindOllie);
  for (const GrindKeys& keys : {GrindKeys{"Nosegrind", false, 0}, GrindKeys{"Boardslide", true, 0},
                                GrindKeys{"Boardslide", true, 16}}) {
    SCOPED_TRACE(std::string(keys.trick) + " held " + std::to_string(keys.grind_for));
    const SyntheticTrick& trick = trick_named(keys.trick);
    KeyHold grind = after(grounded, kPathGrind);
    if (keys.grind_for != 0) grind.to = grind.from + keys.grind_for;
    std::vector<KeyHold> holds = {after(grounded, kPathOllie), after(grounded, kPathPush),
                                  after(grounded, kPathTurn), ollie, grind};
    if (keys.request) holds.push_back({grind.from - 2, grind.from + 5, kLeftKey});
    const ProgramResult r = level_run(words, input_script(holds), {}, false);
    expect_clean(r);
    const std::string all = r.out + r.err;
    const auto state = watched(all, skater + kPhysicsState), grinding = watched(all, skater + kGrinding),
               node = watched(all, skater + kGrindStartNode), stack = watched(all, skater + kStackCount),
               pending = watched(all, skater + kPendingScore), score = watched(all, skater + kDisplayedScore),
               x = watched(all, skater + kPosition), y = watched(all, skater + kPosition + 4),
               z = watched(all, skater + kPosition + 8), line = watched(all, skater + kTrickLine2),
               shown = watched(all, skater + kShownPoints);
    const auto signed_z = [&](std::uint32_t poll) { return static_cast<std::int32_t>(value_at(z, poll)); };
    // Before the ollie it rests on the floor beyond the rail's far end.
    EXPECT_EQ(value_at(state, ollie.from), 0u);
    EXPECT_LT(signed_z(ollie.from), static_cast<std::int32_t>(q12(G::kRailFar[2])));
    EXPECT_GT(signed_z(ollie.from), static_cast<std::int32_t>(q12(G::kRailFar[2] - 48)));
    // In the air after the release, then the grind: the rail state, the
    // grinding flag, the rail's first node, the skater on the rail's far end
    // (lifted by 25 units above its top), and the grind on the score stack.
    const std::uint32_t take_off = first_poll_of(state, 1, ollie.to);
    ASSERT_NE(take_off, 0u) << tail(all);
    EXPECT_LE(take_off, ollie.to + 2);
    const std::uint32_t on = first_poll_of(state, kRailState, take_off);
    ASSERT_NE(on, 0u) << tail(all);
    EXPECT_GT(on, grind.from);
    EXPECT_LT(on, grind.from + 20);
    const std::uint32_t touch_down = first_poll_of(state, 0, take_off);
    EXPECT_TRUE(touch_down == 0 || touch_down > on) << "it lands on the floor before the rail, at " << touch_down;
    EXPECT_EQ(value_at(grinding, on), 1u);
    EXPECT_EQ(value_at(node, on), static_cast<std::uint32_t>(kSynRailA));
    EXPECT_EQ(value_at(x, on), q12(G::kRailPlace[0]));
    EXPECT_EQ(value_at(y, on), q12(G::kRailPlace[1] - 25));
    EXPECT_EQ(value_at(z, on), q12(G::kRailFar[2]));
    EXPECT_EQ(value_at(stack, on), 1u);
    EXPECT_EQ(value_at(line, on), text_word(trick.name));
    // It slides along the rail towards its near end, every frame further,
    // until it leaves it (the air state, the flag cleared) at that end.
    const std::uint32_t off = first_poll_of(state, 1, on);
    ASSERT_NE(off, 0u);
    EXPECT_EQ(first_poll_of(grinding, 0, on), off);
    EXPECT_GE(off - on, 4u) << "the grind lasts some frames";
    for (std::uint32_t poll = on + 1; poll < off; ++poll) {
      EXPECT_GT(signed_z(poll), signed_z(poll - 1)) << poll;
      EXPECT_EQ(value_at(state, poll), kRailState) << poll;
      EXPECT_EQ(value_at(x, poll), q12(G::kRailPlace[0])) << poll;
      EXPECT_EQ(value_at(y, poll), q12(G::kRailPlace[1] - 25)) << poll;
    }
    EXPECT_LE(signed_z(off - 1), static_cast<std::int32_t>(q12(G::kRailNear[2])));
    EXPECT_GT(signed_z(off - 1), static_cast<std::int32_t>(q12(G::kRailNear[2] - 20)));
    // On the rail the grind earns points frame by frame (the HUD's trick
    // points grow from the grind's own) up to the frame the grind button is
    // let go, and no more after it.
    EXPECT_GE(value_at(shown, on), trick.points);
    if (keys.grind_for != 0) {
      ASSERT_LT(grind.to + 2, off) << "the button is let go on the rail";
    }
    for (std::uint32_t poll = on + 1; poll < off; ++poll) {
      if (poll <= grind.to) {
        EXPECT_GT(value_at(shown, poll), value_at(shown, poll - 1)) << poll;
      } else {
        EXPECT_EQ(value_at(shown, poll), value_at(shown, poll - 1)) << poll;
      }
    }
    // The landing after it puts the points the HUD showed into the score.
    const std::uint32_t landed = first_poll_of(stack, 0, off);
    ASSERT_NE(landed, 0u);
    const std::uint32_t earned = value_at(shown, landed - 1);
    EXPECT_GT(earned, trick.points);
    EXPECT_EQ(value_at(pending, landed), earned);
    EXPECT_EQ(value_at(score, 1200), earned);
  }
}

TEST_F(SyntheticLevelTricks, TheHudDrawsTheScoresDigitsBeforeAndAfterTheTrick) {
  ASSERT_NE(skater, 0u);
  const TrickKeys keys{"Kickflip", kLeft, kFlip};
  const SyntheticTrick& trick = trick_named(keys.trick);
  const ProgramResult r =
      level_run({skater + kDisplayedScore}, trick_script(keys.direction, keys.button), {kFontDraw, kGlyphDraw});
  expect_clean(r);
  const std::string all = r.out + r.err;
  const auto score = watched(all, skater + kDisplayedScore);
  ASSERT_EQ(value_at(score, 1200), trick.points);
  const auto draws = text_draws(all);
  // Every frame of play draws the score once, from its first HUD frame on.
  std::vector<std::uint32_t> polls;
  for (const auto& [poll, texts] : draws) {
    if (!drawn_with(draws, poll, skater + kScoreFont).empty()) polls.push_back(poll);
  }
  ASSERT_FALSE(polls.empty()) << "the score font never drew:\n" << tail(all);
  // The HUD's first frame comes with the level's first frames of play, at
  // the latest with the jump, and before the trick's button.
  EXPECT_LE(polls.front(), kJumpDown);
  EXPECT_EQ(polls.size(), std::size_t{polls.back() - polls.front() + 1});
  // Before the trick the score reads "0"; while it counts up "25", "50",
  // "75"; at the end the trick's points, whose zeros are the glyph of "0".
  const std::vector<TextDraw> before = drawn_with(draws, polls.front(), skater + kScoreFont);
  const std::vector<TextDraw> after = drawn_with(draws, polls.back(), skater + kScoreFont);
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(spells(before[0].glyphs, "0"));
  EXPECT_TRUE(spells(after[0].glyphs, std::to_string(trick.points)));
  EXPECT_EQ(after[0].glyphs.back(), before[0].glyphs[0]);
  for (const std::uint32_t step : {25u, 50u, 75u}) {
    const std::uint32_t poll = first_poll_of(score, step);
    ASSERT_NE(poll, 0u) << step;
    EXPECT_TRUE(any_spells(drawn_with(draws, poll, skater + kScoreFont), std::to_string(step))) << step;
  }
  // The score stays where it is drawn, right-aligned at one place.
  EXPECT_EQ(before[0].x, after[0].x);
  EXPECT_EQ(before[0].y, after[0].y);
}

}  // namespace
}  // namespace plankrun::testing
