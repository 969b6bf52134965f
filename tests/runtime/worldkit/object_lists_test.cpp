// The world object record and the object lists, called by retail address:
// construction defaults, the lists' links, suspension and waking, the state
// bits, the node readers and the per-frame passes.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Runs the object record's life and the list routines on a few hand-laid objects: construct, link,
// suspend, wake, mark as dying, delete. An object sits either on its home list or on the suspended
// list, and the word at 0x64 remembers the home list so that waking can return it there. The state
// word at 0x6A ties the routines together: bit 1 means suspended, 2 suspendable, 0x40 dying, and
// 0x80 that a pass has already seen it dying. The per-frame passes act on these bits and reach the
// objects through virtual slots, which the tests see as recorded slot calls.
constexpr std::uint32_t kConstruct = 0x480060;
constexpr std::uint32_t kScalarDelete = 0x480140;
constexpr std::uint32_t kDestruct = 0x480160;
constexpr std::uint32_t kDestructThunk = 0x480720;
constexpr std::uint32_t kRecordDestructThunk = 0x4801C0;
constexpr std::uint32_t kPushHead = 0x4801D0;
constexpr std::uint32_t kRemove = 0x4801F0;
constexpr std::uint32_t kReadFixedPosition = 0x480240;
constexpr std::uint32_t kReadObjectParameters = 0x4802C0;
constexpr std::uint32_t kSuspendToList = 0x4802F0;
constexpr std::uint32_t kUnSuspend = 0x4803B0;
constexpr std::uint32_t kSetStateBit = 0x4803E0;
constexpr std::uint32_t kMarkDyingIfIdle = 0x4805D0;
constexpr std::uint32_t kIsDying = 0x4805F0;
constexpr std::uint32_t kSelectRegion = 0x47FE30;
constexpr std::uint32_t kClearInputFlags = 0x480FD0;
constexpr std::uint32_t kObAi = 0x480FF0;
constexpr std::uint32_t kQuickAi = 0x481110;
constexpr std::uint32_t kMaybeUnSuspend = 0x481150;
constexpr std::uint32_t kFindEnviroItem = 0x4B1EF0;
constexpr std::uint32_t kDestroyObjectRecord = 0x47FE20;

// The two sides measure differently: the AI pass takes skaters from the player words, while the
// waking pass walks the skater list. Both heed the player count and the reach.
constexpr std::uint32_t kSuspendedList = 0x56AF44;
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kEnvironmentList = 0x56DB28;
constexpr std::uint32_t kPlayer1 = 0x56A858;
constexpr std::uint32_t kPlayer2 = 0x56A85C;
constexpr std::uint32_t kPlayerCount = 0x533F3C;
constexpr std::uint32_t kReach = 0x535AF8;
constexpr std::uint32_t kLine = 0x568638;

constexpr std::uint32_t kList = 0x5F0000;  // a list head of the test's own
// Objects are 0x400 bytes apart, well beyond the highest field used, 0xC4, so writes to one never
// reach the next.
constexpr std::uint32_t kA = 0x300000;
constexpr std::uint32_t kB = 0x300400;
constexpr std::uint32_t kC = 0x300800;
constexpr std::uint32_t kSkater1 = 0x310000;
constexpr std::uint32_t kSkater2 = 0x310800;

class ObjectLists : public WorldArena {
 protected:
  ObjectLists() {
    // The usual setting is one player and a reach of 6000 units. The skater is given no position,
    // and the expected distances count from x = 0.
    put_u32(kPlayerCount, 1);
    put_u32(kPlayer1, kSkater1);
    put_u32(kReach, 6000);
  }
  // The host options outlive the fixture, so a factor left set would widen the power-up reach in
  // later tests.
  ~ObjectLists() override { runtime::host_options().fog_distance = 0.0f; }

  // The objects of a list from its head along next, checking each previous link.
  std::vector<std::uint32_t> list(std::uint32_t head) {
    std::vector<std::uint32_t> out;
    std::uint32_t previous = 0;
    // The next link is at 0x20 and the previous one at 0x34, and the head object's previous must
    // be 0. The limit of 16 ends the walk even if a broken list loops.
    for (std::uint32_t o = u32(head); o != 0 && out.size() < 16; o = u32(o + 0x20)) {
      EXPECT_EQ(u32(o + 0x34), previous) << std::hex << o;
      out.push_back(o);
      previous = o;
    }
    return out;
  }
  // Only x differs from zero, so a distance is simply the difference between two x values.
  void place(std::uint32_t object, int units_x) { a.put_i32s(object + 8, {q12(units_x), 0, 0}); }
  void fill(std::uint32_t address, std::uint32_t count, std::uint8_t byte) {
    for (std::uint32_t i = 0; i < count; ++i) a.put<std::uint8_t>(address + i, byte);
  }
  // The stamped line at each failed assertion, with its text.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stamped_assertions;
  void watch_assertions() {
    // The line word has to be read at the moment of the assertion, because the next stamp
    // overwrites it. This takes the host's during hook, so a test that sets its own hook replaces
    // it.
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "assert") stamped_assertions.push_back({call.args.at(0), u32(kLine)});
    };
  }
};

TEST_F(ObjectLists, RowsCarryTheirRetailShape) {
  // The last number counts the arguments besides the object. Rows with 0 or 1 before it are
  // started with call in these tests, rows with 2 with call_this.
  expect_native_rows({
      {0x480060, "Object_Construct", 2, 0},         {0x480160, "Object_Destruct", 2, 0},
      {0x480720, "Object_DestructThunk", 2, 0},     {0x480140, "Object_ScalarDelete", 2, 1},
      {0x4801C0, "Object_RecordDestructThunk", 2, 0}, {0x4801D0, "ObjectList_PushHead", 2, 1},
      {0x4801F0, "ObjectList_Remove", 2, 1},        {0x4802F0, "Object_SuspendToList", 2, 1},
      {0x4803B0, "CBody__UnSuspend", 2, 0},         {0x4803E0, "Object_SetStateBit", 2, 2},
      {0x4805F0, "Object_IsDying", 2, 0},           {0x4805D0, "Object_MarkDyingIfIdle", 2, 0},
      {0x480600, "Object_AlwaysTrue", 1, 3},        {0x46D780, "Skater_AlwaysTrue3", 1, 3},
      {0x4138D0, "Car_AlwaysTrue", 1, 1},           {0x480240, "TRG_ReadFixedPosition", 2, 1},
      {0x4802C0, "TRG_ReadObjectParameters", 2, 1}, {0x47FE30, "Object_SelectNamedPsxRegion", 2, 1},
      {0x4B1EF0, "Spool_FindEnviroItem", 0, 1},     {0x480FF0, "Ob_AI", 0, 1},
      {0x481110, "Ob_QuickAI", 0, 1},               {0x480FD0, "Ob_ClearInputFlags", 0, 1},
      {0x481150, "Ob_MaybeUnSuspendOrCull", 0, 0},  {0x47FE20, "PSX_DestroyObjectRecord", 2, 0},
  });
}

TEST_F(ObjectLists, ConstructSetsTheDefaultsAndKeepsLinksAndKeptFields) {
  // Every byte up to the end of the last field at 0xC4 gets a known value, so a field the
  // constructor leaves alone still reads 0xAB.
  fill(kA, 0xC8, 0xAB);
  EXPECT_EQ(call_this(kConstruct, kA), kA);
  const std::vector<SeenCall> first = {{engine_call(0x47FDB0), {kA}, ""}};
  EXPECT_EQ(a.host.seen, first);
  struct Field {
    std::uint32_t offset;
    int width;
    std::uint32_t value;
  };
  // At 0x6A the constructor adds a bit instead of storing a value: 0xAB becomes 0xBB, which is bit
  // 0x10 set and the rest kept.
  const Field fields[] = {
      {0x00, 4, 0x51938C}, {0x6A, 1, 0xBB},   {0xA8, 2, 50},   {0xAE, 2, 50},   {0xB0, 2, 0xFFFF},
      {0xAC, 2, 300},      {0x4C, 4, 0},      {0x60, 4, 0},    {0x90, 4, 0},    {0x98, 4, 0},
      {0xBC, 4, 0},        {0xC4, 4, 0},      {0x70, 2, 0},    {0x7A, 2, 0},    {0x80, 2, 0},
      {0x84, 2, 0},        {0x9C, 2, 0},      {0xA0, 2, 0},    {0x6C, 1, 1},    {0x6E, 1, 1},
      {0x7C, 1, 1},        {0x7E, 1, 1},
      // Kept: links, home list, colour, input word, sprite word.
      {0x20, 4, 0xABABABAB}, {0x34, 4, 0xABABABAB}, {0x64, 4, 0xABABABAB}, {0x24, 4, 0xABABABAB},
      {0x68, 2, 0xABAB},     {0xA4, 4, 0xABABABAB}, {0x6B, 1, 0xAB},
  };
  for (const Field& f : fields) {
    const std::uint32_t got = f.width == 4 ? u32(kA + f.offset) : f.width == 2 ? u16(kA + f.offset) : u8(kA + f.offset);
    EXPECT_EQ(got, f.value) << "offset 0x" << std::hex << f.offset;
  }
}

TEST_F(ObjectLists, DestructionDeletesTheSpriteAndEndsInTheRecordDestructor) {
  const std::uint32_t sprite = 0x320000;
  put_object(sprite);
  // Both addresses must do exactly the same, so they share one set of expectations.
  for (std::uint32_t address : {kDestruct, kDestructThunk}) {
    forget_calls();
    // A wrong class word goes in first, to show that the destructor puts its own back before it
    // calls on.
    put_u32(kA, 0x777777);
    put_u32(kA + 0xA4, sprite);
    call_this(address, kA);
    EXPECT_EQ(u32(kA), 0x51938Cu);
    // The sprite word is not cleared, so after destruction it still holds the address of the
    // deleted sprite.
    EXPECT_EQ(u32(kA + 0xA4), sprite);
    // The order matters: the sprite goes first, through its slot 0 with 1 as argument, and the
    // record destructor comes last. That call is only recorded here, which is why the class word
    // above still reads 0x51938C.
    const std::vector<SeenCall> expected = {{slot_call(0), {sprite, 1}, ""},
                                            {engine_call(kDestroyObjectRecord), {kA}, ""}};
    EXPECT_EQ(a.host.seen, expected);
  }
  forget_calls();
  put_u32(kA + 0xA4, 0);
  call_this(kRecordDestructThunk, kA);
  EXPECT_EQ(call_names(), std::vector<std::string>{engine_call(kDestroyObjectRecord)});

  // The record destructor itself only puts the innermost class word back.
  put_u32(kA, 0x51938C);
  EXPECT_EQ(call_this(kDestroyObjectRecord, kA), 0u);
  EXPECT_EQ(u32(kA), 0x519388u);
}

TEST_F(ObjectLists, ScalarDeleteFreesTheStorageOnlyWithFlagBitZero) {
  // Flags 1 and 3 free the storage, 0 and 2 do not, so bit 0 alone decides. The object's address
  // comes back in either case, even when it has just been freed.
  for (std::uint32_t flags : {0u, 1u, 2u, 3u}) {
    forget_calls();
    EXPECT_EQ(call_this(kScalarDelete, kA, flags), kA);
    std::vector<std::string> expected = {engine_call(kDestroyObjectRecord)};
    if ((flags & 1) != 0) expected.push_back(engine_call(0x47FD60));
    EXPECT_EQ(call_names(), expected) << flags;
    if ((flags & 1) != 0) {
      EXPECT_EQ(args_of(engine_call(0x47FD60)).at(0), std::vector<std::uint32_t>{kA});
    }
  }
}

TEST_F(ObjectLists, PushHeadAndRemovePatchTheNeighbours) {
  // Pushing C, B, A gives the order A, B, C, since each push goes in front of the last.
  call_this(kPushHead, kC, kList);
  call_this(kPushHead, kB, kList);
  call_this(kPushHead, kA, kList);
  EXPECT_EQ(list(kList), (std::vector<std::uint32_t>{kA, kB, kC}));

  struct Case {
    std::uint32_t removed;
    std::vector<std::uint32_t> left;
  };
  // Middle, head and tail: the head case must also move the list head, and the tail has no next
  // object to patch.
  const Case cases[] = {{kB, {kA, kC}}, {kA, {kB, kC}}, {kC, {kA, kB}}};
  for (const Case& c : cases) {
    // Linked afresh each time, because the removal before it changed the neighbours.
    link_objects(a, kList, {kA, kB, kC});
    const std::uint32_t next = u32(c.removed + 0x20), previous = u32(c.removed + 0x34);
    call_this(kRemove, c.removed, kList);
    EXPECT_EQ(list(kList), c.left) << std::hex << c.removed;
    EXPECT_EQ(u32(c.removed + 0x20), next);  // the object's own links are kept
    EXPECT_EQ(u32(c.removed + 0x34), previous);
  }
}

TEST_F(ObjectLists, SuspensionMovesTheObjectAndWakingBringsItHome) {
  watch_assertions();
  // The second argument is the state word, here suspendable and awake.
  put_object(kA, 0x02);
  put_object(kB, 0x02);
  link_objects(a, kList, {kA, kB});
  call_this(kSuspendToList, kB, kList);
  EXPECT_EQ(list(kList), std::vector<std::uint32_t>{kA});
  EXPECT_EQ(list(kSuspendedList), std::vector<std::uint32_t>{kB});
  EXPECT_EQ(u32(kB + 0x64), kList);
  EXPECT_EQ(u16(kB + 0x6A), 0x03u);
  // Suspending tells the object through its virtual slot 1.
  EXPECT_EQ(call_names(), std::vector<std::string>{slot_call(1)});
  EXPECT_TRUE(stamped_assertions.empty());
  EXPECT_EQ(u32(kLine), 393u);

  call_this(kUnSuspend, kB);
  // A woken object goes to the head of its home list and not back to its old place, so A, B has
  // become B, A.
  EXPECT_EQ(list(kList), (std::vector<std::uint32_t>{kB, kA}));
  EXPECT_TRUE(list(kSuspendedList).empty());
  EXPECT_EQ(u16(kB + 0x6A), 0x02u);
  call_this(kUnSuspend, kB);  // not suspended: nothing
  EXPECT_EQ(list(kList), (std::vector<std::uint32_t>{kB, kA}));

  // Removing a suspended object from another list wakes it first.
  call_this(kSuspendToList, kB, kList);
  // If the object were not woken first, its links would belong to the suspended list and the
  // patching would damage that one. In the end it is on neither list.
  call_this(kRemove, kB, kList);
  EXPECT_TRUE(list(kSuspendedList).empty());
  EXPECT_EQ(list(kList), std::vector<std::uint32_t>{kA});
  EXPECT_EQ(u16(kB + 0x6A), 0x02u);
}

TEST_F(ObjectLists, SuspendingTwiceOrToNoListReportsWithItsStampAndGoesOn) {
  watch_assertions();
  put_object(kA, 0x03);
  link_objects(a, kSuspendedList, {kA});
  call_this(kSuspendToList, kA, 0u);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{0x535B68, 391}, {0x535B60, 393}};
  EXPECT_EQ(stamped_assertions, expected);
  EXPECT_EQ(u32(kA + 0x64), 0u);
  // It must stand in the list once. A plain second push would link the object to itself.
  EXPECT_EQ(list(kSuspendedList), std::vector<std::uint32_t>{kA});
}

TEST_F(ObjectLists, StateBitsDyingAndAlwaysTrue) {
  struct Case {
    std::uint32_t on, bits, before, result, after;
  };
  // With 1 as the first value the bits are set only if none of them is set yet: 0x03 on 0x02 is
  // refused with 0, on 0x04 it gives 0x07 and 1. Other values, 0 and 2 here, clear the bits and
  // return 0. Just the low byte counts, so 0x103 acts as 0x03.
  const Case cases[] = {
      {1, 0x03, 0x02, 0, 0x02}, {1, 0x03, 0x04, 1, 0x07}, {0, 0x03, 0x07, 0, 0x04},
      {2, 0x01, 0x01, 0, 0x00}, {1, 0x103, 0x00, 1, 0x03},
  };
  for (const Case& c : cases) {
    a.put<std::uint8_t>(kA + 0x86, static_cast<std::uint8_t>(c.before));
    EXPECT_EQ(call_this(kSetStateBit, kA, c.on, c.bits), c.result) << c.on << " " << c.bits << " " << c.before;
    EXPECT_EQ(u8(kA + 0x86), c.after) << c.on << " " << c.bits << " " << c.before;
  }

  put_object(kA, 0x12);
  EXPECT_EQ(call_this(kIsDying, kA), 0u);
  call_this(kMarkDyingIfIdle, kA);
  // Marking adds 0x40 to 0x12. The second marking below changes nothing.
  EXPECT_EQ(u16(kA + 0x6A), 0x52u);
  EXPECT_EQ(call_this(kIsDying, kA), 1u);
  call_this(kMarkDyingIfIdle, kA);
  EXPECT_EQ(u16(kA + 0x6A), 0x52u);

  EXPECT_EQ(call(0x480600, 0u, 0u, 0u), 1u);
  EXPECT_EQ(call(0x46D780, 5u, 6u, 7u), 1u);
  EXPECT_EQ(call(0x4138D0, 9u), 1u);
}

TEST_F(ObjectLists, NodeReadersFillPositionAndAngles) {
  watch_assertions();
  // One aligned address and one that is 2 bytes off. The second is reported, yet the position is
  // still read and the returned address is the same 12 bytes on.
  for (std::uint32_t data : {0x330000u, 0x330012u}) {
    stamped_assertions.clear();
    a.put_i32s(data, {1, -2, 0x100000});
    EXPECT_EQ(call_this(kReadFixedPosition, kA, data), data + 12);
    // The product keeps its low 32 bits: 0x100000 * 4096 is 2 to the power 32, which leaves 0.
    EXPECT_EQ(a.i32s(kA + 8, 3), (std::vector<int>{4096, -8192, 0}));
    EXPECT_EQ(stamped_assertions.size(), (data & 3) != 0 ? 1u : 0u);
    if (!stamped_assertions.empty()) {
      EXPECT_EQ(stamped_assertions[0].first, 0x535B50u);
    }
  }
  a.put_i16s(0x330100, {-5, 1024, 4095});
  // The result points just past the three 16-bit angles, so a caller can read on from there.
  EXPECT_EQ(call_this(kReadObjectParameters, kA, 0x330100u), 0x330106u);
  EXPECT_EQ(a.i16s(kA + 0x14, 3), (std::vector<int>{-5, 1024, 4095}));
}

TEST_F(ObjectLists, NamedRegionSetsTheModelSlotAndFirstModel) {
  a.put<std::uint16_t>(kA + 0x1A, 9);
  // A failed lookup is not reported. The -1 is cut to the byte 0xFF in the slot field, and the
  // model still goes from 9 to 0; a name address of 0 is what raises the assertion.
  a.host.answers[engine_call(0x4B3230)] = 0xFFFFFFFF;
  call_this(kSelectRegion, kA, 0x340000u);
  EXPECT_EQ(u8(kA + 0x1F), 0xFFu);
  EXPECT_EQ(u16(kA + 0x1A), 0u);
  EXPECT_EQ(args_of(engine_call(0x4B3230)), (std::vector<std::vector<std::uint32_t>>{{0x340000}}));
  EXPECT_TRUE(assertions().empty());
  call_this(kSelectRegion, kA, 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x535AFC});
}

TEST_F(ObjectLists, EnvironmentItemIsFoundByItsModelChecksum) {
  // Slot 2's checksum table at 0x350000, slot 5's at 0x351000.
  put_u32(0x56D434 + 68 * 2, 0x350000);
  // The slot records are 68 bytes apart, and each holds the address of a table of 4-byte checksums
  // that the model number indexes.
  put_u32(0x56D434 + 68 * 5, 0x351000);
  put_u32(0x350000 + 4 * 1, 0xAAAA);
  put_u32(0x351000 + 4 * 3, 0xBBBB);
  put_u32(0x350000 + 4 * 3, 0xCCCC);
  const std::uint32_t items[] = {kA, kB, kC};
  // A and C share the slot, B and C share the index, so a search that used only one of the two
  // would find the wrong item.
  const std::pair<int, int> slot_index[] = {{2, 1}, {5, 3}, {2, 3}};
  for (int i = 0; i < 3; ++i) {
    a.put<std::uint8_t>(items[i] + 0x1F, static_cast<std::uint8_t>(slot_index[i].first));
    a.put<std::uint16_t>(items[i] + 0x1A, static_cast<std::uint16_t>(slot_index[i].second));
  }
  link_objects(a, kEnvironmentList, {kA, kB, kC});
  EXPECT_EQ(call(kFindEnviroItem, 0xAAAAu), kA);
  EXPECT_EQ(call(kFindEnviroItem, 0xBBBBu), kB);
  EXPECT_EQ(call(kFindEnviroItem, 0xCCCCu), kC);
  EXPECT_EQ(call(kFindEnviroItem, 0xDDDDu), 0u);
  a.put<std::uint16_t>(kC + 0x1A, 1);  // two items carry 0xAAAA: the nearer the head wins
  EXPECT_EQ(call(kFindEnviroItem, 0xAAAAu), kA);
}

TEST_F(ObjectLists, AnObjectExactlyAtTheReachStaysAwakeAndIsWoken) {
  struct Case {
    int distance;
    bool suspended;
  };
  // The limit itself still counts as near: 6000 stays awake, 6001 is suspended.
  for (const Case c : {Case{6000, false}, Case{6001, true}}) {
    forget_calls();
    put_object(kA, 0x02);
    place(kA, c.distance);
    link_objects(a, kList, {kA});
    put_u32(kSuspendedList, 0);
    call(kObAi, kList);
    EXPECT_EQ(u32(kA + 0xB8), static_cast<std::uint32_t>(c.distance));
    EXPECT_EQ(list(kSuspendedList).size(), c.suspended ? 1u : 0u) << c.distance;
    // An awake object gets slot 4 and then slot 3 in its turn. One that is suspended gets slot 1
    // and no AI step in that pass.
    const std::vector<std::string> awake = {slot_call(4), slot_call(3)};
    const std::vector<std::string> asleep = {slot_call(1)};
    EXPECT_EQ(call_names(), c.suspended ? asleep : awake) << c.distance;
  }

  // Waking measures from the first skater of the skater list: less or equal wakes.
  link_objects(a, kSkaterList, {kSkater1});
  // The object is still asleep from the 6001 case above. The far distance has to come first,
  // because after waking there would be nothing left to test.
  for (const Case c : {Case{6001, true}, Case{6000, false}}) {
    place(kA, c.distance);
    call(kMaybeUnSuspend);
    EXPECT_EQ(list(kSuspendedList).size(), c.suspended ? 1u : 0u) << c.distance;
  }
  EXPECT_EQ(list(kList), std::vector<std::uint32_t>{kA});
}

TEST_F(ObjectLists, WakingSkipsObjectsThatAreNotSuspendableAndMeasuresBothSkaters) {
  // A is suspended but lacks the suspendable bit, so it stays asleep even at distance 0.
  put_object(kA, 0x01);
  put_object(kB, 0x03);
  place(kA, 0);
  place(kB, 9000);
  // Both were put on the suspended list by hand, so the home list that waking returns them to must
  // be filled in too.
  put_u32(kA + 0x64, kList);
  put_u32(kB + 0x64, kList);
  link_objects(a, kSuspendedList, {kA, kB});
  link_objects(a, kSkaterList, {kSkater1, kSkater2});
  // B at 9000 is beyond reach of the first skater at 0, but only 1000 from this one.
  place(kSkater2, 8000);
  call(kMaybeUnSuspend);
  EXPECT_EQ(list(kSuspendedList), (std::vector<std::uint32_t>{kA, kB}));  // one player: the second is not asked
  put_u32(kPlayerCount, 2);
  call(kMaybeUnSuspend);
  EXPECT_EQ(list(kSuspendedList), std::vector<std::uint32_t>{kA});
  EXPECT_EQ(list(kList), std::vector<std::uint32_t>{kB});
}

TEST_F(ObjectLists, FogFactorWidensOnlyThePowerupReach) {
  // The reach is widened by class word: 0x519684 is the power-up's, while 0x51938C stands for the
  // other objects.
  put_u32(kA, 0x519684);
  put_u32(kB, 0x51938C);
  struct Case {
    float factor;
    std::uint32_t reach;
    std::uint32_t powerup, other;
  };
  // A factor above 1 multiplies the reach, as 2.5 * 6000 = 15000, and smaller ones leave it alone
  // instead of narrowing it. 64 * 0x10000000 does not fit in 32 bits and is held at 0xFFFFFFFF.
  const Case cases[] = {{2.5f, 6000, 15000, 6000},   {1.0f, 6000, 6000, 6000},         {0.0f, 6000, 6000, 6000},
                        {0.5f, 6000, 6000, 6000},    {64.0f, 0x10000000, 0xFFFFFFFF, 0x10000000}};
  for (const Case& c : cases) {
    runtime::host_options().fog_distance = c.factor;
    put_u32(kReach, c.reach);
    EXPECT_EQ(runtime::worldkit::suspend_reach(a.memory, kA), c.powerup) << c.factor;
    EXPECT_EQ(runtime::worldkit::suspend_reach(a.memory, kB), c.other) << c.factor;
  }
}

TEST_F(ObjectLists, TheNearerPlayerCountsInTwoPlayerGames) {
  put_u32(kPlayerCount, 2);
  put_object(kA);
  place(kA, 1000);
  // From the second skater the object is 1000 - 900 = 100 units away, from the first 1000.
  place(kSkater2, 900);
  link_objects(a, kList, {kA});
  call(kObAi, kList);
  EXPECT_EQ(u32(kA + 0xB8), 1000u);  // no second player word: player 1 alone
  put_u32(kPlayer2, kSkater2);
  call(kObAi, kList);
  EXPECT_EQ(u32(kA + 0xB8), 100u);
  // Back to one player with the second player word still filled: the count must win over the word.
  put_u32(kPlayerCount, 1);
  call(kObAi, kList);
  EXPECT_EQ(u32(kA + 0xB8), 1000u);
}

TEST_F(ObjectLists, ADyingObjectIsDeletedOnTheSecondPass) {
  for (std::uint32_t pass : {kObAi, kQuickAi}) {
    put_object(kA, 0x40);
    link_objects(a, kList, {kA});
    forget_calls();
    call(pass, kList);
    // The first pass only adds 0x80 to 0x40. The delete through slot 0 comes when a pass finds
    // both bits, so a dying object lasts one more pass, without an AI step.
    EXPECT_EQ(u16(kA + 0x6A), 0xC0u);
    EXPECT_TRUE(args_of(slot_call(0)).empty());
    call(pass, kList);
    EXPECT_EQ(args_of(slot_call(0)), (std::vector<std::vector<std::uint32_t>>{{kA, 1}}));
    EXPECT_TRUE(args_of(slot_call(3)).empty());
  }
  put_object(kA, 0x02);  // the quick pass neither measures nor suspends
  // Far beyond the reach of 6000, where the full pass would have suspended it.
  place(kA, 90000);
  call(kQuickAi, kList);
  EXPECT_EQ(args_of(slot_call(3)), (std::vector<std::vector<std::uint32_t>>{{kA}}));
  EXPECT_TRUE(list(kSuspendedList).empty());
}

TEST_F(ObjectLists, PassesReadTheNextWordBeforeTheObjectsTurn) {
  put_object(kA);
  put_object(kB);
  link_objects(a, kList, {kA, kB});
  // A's AI step takes it off the list.
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == slot_call(3) && seen.args.at(0) == kA) put_u32(kA + 0x20, 0);
  };
  for (std::uint32_t pass : {kObAi, kQuickAi}) {
    forget_calls();
    // The hook cleared this link during the previous pass, so it is restored for the next one.
    put_u32(kA + 0x20, kB);
    call(pass, kList);
    EXPECT_EQ(args_of(slot_call(3)), (std::vector<std::vector<std::uint32_t>>{{kA}, {kB}}));
  }
}

TEST_F(ObjectLists, AiRunsTheFlashAndTheWantedSpriteOfAwakeObjects) {
  // State bit 0x08 asks for a sprite, which the pass answers by allocating 108 bytes. The word at
  // 0x44 counts down by one in the same pass, from 3 to 2.
  put_object(kA, 0x08);
  a.put<std::int16_t>(kA + 0x44, 3);
  link_objects(a, kList, {kA});
  call(kObAi, kList);
  EXPECT_EQ(a.i16(kA + 0x44), 2);
  EXPECT_EQ(args_of(engine_call(0x403D30)), (std::vector<std::vector<std::uint32_t>>{{108}}));
  EXPECT_EQ(u32(kLine), 918u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ObjectLists, InputFlagsKeepOnlyTheSignalBit) {
  a.put<std::uint16_t>(kA + 0x68, 0x0007);
  a.put<std::uint16_t>(kB + 0x68, 0x0006);
  a.put<std::uint16_t>(kC + 0x68, 0x0007);
  // C is left out of the list, so its 7 must survive. A is cut from 7 to 1 and B from 6 to 0.
  link_objects(a, kList, {kA, kB});
  // This routine takes the first object itself, where the AI passes take the address of the list
  // head.
  call(kClearInputFlags, kA);
  EXPECT_EQ(u16(kA + 0x68), 1u);
  EXPECT_EQ(u16(kB + 0x68), 0u);
  EXPECT_EQ(u16(kC + 0x68), 7u);
  call(kClearInputFlags, 0u);  // no first object: nothing
}

TEST_F(ObjectLists, AListThatLoopsBackStopsWithTheBoundedLoopsText) {
  // A and B point at each other, so no next link is ever 0. The walk must give up after 1048576
  // steps with a failure that names the routine, instead of hanging.
  put_u32(kA + 0x20, kB);
  put_u32(kB + 0x20, kA);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().object_clear_input_flags(kA); }),
            "endless loop in Ob_ClearInputFlags: the object list did not end within 1048576 steps");
}

}  // namespace
}  // namespace plankrun::testing
