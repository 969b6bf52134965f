// Start-up, restart and clean-up through their natives: each routine's calls
// by retail address in order, and the retail globals it resets.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/heap/heap_kit.h"
#include "runtime/options/host_options.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Guest addresses of the lifecycle routines, through which the tests enter them.
constexpr std::uint32_t kDeleteList = 0x4584D0, kKillAll = 0x458270, kCleanup = 0x458500,
                        kResetMemory = 0x458690, kRestart = 0x4586F0, kForGame = 0x458730, kAtStart = 0x458760,
                        kAtEnd = 0x458840;
constexpr std::uint32_t kVtable = 0x30000000;  // slot 0: a scalar-delete routine
constexpr std::uint32_t kScalarDelete = 0x401100;

// Turns a short address into the name under which calls are recorded: "4de000" becomes
// "engine_004de000".
Names engine(std::initializer_list<const char*> addresses) {
  Names names;
  for (const char* a : addresses) names.push_back(std::string("engine_00") + a);
  return names;
}
// Joins call lists so that longer sequences can be built from shared pieces. The left list is
// taken by value, which leaves the constants themselves unchanged.
Names operator+(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Names kKillAllCalls = engine({"4de000", "4bd720", "4aa8a0", "403760", "473650"});
// The clean-up runs the kill-all sequence inside its head. These lists are initialised in the
// order they stand, so a list has to stay below those it is built from.
const Names kCleanupHead = engine({"4ad9b0", "4ad9e0", "454e60", "4abc80"}) + kKillAllCalls +
                           engine({"4c4b30", "411f00"});
// The block that belongs to mode 0 alone; mode 1 has the single call engine_004b34b0 in its place,
// and mode 2 has nothing there.
const Names kFullCleanup = Names{"printf_log"} + engine({"4adb90", "4b32b0", "4c5100", "4cbca0", "492b20", "4ada10",
                                                         "4ad5b0", "44c670", "48a320", "489420"});
const Names kCleanupMiddle = engine({"4c4b10", "4497e0"});
const Names kCleanupTail = engine({"489610"});

class Lifecycle : public KitsArena {
 protected:
  // The host options belong to the process and not to the arena, so a test that turns on area
  // drawing or fills the hidden map would affect later ones. The destructor undoes this even when
  // a check has failed.
  ~Lifecycle() override {
    runtime::HostOptions& options = runtime::host_options();
    options.area_drawing = false;
    options.area_hidden.clear();
  }
  // An object of a list at `address`, linked to `next`, with its state byte.
  void object(std::uint32_t address, std::uint32_t next, std::uint8_t state = 0) {
    // Only the fields the list routines use are filled in: the table pointer at +0, the next link
    // at +32 and the state byte at +106.
    put_u32(address, kVtable);
    put_u32(address + 32, next);
    a.put<std::uint8_t>(address + 106, state);
  }
  // Every object made by object() shares this table. With slot 0 set, destroying one shows up as a
  // vcall_00401100 call carrying the object's address and 1.
  void SetUp() override { put_u32(kVtable, kScalarDelete); }
  std::vector<Words> destroyed() const { return args_of("vcall_00401100"); }
};

TEST(SequenceRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x458270, "Init_KillAll", 0, 0},   {0x4584D0, "DeleteList", 0, 1},     {0x458500, "Init_Cleanup", 0, 1},
      {0x458690, "Init_ResetMemory", 0, 1}, {0x4586F0, "Init_Restart", 0, 0}, {0x458730, "Init_ForGame", 0, 0},
      {0x458760, "Init_AtStart", 0, 0},   {0x458840, "Init_AtEnd", 0, 0},     {0x46A8D0, "LaunchGame", 0, 1},
      {0x468520, "Display", 0, 0},        {0x467C90, "M3D_RenderStage", 0, 2}, {0x4DE000, "NetGame_ClearPlayers", 0, 0},
      {0x4AD9B0, "SFX_ClearFlag", 0, 0},
  });
}

TEST_F(Lifecycle, TheThreeCleanupModesCallTheirSequences) {
  struct Case {
    std::uint32_t mode;
    Names calls;
  };
  // Modes 0 and 1 differ only in the block after the head. Mode 2 skips that block, calls
  // engine_004bd720 a second time before engine_004bd700, and leaves out engine_00466080 and
  // engine_004aa870.
  const Case cases[] = {
      {0, kCleanupHead + kFullCleanup + kCleanupMiddle + engine({"4bd700", "466080", "4aa870"}) + kCleanupTail},
      {1, kCleanupHead + engine({"4b34b0"}) + kCleanupMiddle + engine({"4bd700", "466080", "4aa870"}) +
              kCleanupTail},
      {2, kCleanupHead + kCleanupMiddle + engine({"4bd720", "4bd700"}) + kCleanupTail},
  };
  for (const Case& c : cases) {
    forget_calls();
    // The words are spoiled before each mode, so every pass has to write them anew and cannot pass
    // on what the previous mode left.
    for (std::uint32_t w : {0x52CB38u, 0x56A8D4u, 0x568684u, 0x535AF8u, 0x533F90u, 0x533F94u, 0x563A38u}) {
      put_u32(w, 0x1234);
    }
    a.put<std::uint16_t>(0x533FB6, 7);
    call(kCleanup, c.mode);
    EXPECT_EQ(call_names(), c.calls) << c.mode;
    // 0x12A6CC58 is 312921176 in decimal, the seed that the play-away init is also checked
    // against.
    EXPECT_EQ(u32(0x56E2AC), 0x12A6CC58u);  // the game's random generator seeded
    // Zeroed so that the next mode has to seed the generator itself for the check above to hold.
    put_u32(0x56E2AC, 0);
    EXPECT_EQ(u32(0x563A38), 0x533FA8u);
    EXPECT_EQ(a.get<std::uint16_t>(0x533FB6), 0x100);
    EXPECT_EQ(u32(0x52CB38), 0xFFFFFFFFu);
    EXPECT_EQ(u32(0x56A8D4), 0u);
    EXPECT_EQ(u32(0x568684), 0u);
    EXPECT_EQ(u32(0x535AF8), 13000u);
    EXPECT_EQ(u32(0x533F90), 0x7FFFFFFFu);
    EXPECT_EQ(u32(0x533F94), 0x7FFFFFFFu);
    EXPECT_EQ(args_of("printf_log"), c.mode == 0 ? std::vector<Words>{{0x52DE90}} : std::vector<Words>{});
  }
}

TEST_F(Lifecycle, OnlyTheCustomParkCleanupClearsTheEnvironmentFlag) {
  constexpr std::uint32_t kFirst = 0x31000000, kSecond = 0x31000100;
  put_u32(0x56DB28, kFirst);
  object(kFirst, kSecond);
  object(kSecond, 0);
  for (std::uint32_t mode : {1u, 2u}) {
    // The flag is the bit 0x400 of the halfword at +4. Mode 2 turns 0xFFFF into 0xFBFF and 0x0401
    // into 0x0001, so the other bits survive; mode 1 leaves both values as they were. Two linked
    // objects show that the walk goes past the head of the list.
    a.put<std::uint16_t>(kFirst + 4, 0xFFFF);
    a.put<std::uint16_t>(kSecond + 4, 0x0401);
    call(kCleanup, mode);
    EXPECT_EQ(a.get<std::uint16_t>(kFirst + 4), mode == 2 ? 0xFBFF : 0xFFFF);
    EXPECT_EQ(a.get<std::uint16_t>(kSecond + 4), mode == 2 ? 0x0001 : 0x0401);
  }
}

TEST_F(Lifecycle, TheFullCleanupFreesItsObjectsOnceAndLeavesTheirWordsZero) {
  // Each pair has one live pointer and one zero: 0x568648 against 0x56864C, 0x56B710 against
  // 0x56B70C. The zero ones must cause no free or delete call at all.
  put_u32(0x568648, 0x32000000);
  put_u32(0x56864C, 0);
  put_u32(0x56B73C, 0x32000100);
  put_u32(0x56B710, 0x32000200);
  put_u32(0x56B70C, 0);
  for (std::uint32_t o : {0x32000100u, 0x32000200u}) put_u32(o, kVtable);
  // The named-resource list: three nodes linked at +4.
  put_u32(0x56DB38, 0x33000000);
  put_u32(0x33000004, 0x33000040);
  put_u32(0x33000044, 0x33000080);
  put_u32(0x33000084, 0);

  call(kCleanup, 0);
  EXPECT_EQ(args_of("engine_00422ec0"), (std::vector<Words>{{0x32000000}}));
  // These two objects go through their own tables, so the delete flag 1 is passed along; the first
  // object above is handed to engine_00422ec0 instead.
  EXPECT_EQ(destroyed(), (std::vector<Words>{{0x32000100, 1}, {0x32000200, 1}}));
  // The nodes are freed from the head onwards. A node's link therefore has to be read before the
  // node is given back.
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x33000000}, {0x33000040}, {0x33000080}}));
  for (std::uint32_t w : {0x568648u, 0x56864Cu, 0x56B73Cu, 0x56DB38u}) EXPECT_EQ(u32(w), 0u) << std::hex << w;
  // This pointer stays stale after the delete. A second clean-up does not delete the object again
  // only because 0x56B73C is now zero, and that word decides whether the screen objects are
  // touched. Keep the two together when changing either.
  EXPECT_EQ(u32(0x56B710), 0x32000200u);  // not written

  forget_calls();
  call(kCleanup, 0);
  EXPECT_TRUE(args_of("engine_00422ec0").empty());
  EXPECT_TRUE(destroyed().empty());
  EXPECT_TRUE(args_of("mem_delete").empty());

  // Without the score object the other two screen objects are left alone.
  put_u32(0x56B710, 0x32000200);
  // Here 0x56B710 is set while 0x56B73C is still zero from the earlier run, which shows the
  // dependence directly.
  call(kCleanup, 0);
  EXPECT_TRUE(destroyed().empty());
}

TEST_F(Lifecycle, DeleteListKeepsObjectsWithStateBit0x20) {
  object(0x34000000, 0x34000100);
  object(0x34000100, 0x34000200, 0x20);
  // 0xDF has every bit set except 0x20, so the last object must still be destroyed: that one bit
  // decides, not a nonzero state. Its place after the kept object also shows that the walk
  // continues past one it skips.
  object(0x34000200, 0, 0xDF);
  // An empty list, given as a null head, must cause no call.
  call(kDeleteList, 0);
  EXPECT_TRUE(call_names().empty());
  call(kDeleteList, 0x34000000);
  EXPECT_EQ(destroyed(), (std::vector<Words>{{0x34000000, 1}, {0x34000200, 1}}));
}

TEST_F(Lifecycle, KillAllReportsEachListLeftNonEmpty) {
  // The skater list keeps an object with state bit 0x20; the traffic car's
  // destroy unlinks it; the powerup's destroy leaves it on its list.
  put_u32(0x56A960, 0x35000000);
  object(0x35000000, 0, 0x20);
  put_u32(0x55F6BC, 0x35000100);
  object(0x35000100, 0);
  put_u32(0x56B830, 0x35000200);
  object(0x35000200, 0);
  for (std::uint32_t head : {0x55FA38u, 0x56AF40u, 0x55F6B0u, 0x56AF44u}) put_u32(head, 0);
  // The recorded destroy call changes no memory by itself, so a list stays non-empty unless the
  // hook unlinks the object. Doing this for the traffic car alone gives one list that ends empty
  // and two that do not.
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == "vcall_00401100" && seen.args[0] == 0x35000100) put_u32(0x55F6BC, 0);
  };
  call(kKillAll);
  EXPECT_EQ(destroyed(), (std::vector<Words>{{0x35000100, 1}, {0x35000200, 1}}));
  // Two reports for three filled lists: the skater kept by its state bit and the powerup still
  // linked. Being left on a list is reported whether or not the object was destroyed.
  EXPECT_EQ(assertions(), (Words{0x52DE4C, 0x52DD64}));
  EXPECT_EQ(call_names().front(), "engine_004de000");
}

TEST_F(Lifecycle, TheAreaMapIsEmptiedOnlyWhileAreaDrawingIsOn) {
  runtime::HostOptions& options = runtime::host_options();
  for (bool drawing : {false, true}) {
    options.area_drawing = drawing;
    // Refilled on each pass, together with the counters, so that both settings start from the same
    // state.
    options.area_hidden = {{0x1000, 1}, {0x2000, 2}};
    options.traffic_nodes = 5;
    options.traffic_node_count = 6;
    options.dropped_polygons = 7;
    options.dropped_polygons_logged = true;
    call(kCleanup, 1);
    // With drawing off the two entries stay; with it on the map is emptied. The traffic and
    // polygon counters below are reset in both cases.
    EXPECT_EQ(options.area_hidden.size(), drawing ? 0u : 2u);
    EXPECT_EQ(options.traffic_nodes, 0u);
    EXPECT_EQ(options.traffic_node_count, 0u);
    EXPECT_EQ(options.dropped_polygons, 0);
    EXPECT_FALSE(options.dropped_polygons_logged);
  }
}

TEST_F(Lifecycle, ResetMemoryLaysTheHeapsInTheZoneBlock) {
  constexpr std::uint32_t kZone = 0x36000000;
  put_u32(runtime::heap::kZoneBlock, kZone);
  // The host runs Mem_Init where the game would reach it by address.
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == "engine_0046e8c0") kits->heap_kit.init();
  };
  for (std::uint32_t w : {0x56A920u, 0x56E224u, 0x56B704u, 0x56AF6Cu, 0x56DB44u, 0x56C4DCu, 0x55F728u}) {
    put_u32(w, 9);
  }
  // The argument is the size of the first heap. It covers the zone up to zone + 16, and the second
  // heap takes the rest up to zone + 0x5DC000.
  call(kResetMemory, 16);
  EXPECT_EQ(u32(0x56A97C), kZone);
  EXPECT_EQ(u32(0x56A980), kZone + 16);
  EXPECT_EQ(u32(0x56A984), kZone + 16);
  EXPECT_EQ(u32(0x56A988), kZone + 0x5DC000);
  EXPECT_EQ(call(0x46F2C0, 0), 16u);
  // 0x5DC000 is 6144000 bytes, and less the 16 bytes of the first heap that leaves 6143984.
  EXPECT_EQ(call(0x46F2C0, 1), 6143984u);
  for (std::uint32_t w : {0x56A920u, 0x56E224u, 0x56B704u, 0x56AF6Cu, 0x56DB44u, 0x56C4DCu, 0x55F728u}) {
    EXPECT_EQ(u32(w), 0u) << std::hex << w;
  }
}

TEST_F(Lifecycle, AtStartTakesTheZoneBlockAndZeroesItOnlyWhenMapped) {
  constexpr std::uint32_t kZone = 0x37000000;
  const Names tail = engine({"47a060", "46e8c0", "4894a0", "4301a0", "40b4e0", "4acfe0", "448f50", "454d00",
                             "4645f0", "4aba90", "417300", "4138f0", "4ac3f0"});
  // The mapped pass has to come first, since the refusal set up in the second pass is not lifted
  // again within the loop.
  for (bool mapped : {true, false}) {
    forget_calls();
    // Marks in the first and last word of the block show whether the clearing covered its whole
    // length. They are written again on each pass because the first one zeroes them.
    put_u32(kZone, 0xAAAA);
    put_u32(kZone + 0x5DC000 - 4, 0xBBBB);
    // One refused byte inside the block is enough: the zeroing is then skipped as a whole, and
    // even the words at the two ends, which can be reached, keep their marks.
    if (!mapped) a.refuse(kZone + 0x100000, kZone + 0x100001);
    a.host.answers["engine_005002fe"] = kZone;
    call(kAtStart);
    EXPECT_EQ(call_names(), Names{"engine_005002fe"} + tail);
    EXPECT_EQ(args_of("engine_005002fe"), (std::vector<Words>{{0x5DC000}}));
    EXPECT_EQ(args_of("engine_0040b4e0"), (std::vector<Words>{{0x9F6AD}}));
    EXPECT_EQ(u32(runtime::heap::kZoneBlock), kZone);
    EXPECT_EQ(u32(kZone), mapped ? 0u : 0xAAAAu);
    EXPECT_EQ(u32(kZone + 0x5DC000 - 4), mapped ? 0u : 0xBBBBu);
    EXPECT_EQ(u32(0x563A38), 0x533FA8u);
    EXPECT_EQ(u32(0x56A984), kZone + 16);
  }
}

TEST_F(Lifecycle, AtEndReturnsTheZoneBlockOnce) {
  put_u32(runtime::heap::kZoneBlock, 0x38000000);
  put_u32(0x5481A8, 5);
  call(kAtEnd);
  // The second call finds the zone word already zero. It repeats the other calls and the log line
  // but must not hand the block back again.
  call(kAtEnd);
  const Names twice = engine({"4b5190", "4b3df0"}) + Names{"printf_log", "engine_005002f3"} +
                      engine({"4b5190", "4b3df0"}) + Names{"printf_log"};
  EXPECT_EQ(call_names(), twice);
  EXPECT_EQ(args_of("engine_005002f3"), (std::vector<Words>{{0x38000000}}));
  EXPECT_EQ(u32(runtime::heap::kZoneBlock), 0u);
  EXPECT_EQ(u32(0x5481A8), 0u);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x52DEB8}, {0x52DEB8}}));
}

TEST_F(Lifecycle, RestartAndForGameRunTheirSequences) {
  put_u32(0x52BE4C, 0);
  call(kRestart);
  // A restart begins with the complete mode 0 clean-up, so its expected list is that of mode 0
  // followed by six calls of its own. A change to the clean-up order shows up here as well.
  const Names full = kCleanupHead + kFullCleanup + kCleanupMiddle + engine({"4bd700", "466080", "4aa870"}) +
                     kCleanupTail;
  EXPECT_EQ(call_names(), full + engine({"4301b0", "4b1ac0", "4497e0", "489410", "4acfe0", "48a0b0"}));
  EXPECT_EQ(args_of("engine_0048a0b0"), (std::vector<Words>{{256, 80}}));
  EXPECT_EQ(u32(0x52BE4C), 20u);

  forget_calls();
  // The restart above has already pointed this word at 0x533FA8, so it is zeroed to show that
  // Init_ForGame sets it too.
  put_u32(0x563A38, 0);
  call(kForGame);
  EXPECT_EQ(call_names(), engine({"44be50", "4cba30", "411ef0"}));
  EXPECT_EQ(u32(0x563A38), 0x533FA8u);
}

TEST_F(Lifecycle, TheClearingBuiltInsClearTheirWords) {
  put_u32(0x6A3A88, 1);
  put_u32(0x6A18A8, 2);
  a.put<std::uint8_t>(0x56C4E8, 3);
  a.put<std::uint8_t>(0x56C4E9, 4);
  EXPECT_EQ(call(0x4DE000), 0u);
  EXPECT_EQ(call(0x4AD9B0), 0u);
  EXPECT_EQ(u32(0x6A3A88), 0u);
  EXPECT_EQ(u32(0x6A18A8), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(0x56C4E8), 0);
  // The neighbouring byte must keep its 4: the clear at 0x56C4E8 is one byte wide, and a
  // word-sized write would wipe it out.
  EXPECT_EQ(a.get<std::uint8_t>(0x56C4E9), 4);
}

}  // namespace
}  // namespace plankrun::testing
