// The model view and the initials window through their natives at their
// retail addresses, over the recording host: the object a view attaches by
// the region's flag, its turn, the draws it skips, the order of its
// teardown, and the three letters of the initials window.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/skater_window_helpers.h"
#include "tests/runtime/frontend/menu_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kConstruct = 0x418FC0, kDelete = 0x419140, kUpdate = 0x4191F0, kDraw = 0x419220;
constexpr std::uint32_t kInitialsConstruct = 0x419290, kInitialsDelete = 0x419390, kSetLetters = 0x4193C0;
// The view, its name, the attached object and the camera, view and light records sit in separate
// blocks at least 0x100 bytes apart. A write at one record's offset, such as the object's +264,
// therefore cannot land in a neighbour and satisfy its check.
constexpr std::uint32_t kView = 0x20050000, kName = 0x20050100, kObject = 0x20051000;
constexpr std::uint32_t kCamera = 0x20052000, kViewRecord = 0x20052100, kLights = 0x20052200;
constexpr std::uint32_t kRegionRecords = 0x56D428, kDisplayBuffer = 0x560FD4, kBuffer = 0x20053000;
constexpr std::uint32_t kRegion = 3;
constexpr std::uint32_t kWindow = 0x20054000, kLetterFont = 0x20003000;

class ModelViews : public MenuArena {
 protected:
  void SetUp() override {
    a.put_text(kName, "board.psx");
    // A region record is 68 bytes with its name at the start, so region 3 lies at 0x56D428 + 204 =
    // 0x56D4F4. The view's teardown is checked by the first byte of this name.
    a.put_text(kRegionRecords + 68 * kRegion, "board");
    put_u32(kDisplayBuffer, kBuffer);
    // The draw reaches this pointer in two steps: the word at kDisplayBuffer gives the buffer, and
    // the word 136 bytes into it is passed as the third argument of engine_0045e8e0.
    put_u32(kBuffer + 136, 0x20053800);
    a.host.answers["engine_004b37a0"] = kRegion;
    // The call that takes the object's size answers one fixed address for both sizes, and the
    // calls that then set the object up return the same address. Both kinds of view can thus be
    // checked at kObject.
    a.host.answers["engine_0047fd30"] = kObject;
    a.host.answers["engine_00480610"] = kObject;
    a.host.answers["engine_0047fdb0"] = kObject;
  }
  // The flag is byte 9 of the region record, past the six bytes of "board", and must be written
  // before the constructor runs, since the constructor picks the kind of object from it. The last
  // three arguments are the position.
  void make_view(bool animated) {
    a.put<std::uint8_t>(kRegionRecords + 68 * kRegion + 9, animated ? 1 : 0);
    method(kConstruct, kView, kName, kCamera, kViewRecord, kLights, 2, -1, 3);
  }
  // Keeps the recorded order, which the draw and teardown tests compare. operator_delete is left
  // out by the filter and has to be checked through args_of.
  std::vector<std::string> engine_calls() const {
    std::vector<std::string> out;
    for (const auto& name : call_names()) {
      if (name.rfind("engine_", 0) == 0 || name == "virtual_delete") out.push_back(name);
    }
    return out;
  }
};

TEST_F(ModelViews, AViewAttachesAnAnimatedOrAPlainObjectByTheRegionFlag) {
  make_view(true);
  EXPECT_EQ(u32(kView), 0x518594u);
  // The view holds its object in one of two words, +44 for a plain one and +48 for an animated
  // one, and leaves the other zero. Update, draw and teardown must cope with either.
  EXPECT_EQ((Words{u32(kView + 44), u32(kView + 48), u32(kView + 52)}), (Words{0, kObject, kRegion}));
  EXPECT_EQ((Words{u32(kView + 56), u32(kView + 60), u32(kView + 40)}), (Words{kCamera, kViewRecord, 60}));
  // The position is stored with twelve fraction bits: 2, -1 and 3 become 8192, -4096 and 12288.
  EXPECT_EQ(a.i32s(kObject + 8, 3), (std::vector<int>{2 << 12, -1 << 12, 3 << 12}));
  EXPECT_EQ(u32(kObject + 64), kLights);
  EXPECT_EQ(u32(kObject + 264), 0x10000u);
  EXPECT_EQ(u32(0x56865C), 256u);
  EXPECT_EQ(args_of("engine_0047fd30"), (std::vector<Words>{{360}}));
  EXPECT_EQ(args_of("engine_00480890"), (std::vector<Words>{{kObject, 0, 1}}));
  EXPECT_EQ(args_of("engine_0047fe30"), (std::vector<Words>{{kObject, kName}}));

  forget_calls();
  // The animated view left 256 in this word. Without the reset, the last check could not tell that
  // a plain view leaves it alone.
  put_u32(0x56865C, 0);
  make_view(false);
  EXPECT_EQ((Words{u32(kView + 44), u32(kView + 48)}), (Words{kObject, 0}));
  EXPECT_EQ(args_of("engine_0047fd30"), (std::vector<Words>{{76}}));
  EXPECT_EQ(args_of("engine_0047fdb0"), (std::vector<Words>{{kObject}}));
  EXPECT_EQ(args_of("engine_00480890").size(), 0u);
  EXPECT_EQ(u32(0x56865C), 0u);
}

// The plain object steps by 60 and wraps at 4096: 0x0FF0 is 4080, and 4140 - 4096 = 44, or 0x2C.
// The animated one steps by 30 and keeps all sixteen bits: 0x7FF0 + 30 = 0x800E, where a
// twelve-bit wrap would have left 0x00E.
TEST_F(ModelViews, ThePlainObjectTurnsWithinTwelveBitsAndTheAnimatedOneOnSixteen) {
  make_view(false);
  a.put<std::uint16_t>(kObject + 22, 0x0FF0);
  method(kUpdate, kView);
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 22), 0x002C);

  make_view(true);
  a.put<std::uint16_t>(kObject + 22, 0x7FF0);
  method(kUpdate, kView);
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 22), 0x800E);
}

TEST_F(ModelViews, ADrawIsSkippedWhileDelayedOrHidden) {
  make_view(true);
  struct Case {
    std::int32_t delay;
    std::uint32_t hidden;
    bool drawn;
  };
  // Either a delay at +24 or the hidden word at +20 is enough to stop the draw before its first
  // engine call. The drawn case comes last, with both words back at zero.
  for (const Case& c : {Case{1, 0, false}, Case{0, 1, false}, Case{0, 0, true}}) {
    a.put<std::int32_t>(kView + 24, c.delay);
    put_u32(kView + 20, c.hidden);
    forget_calls();
    method(kDraw, kView, 0, 0);
    if (!c.drawn) {
      EXPECT_EQ(engine_calls(), std::vector<std::string>{}) << c.delay << " " << c.hidden;
      continue;
    }
    EXPECT_EQ(engine_calls(),
              (std::vector<std::string>{"engine_0045e8e0", "engine_00461bf0", "engine_0045f530", "engine_0045f3f0"}));
    EXPECT_EQ(args_of("engine_0045e8e0").at(0), (Words{kCamera, kViewRecord, 0x20053800}));
  }
}

// A view is a window's child: the window's draw reaches it through the
// element draw slot with its x and y offsets, which leave the view's own
// camera and view record as they are.
TEST_F(ModelViews, TheDrawTakesTheWindowsOffsetsAndIsNotMovedByThem) {
  make_view(false);
  forget_calls();
  method(kDraw, kView, 24, -16);
  // The plain view's draw lacks engine_00461bf0, which the animated view's draw makes between the
  // camera call and engine_0045f530.
  EXPECT_EQ(engine_calls(), (std::vector<std::string>{"engine_0045e8e0", "engine_0045f530", "engine_0045f3f0"}));
  EXPECT_EQ(args_of("engine_0045e8e0").at(0), (Words{kCamera, kViewRecord, 0x20053800}));
  EXPECT_EQ(args_of("engine_0045f530").at(0), Words{kObject});
}

TEST_F(ModelViews, DestroyUnloadsTheRegionBeforeDeletingTheObject) {
  make_view(false);
  forget_calls();
  // With the flag 1 the destructor also frees the view's own memory, yet it still returns the
  // view's address.
  EXPECT_EQ(method(kDelete, kView, 1), kView);
  EXPECT_EQ(engine_calls(), (std::vector<std::string>{"engine_004b32f0", "virtual_delete"}));
  EXPECT_EQ(args_of("engine_004b32f0").at(0), (Words{kRegion, 1, 0}));
  EXPECT_EQ(args_of("virtual_delete").at(0), (Words{kObject, 1}));
  EXPECT_EQ(a.get<std::uint8_t>(kRegionRecords + 68 * kRegion), 0);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kView}}));
}

TEST_F(ModelViews, AViewWithoutItsObjectWritesNothingThroughZero) {
  // Zero stands for a failed allocation. The set-up call must then be skipped and both object
  // words left zero, because the light record would otherwise be written at 0 + 64.
  a.host.answers["engine_0047fd30"] = 0;
  put_u32(64, 0xABCD);  // guest address 0 + the light-record offset
  make_view(true);
  EXPECT_EQ((Words{u32(kView + 44), u32(kView + 48)}), (Words{0, 0}));
  EXPECT_EQ(u32(64), 0xABCDu);
  EXPECT_EQ(args_of("engine_00480610").size(), 0u);
  forget_calls();
  method(kUpdate, kView);
  method(kDraw, kView, 0, 0);
  EXPECT_EQ(engine_calls(), std::vector<std::string>{});
  method(kDelete, kView, 0);
  // The region was loaded even though the object was not, so the teardown still unloads it and
  // leaves out the delete of the object.
  EXPECT_EQ(engine_calls(), std::vector<std::string>{"engine_004b32f0"});
}

TEST_F(ModelViews, DispatchServesTheViewsAndTheWindowsSlots) {
  auto& helpers = kits->screens_kit.skater_window_helpers;
  make_view(false);
  a.put<std::uint16_t>(kObject + 22, 0);
  // Slot 1 is the update: from angle 0 one call adds the plain step of 60. A true result means the
  // address had a native for that slot.
  EXPECT_TRUE(helpers.dispatch(kView, 1, {}));
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 22), 60);
  forget_calls();
  EXPECT_TRUE(helpers.dispatch(kView, 2, {}));
  EXPECT_EQ(args_of("engine_0045f530"), (std::vector<Words>{{kObject}}));
  put_u32(kView + 8, 77);
  EXPECT_TRUE(helpers.dispatch(kView, 5, {}));
  // Slot 5 copies the word at +8 into +32.
  EXPECT_EQ(a.i32(kView + 32), 77);
  for (const std::uint32_t slot : {3u, 4u, 7u, 8u, 9u}) EXPECT_FALSE(helpers.dispatch(kView, slot, {})) << slot;

  make_font(kLetterFont, 40, 0);
  a.put_text(0x525768, "A");
  fresh_blocks(0x20070000);
  method(kInitialsConstruct, kWindow, kLetterFont, 100, 50, 100, 300);
  EXPECT_FALSE(helpers.dispatch(kWindow, 5, {}));
  forget_calls();
  EXPECT_TRUE(helpers.dispatch(kWindow, 0, {1}));
  // Construction leaves the table 0x5185B4 in the window. After the delete it holds 0x5184B4
  // instead, so the teardown has gone on to the table of its base.
  EXPECT_EQ(u32(kWindow), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kWindow});
}

TEST_F(ModelViews, TheInitialsWindowShowsOneLetterPerElement) {
  make_font(kLetterFont, 40, 0);
  a.put_text(0x525768, "A");
  fresh_blocks(0x20070000);
  method(kInitialsConstruct, kWindow, kLetterFont, 100, 50, 100, 300);
  EXPECT_EQ(u32(kWindow), 0x5185B4u);
  EXPECT_EQ(a.i32(kWindow + 168), 3);
  const Words letters{u32(kWindow + 172), u32(kWindow + 176), u32(kWindow + 180)};
  // The letters are spaced 30 apart around the window's centre, at x = -30, 0 and 30, all with y =
  // 0.
  EXPECT_EQ(a.i32s(letters[0] + 8, 2), (std::vector<int>{-30, 0}));
  EXPECT_EQ(a.i32(letters[2] + 8), 30);
  EXPECT_EQ(assertions(), Words{});

  // Just the low byte of a letter counts, so 0x141 shows as 0x41, "A". Zero gives an empty text,
  // and 0x5A gives "Z".
  method(kSetLetters, kWindow, 0x141, 0, 0x5A);
  std::vector<std::string> shown;
  for (const std::uint32_t letter : letters) shown.push_back(a.memory.cstring(u32(letter + 40), 8));
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "", "Z"}));

  forget_calls();
  method(kInitialsDelete, kWindow, 1);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kWindow});

  forget_calls();
  // A zero font is reported but does not stop construction: one report from the window and one
  // from each of its three letters make the four expected below.
  method(kInitialsConstruct, kWindow, 0, 100, 50, 100, 300);
  // The window's own report, then each letter element's for the same text.
  EXPECT_EQ(assertions(), Words(4, 0x52576C));
  EXPECT_EQ(a.i32(kWindow + 168), 3) << "the letters are built without a font";
}

}  // namespace
}  // namespace plankrun::testing
