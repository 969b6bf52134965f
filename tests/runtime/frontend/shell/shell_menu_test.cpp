// The shell menu (CMenu) at its retail addresses: construction, entries by
// text, centring and positions, drawing with the highlight pulse and the
// dimmed entries, and the update with hold repeat at 30 and 60 frames a
// second, both directions, the hidden current line and the size animation.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/options/frame_pacing.h"
#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

namespace cm = runtime::frontend::cmenu;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kNew = 0x44B640, kDestruct = 0x44B6F0, kCentreY = 0x44B720, kSetLine = 0x44B770,
                        kReset = 0x44B7B0, kFind = 0x44B800, kAdd = 0x44B890, kOn = 0x44B920, kOff = 0x44B940,
                        kIsOn = 0x44B960, kEnable = 0x44B980, kDisable = 0x44B9A0, kIsShown = 0x44B9C0,
                        kSetHeight = 0x44B9E0, kChoiceIs = 0x44BA00, kPositionOf = 0x44BA20, kDisplay = 0x44BA90,
                        kUpdate = 0x44BBC0;
constexpr std::uint32_t kMenu = 0x20000000;
constexpr std::uint32_t kTexts = 0x20001000;  // text i at kTexts + 16 i
constexpr std::uint32_t kOut = 0x20002000;
constexpr std::uint32_t kHold = 0x561C10;
// Each direction has one byte per pad. The tests press either pad's byte and expect the same
// cursor movement.
constexpr std::uint32_t kPad1Up = 0x56B098, kPad2Up = 0x56B204, kPad1Down = 0x56B0A8, kPad2Down = 0x56B214;

class ShellMenu : public ShellArena {
 protected:
  ShellMenu() {
    // Sixteen texts are one more than a menu can hold, which the full-menu test needs. Each takes
    // six bytes with its closing zero and so fits its 16-byte place.
    for (int i = 0; i < 16; ++i) put_text(text(i), "ITEM" + std::string(1, static_cast<char>('A' + i)));
    runtime::framepacing::pacing().fine_steps = false;
  }
  // The pacing setting lives outside the fixture, so it is put back here as well as in the
  // constructor. Otherwise the sixty-frame test would change the hold counting of tests that run
  // after it.
  ~ShellMenu() override { runtime::framepacing::pacing().fine_steps = false; }

  static std::uint32_t text(int i) { return kTexts + 16 * static_cast<std::uint32_t>(i); }
  static std::uint32_t entry(int i) { return kMenu + cm::kFirstEntry + cm::kEntrySize * static_cast<std::uint32_t>(i); }
  // A menu of `count` entries, spacing 22, selected size 335.
  void menu(int count) {
    for (std::uint32_t at = 0; at < cm::kSize; at += 4) put_u32(kMenu + at, 0);  // as "operator_new" gives it
    // After the object come x, y, the justification, the selected size, the normal size and the
    // line spacing. The construction test shows where x, y, the justification and the spacing are
    // stored.
    method(kNew, kMenu, 256, 0, 0, 335, 256, 22);
    for (int i = 0; i < count; ++i) method(kAdd, kMenu, text(i));
    forget_calls();
  }
  std::uint32_t line() const { return u8(kMenu + cm::kLine); }
  // The lines after each of `updates` updates with the given held bytes.
  std::vector<int> held_lines(int updates, std::uint32_t held_at, std::uint32_t tick_step = 0) {
    // The tick word moves before each update, so the update sees the new value. Clearing the
    // button byte at the end does not reset the hold counter by itself: that takes one more update
    // with nothing held, which callers run before a fresh press.
    std::vector<int> lines;
    put_u8(held_at, 1);
    for (int i = 0; i < updates; ++i) {
      put_u32(0x56E31C, u32(0x56E31C) + tick_step);
      method(kUpdate, kMenu);
      lines.push_back(static_cast<int>(line()));
    }
    put_u8(held_at, 0);
    return lines;
  }
};

TEST_F(ShellMenu, ConstructionSizesEveryEntryForLineZero) {
  // The justification is kept as a single byte, so 0x102 is stored as 2.
  EXPECT_EQ(method(kNew, kMenu, 256, 7, 0x102, 335, 256, 22), kMenu);
  EXPECT_EQ(u32(kMenu), 0x518A00u);
  EXPECT_EQ((Words{u8(kMenu + 4), u8(kMenu + cm::kCount), u32(kMenu + 12), u32(kMenu + 16), u32(kMenu + 20)}),
            (Words{2, 0, 256, 7, 22}));
  for (int i = 0; i < 15; ++i) {
    const int size = i == 0 ? 335 : 256;
    EXPECT_EQ(i16(entry(i) + cm::kTextSize), size);
    EXPECT_EQ(i16(entry(i) + cm::kTargetSize), size);
    EXPECT_EQ(a.bytes(entry(i) + cm::kHighlight, 7), std::string("\xB6\x84\x24\x7A\x7A\x7A\x80", 7));
  }
  // The argument 1 asks for the memory to be freed too. The first word can still be read
  // afterwards because the host only records operator_delete and leaves the block as it was.
  EXPECT_EQ(method(kDestruct, kMenu, 1), kMenu);
  EXPECT_EQ(u32(kMenu), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kMenu}}));
}

TEST_F(ShellMenu, EntriesAreFoundByTheirTextWithoutCase) {
  menu(3);
  put_text(kOut, "itemc");
  EXPECT_EQ(method(kFind, kMenu, kOut), 2u);
  method(kOff, kMenu, kOut);
  EXPECT_EQ(method(kIsOn, kMenu, kOut), 0u);
  EXPECT_EQ(method(kIsShown, kMenu, kOut), 0u);
  method(kOn, kMenu, kOut);
  EXPECT_EQ(method(kIsOn, kMenu, kOut), 1u);
  method(kDisable, kMenu, kOut);
  EXPECT_EQ(u8(entry(2) + cm::kEnabled), 0u);
  method(kEnable, kMenu, kOut);
  // The height is kept in one byte, so 0x10C is stored as 0x0C.
  method(kSetHeight, kMenu, kOut, 0x10C);
  EXPECT_EQ(u8(entry(2) + cm::kGap), 0x0Cu);
  method(kSetLine, kMenu, 2);
  EXPECT_EQ(method(kChoiceIs, kMenu, kOut), 1u);
  EXPECT_EQ(method(kChoiceIs, kMenu, text(0)), 0u);
  EXPECT_TRUE(assertions().empty());

  // No such entry: the assertion, and entry 0 is acted on.
  put_text(kOut, "none");
  EXPECT_EQ(method(kFind, kMenu, kOut), 0u);
  method(kOff, kMenu, kOut);
  EXPECT_EQ(u8(entry(0) + cm::kShown), 0u);
  method(kReset, kMenu);
  EXPECT_EQ(assertions(), (Words{0x52C684, 0x52C684, 0x52C674}));
  EXPECT_EQ(line(), 0u);
}

TEST_F(ShellMenu, AFullMenuTakesNoSixteenthEntry) {
  menu(15);
  // An entry written past the fifteenth would land behind the menu, so the bytes there are kept
  // and compared after the refused add.
  const std::string after = a.bytes(kMenu + cm::kSize, 24);
  method(kAdd, kMenu, text(15));
  EXPECT_EQ(assertions(), Words{0x52C694});
  EXPECT_EQ(u8(kMenu + cm::kCount), 15u);
  EXPECT_EQ(a.bytes(kMenu + cm::kSize, 24), after);
}

TEST_F(ShellMenu, CentringAndPositionsCountTheShownEntries) {
  struct Case {
    int shown;
    std::int32_t spacing;
    std::uint32_t gap;
    std::int32_t y;
  };
  // The result is 240 less the spacing between shown entries and their gaps, halved. Two entries
  // give (240 - 22) / 2 = 109, and none gives (240 + 22) / 2 = 131. Twelve with a gap of 21 give
  // (240 - 242 - 21) / 2, which is -23 / 2 cut toward zero, so -11 and not -12.
  for (const Case& c : {Case{2, 22, 0, 109}, Case{1, 22, 0, 120}, Case{0, 22, 0, 131}, Case{12, 22, 21, -11}}) {
    menu(c.shown + 1);
    method(kOff, kMenu, text(c.shown));  // one hidden entry, with a gap that does not count
    method(kSetHeight, kMenu, text(c.shown), 50);
    if (c.gap != 0) method(kSetHeight, kMenu, text(0), c.gap);
    put_u32(kMenu + cm::kSpacing, static_cast<std::uint32_t>(c.spacing));
    method(kCentreY, kMenu);
    EXPECT_EQ(static_cast<std::int32_t>(u32(kMenu + cm::kY)), c.y) << c.shown;
  }

  menu(4);
  method(kOff, kMenu, text(1));
  put_u32(kMenu + cm::kY, 109);
  // The hidden entry 1 takes no line, so entry 3 sits two lines below the first: 109 + 2 * 22 =
  // 153.
  method(kPositionOf, kMenu, text(3), kOut, kOut + 4);
  EXPECT_EQ((Words{u32(kOut), u32(kOut + 4)}), (Words{256, 153}));
  // The unknown text is kept clear of the two result words at kOut. The search then passes all
  // three shown entries and reports the place after the last, 109 + 3 * 22 = 175.
  put_text(kOut + 16, "none");
  method(kPositionOf, kMenu, kOut + 16, kOut, kOut + 4);
  EXPECT_EQ(u32(kOut + 4), 109u + 66u);
}

TEST_F(ShellMenu, TheDisplayDrawsTheShownEntriesWithTheCurrentLinePulsing) {
  menu(4);
  method(kOff, kMenu, text(1));
  method(kSetHeight, kMenu, text(1), 10);  // a hidden entry's gap moves the following ones down
  method(kDisable, kMenu, text(2));
  put_i16(entry(3) + cm::kTextSize, 0);  // not drawn, but its line space stays
  put_u32(kMenu + cm::kY, 100);
  put_u32(0x56E31C, 15);  // the pulse at its peak: 2 * 15 = 30
  method(kDisplay, kMenu);
  // Entry 2 is one line and the hidden entry's gap below the first: 100 + 22 + 10 = 132. The
  // display therefore counts a hidden entry's gap, while the centring leaves it out.
  EXPECT_EQ(args_of("engine_004739e0"), (std::vector<Words>{{256, 100, text(0), 0}, {256, 132, text(2), 0}}));
  // At the peak the pulse adds 30 to red and takes 30 from green, so 0xB6 and 0x84 become 0xD4 and
  // 0x66 while blue stays 0x24. The disabled entry is drawn at half of its 0x7A, which is 0x3D.
  EXPECT_EQ(args_of("engine_00473580"), (std::vector<Words>{{0xD4, 0x66, 0x24, 0}, {0x3D, 0x3D, 0x3D, 0}}));
  EXPECT_EQ(args_of("engine_004734f0"), (std::vector<Words>{{335}, {256}}));
  EXPECT_EQ(args_of("engine_00473510"), (std::vector<Words>{{0}, {1}}));  // the sort mode by the size
  EXPECT_EQ(u8(entry(0) + cm::kBrightness), 0x00u);
  EXPECT_EQ(u8(entry(2) + cm::kBrightness), 0x7Cu);
  method(kEnable, kMenu, text(2));
  method(kDisplay, kMenu);
  EXPECT_EQ(u8(entry(2) + cm::kBrightness), 0x80u);

  // The pulse rises for 15 ticks and falls for 15, two steps a tick. Tick 16 gives 2 * (30 - 16) =
  // 28 above 0xB6, which is 0xD2, and tick 29 gives 2 above it.
  for (auto [tick, red] : {std::pair{0u, 0xB6u}, std::pair{16u, 0xD2u}, std::pair{29u, 0xB8u}}) {
    put_u32(0x56E31C, tick);
    forget_calls();
    method(kDisplay, kMenu);
    EXPECT_EQ(args_of("engine_00473580").at(0).at(0), red) << tick;
  }
}

TEST_F(ShellMenu, AHeldButtonRepeatsAfterSixteenUpdatesThenEveryFour) {
  menu(15);
  const std::vector<int> lines = held_lines(25, kPad1Down);
  std::vector<int> moves;
  int last = 0;
  for (int i = 0; i < 25; ++i) {
    if (lines[i] != last) moves.push_back(i + 1);
    last = lines[i];
  }
  // The press moves at once, the first repeat follows 16 updates later and the others 4 apart.
  // Fifteen entries leave room for all four moves without a wrap, so each one shows as a changed
  // line.
  EXPECT_EQ(moves, (std::vector<int>{1, 17, 21, 25}));
  EXPECT_EQ(args_of("sfx"), (std::vector<Words>(4, Words{6, 0x2000, 0})));
  method(kUpdate, kMenu);  // released: the counter starts again
  EXPECT_EQ(u32(kHold), 0u);
}

TEST_F(ShellMenu, AtSixtyFramesAHeldButtonCountsOneStepEveryOtherUpdate) {
  runtime::framepacing::pacing().fine_steps = true;
  menu(15);
  // The tick word advances by one with each update here, unlike in the other held-button tests,
  // where it stands still. The first update must still move the line at once.
  const std::vector<int> lines = held_lines(8, kPad2Down, 1);
  EXPECT_EQ(lines[0], 1);
  EXPECT_EQ(u32(kHold), 4u);  // eight updates, four counted steps
}

TEST_F(ShellMenu, TheCursorSkipsHiddenAndDisabledEntriesAndWraps) {
  menu(5);
  method(kOff, kMenu, text(4));
  method(kDisable, kMenu, text(3));
  EXPECT_EQ(held_lines(1, kPad1Up), std::vector<int>{2});  // up from the first line
  EXPECT_EQ(i16(entry(2) + cm::kTargetSize), 335);
  EXPECT_EQ(i16(entry(0) + cm::kTargetSize), 256);
  // This update with no button held ends the first press. Without it the next press would count as
  // a continued hold and would not move at once.
  method(kUpdate, kMenu);
  EXPECT_EQ(held_lines(1, kPad2Down), std::vector<int>{0});

  // Both held: up, then down, in one update.
  method(kUpdate, kMenu);
  put_u8(kPad1Up, 1);
  put_u8(kPad1Down, 1);
  method(kUpdate, kMenu);
  EXPECT_EQ(line(), 0u);
  // The two single presses made one sound each. The double press moves up to 2 and back down to 0,
  // so it makes two more although the line ends where it began.
  EXPECT_EQ(args_of("sfx").size(), 4u);
}

TEST_F(ShellMenu, AMenuWithoutAShownOrEnabledEntryKeepsItsLine) {
  menu(3);
  for (int i = 0; i < 3; ++i) method(kDisable, kMenu, text(i));
  method(kSetLine, kMenu, 1);
  // No entry can take the cursor, so the search must come to an end and leave the line on 1, even
  // though that entry is disabled itself.
  EXPECT_EQ(held_lines(1, kPad1Down), std::vector<int>{1});
  for (int i = 0; i < 3; ++i) method(kOff, kMenu, text(i));
  method(kUpdate, kMenu);
  EXPECT_EQ(line(), 1u);
  menu(0);
  EXPECT_EQ(held_lines(1, kPad1Up), std::vector<int>{0});
  EXPECT_TRUE(args_of("sfx").empty());
}

TEST_F(ShellMenu, AHiddenCurrentLineMovesOnAndSizesStepFortyAFrame) {
  menu(3);
  method(kSetLine, kMenu, 1);
  method(kOff, kMenu, text(1));
  method(kUpdate, kMenu);
  EXPECT_EQ(line(), 2u);
  EXPECT_EQ(i16(entry(1) + cm::kTextSize), 256);
  std::vector<int> sizes = {i16(entry(2) + cm::kTextSize)};
  // A step of 40 takes 256 to 296. The next would reach 336 and is held to the target of 335,
  // where the size then stays.
  for (int i = 0; i < 2; ++i) {
    method(kUpdate, kMenu);
    sizes.push_back(i16(entry(2) + cm::kTextSize));
  }
  EXPECT_EQ(sizes, (std::vector<int>{296, 335, 335}));  // from 256 toward 335, the first step in that update
  EXPECT_EQ(args_of("engine_004dd520"), (std::vector<Words>(3, Words{kMenu})));
  replay();
  method(kUpdate, kMenu);
  EXPECT_EQ(args_of("engine_004dd520"), std::vector<Words>{Words{}});
}

}  // namespace
}  // namespace plankrun::testing
