// The level-start pass over the trigger nodes and the objects made from
// nodes, called by retail address on laid files: what each node type makes,
// the trigger menu and camera-point tables, the creator's waking and
// suspension by preamble, the traffic car, the platform and the script
// object.

#include <gtest/gtest.h>

#include "runtime/worldkit/traffic_object_view.h"
#include "runtime/worldkit/world_kit.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Drives the routines at these addresses on small trigger files that each test lays in guest
// memory, then reads back memory, the recorded calls and the reported assertion texts. A node's
// place in the laid list is its number, and that number is what the level-start pass hands to the
// creator and what ends up in object fields and tables. Calls are recorded under the name
// engine_call gives an address, and a test sets a call's result in a.host.answers before it starts
// the routine. Records pile up within a test until forget_calls.
constexpr std::uint32_t kParseNodes = 0x4C8130;
constexpr std::uint32_t kRegisterCameraPoint = 0x411F30;
constexpr std::uint32_t kCreateObject = 0x4C5460;
constexpr std::uint32_t kConstructPlatform = 0x49F250;
constexpr std::uint32_t kConstructTraffic = 0x412640;
constexpr std::uint32_t kCreateScriptObject = 0x401060;

// Routines that the code under test calls in turn. The tests route them, give them an answer, or
// check their arguments and how often they ran.
constexpr std::uint32_t kPushHead = 0x4801D0;
constexpr std::uint32_t kSuspendToList = 0x4802F0;
constexpr std::uint32_t kReadFixedPosition = 0x480240;
constexpr std::uint32_t kReadObjectParameters = 0x4802C0;
constexpr std::uint32_t kAllocObjectStorage = 0x47FD30;
constexpr std::uint32_t kCreateLinkRecord = 0x4C84D0;
constexpr std::uint32_t kPowerupCreate = 0x4A8E50;
constexpr std::uint32_t kPowerupSetNode = 0x4A82C0;
constexpr std::uint32_t kSelectRegion = 0x47FE30;
constexpr std::uint32_t kPlaySound = 0x4AD7D0;
constexpr std::uint32_t kUpdateSound = 0x4AD950;

// Guest data the tests lay or read back. The camera-point table holds 16-bit entries, so 70 of
// them take 140 bytes and end exactly at kCameraPointCount: 0x55FA58 + 0x8C = 0x55FAE4. A 71st
// entry would overwrite the count.
constexpr std::uint32_t kTrigMenu = 0x56DCB8;
constexpr std::uint32_t kTrigMenuCount = 0x56E21C;
constexpr std::uint32_t kCameraPoints = 0x55FA58;
constexpr std::uint32_t kCameraPointCount = 0x55FAE4;
constexpr std::uint32_t kCustomPark = 0x5614C4;
constexpr std::uint32_t kFrontEndStatus = 0x561BFC;
constexpr std::uint32_t kCollisionList = 0x56AF40;
constexpr std::uint32_t kSuspendedList = 0x56AF44;
constexpr std::uint32_t kCarCounter = 0x55FAEC;
constexpr std::uint32_t kCheatFlag = 0x56A86C;
// The one block the allocator answers with, so each object created in a test lands on the same
// bytes as the one before it.
constexpr std::uint32_t kStorage = 0x300000;

class NodeObjects : public TriggerArena {
 protected:
  NodeObjects() {
    route_node_routines();
    // With these four routed, list heads, positions and angles really change in guest memory.
    // Their calls still show up in the record, which is how the preamble test can count
    // suspensions.
    route({kPushHead, kSuspendToList, kReadFixedPosition, kReadObjectParameters});
    a.host.answers[engine_call(kAllocObjectStorage)] = kStorage;
  }
};

TEST_F(NodeObjects, RowsAnswerAtTheirAddresses) {
  // Of the two numbers in a row, the last is the argument count without the object itself, and a 2
  // before it marks routines that take an object and are started with call_this. The traffic row
  // 2, 3 matches its later calls: a car, then data, node number and type.
  expect_native_rows({{kParseNodes, "TRG_ParseNodes", 0, 0},
                      {kRegisterCameraPoint, "TRG_RegisterCameraPoint", 0, 1},
                      {kCreateObject, "TRG_CreateObject", 0, 1},
                      {kConstructPlatform, "TRG_ConstructSubtype0x0192", 2, 2},
                      {kConstructTraffic, "TRG_ConstructTrafficObject", 2, 3},
                      {kCreateScriptObject, "TRG_CreateScriptObject", 2, 2},
                      {kPowerupCreate, "Powerup_CreateFromTrigger", 0, 5},
                      {0x4A7C50, "Powerup_Construct", 2, 6}});
  EXPECT_NE(runtime::worldkit::kCarFile.find("car"), std::string::npos);
  EXPECT_NE(runtime::worldkit::kCameraPointFile.find("campt"), std::string::npos);
  EXPECT_NE(runtime::worldkit::kPowerupFile.find("powerup"), std::string::npos);
}

TEST_F(NodeObjects, ThePassMakesWhatEachNodeAsksForAtLevelStart) {
  // A custom park skips the call to 0x469900, whose non-zero answer would end the pass early.
  put_u32(kCustomPark, 1);
  // The list position counts here: the numbers in the expected arguments below are these indexes.
  const LaidTrg laid = lay({
      trg_object(1, 402, {1, 2}, {0, 0, 0}),                               // 0: made
      trg_object(1, 402, {2}, {0, 0, 0}),                                  // 1: made when pulsed
      trg_powerup(4, {1, 2, 3}, 1, 0, 0),                                  // 2: made
      trg_powerup(4, {1, 2, 3}, 0, 0, 0),                                  // 3: not made
      trg_object(7, 402, {1}, {0, 0, 0}),                                  // 4: reported
      trg_object(7, 402, {}, {0, 0, 0}),                                   // 5: reported
      trg_checksum_node(2, 0x2222, {1}),                                   // 6
      trg_checksum_node(6, 0x6666, {}, std::vector<std::uint16_t>{5, 6}),  // 7
      trg_checksum_node(12, 0x1212),                                       // 8
      trg_positioned(13, {0, 0, 0}),                                       // 9
      trg_light(500, {4, 5, 6}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),         // 10
      trg_positioned(1000, {0, 0, 0}),                                     // 11
      trg_end(),
  });
  // Both allocators need a non-zero answer so that the constructor calls below can be recognised
  // by the storage they receive, 0x330000 for node 8 and 0x340000 for the light.
  a.host.answers[engine_call(0x466B70)] = 0x330000;  // CClass_OpNew
  a.host.answers[engine_call(0x403D30)] = 0x340000;  // CBit_New
  // Registration must really run, because the count and the table entry for node 9 are read from
  // memory below.
  route({kRegisterCameraPoint});
  call(kParseNodes);

  // Nodes 0 and 2 pass: node 0 has a 1 in its preamble, and node 2 has a 1 after its position
  // where node 3 has a 0. Node 1 carries only a 2 and waits for its pulse.
  EXPECT_EQ(args_of(engine_call(kCreateObject)), (std::vector<std::vector<std::uint32_t>>{{0}, {2}}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x54801C, 0x54801C}));
  // Each record takes the checksum, the node number and an address. Node 6 gets the fixed address
  // 0x5477F0, while node 7 gets the place of its own stream in the laid file.
  EXPECT_EQ(args_of(engine_call(kCreateLinkRecord)),
            (std::vector<std::vector<std::uint32_t>>{{0x2222, 6, 0x5477F0}, {0x6666, 7, laid.streams[7]}}));
  EXPECT_EQ(args_of(engine_call(0x466B70)), (std::vector<std::vector<std::uint32_t>>{{24}}));
  EXPECT_EQ(args_of(engine_call(0x4BD760)), (std::vector<std::vector<std::uint32_t>>{{0x330000, 8, 0}}));
  EXPECT_EQ(u32(kCameraPointCount), 1u);
  EXPECT_EQ(u16(kCameraPoints), 9u);
  const std::uint32_t p = laid.positions[10] + 12;
  EXPECT_EQ(args_of(engine_call(0x403D30)), (std::vector<std::vector<std::uint32_t>>{{88}}));
  // The light's ten values arrive at the end of the argument list in the order they were laid.
  EXPECT_EQ(args_of(engine_call(0x45C390)),
            (std::vector<std::vector<std::uint32_t>>{{0x340000, 0x7FF0EA30, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));
  EXPECT_NE(p, 0u);
  EXPECT_EQ(u32(0x5244CC), 1u) << "the effects busy word after the light";
  EXPECT_EQ(calls_of(0x469900), 0u) << "a custom park prepares no video masks";
  EXPECT_EQ(calls_of(0x4C7EA0), 1u);
  EXPECT_EQ(calls_of(0x415380), 1u);
  EXPECT_EQ(calls_of(0x4C4B10), 1u);
}

TEST_F(NodeObjects, VideoMasksAndTheFrontEndStatusDecideWhatRuns) {
  // A file holding just the end node makes no objects, so the recorded calls are those the pass
  // makes around its walk over the nodes.
  lay({trg_end()});
  a.host.answers[engine_call(0x469900)] = 1;
  call(kParseNodes);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(0x469900)})) << "a non-zero answer ends the pass";

  forget_calls();
  a.host.answers[engine_call(0x469900)] = 0;
  // Status 22 drops the call to 0x415380, which the test above expects once. The other two calls
  // stay, in this order.
  put_u32(kFrontEndStatus, 22);
  call(kParseNodes);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(0x469900), engine_call(0x4C7EA0), engine_call(0x4C4B10)}));

  forget_calls();
  // Without a loaded trigger file the pass reports 0x54802C. The status and the zero answer from
  // the previous step still hold here.
  put_u32(kTrgFileBlockWord, 0);
  call(kParseNodes);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x54802C}));
}

TEST_F(NodeObjects, RestartNodesFillTheTriggerMenuInNodeOrder) {
  put_u32(kCustomPark, 1);
  // Fillers of type 3 keep the restart nodes apart. They are set in the order 4, 9, 2, yet the
  // menu must list 2, 4, 9, so the order can only come from the walk over the nodes.
  std::vector<TrgNode> nodes(10, trg_positioned(3, {0, 0, 0}));
  nodes[4] = trg_restart({1, 1, 1}, {0, 0, 0}, "four");
  nodes[9] = trg_restart({1, 1, 1}, {0, 0, 0}, "nine", {}, {1});
  nodes[2] = trg_restart({1, 1, 1}, {0, 0, 0}, "two", {}, {1, 2});
  nodes.push_back(trg_end());
  const LaidTrg laid = lay(nodes);
  call(kParseNodes);
  EXPECT_EQ(u32(kTrigMenuCount), 3u);
  EXPECT_EQ(a.i32s(kTrigMenu, 3), (std::vector<int>{static_cast<int>(laid.names[2]), static_cast<int>(laid.names[4]),
                                                    static_cast<int>(laid.names[9])}));
  // The explicit length of 4 keeps the closing zero in the comparison; without it the string would
  // end after "two".
  EXPECT_EQ(a.bytes(u32(kTrigMenu), 4), std::string("two\0", 4));

  // The table holds 40 names: a 41st is reported and not stored.
  std::vector<TrgNode> many(41, trg_restart({0, 0, 0}, {0, 0, 0}, "r"));
  many.push_back(trg_end());
  lay(many, 0x7C0000);
  forget_calls();
  put_u32(kTrigMenuCount, 0);  // what the menu's own clearing does
  // A marker in the word just past the table: 40 names of 4 bytes take 160 bytes. If the 41st name
  // were stored, it would replace this value.
  put_u32(kTrigMenu + 160, 0x5A5A5A5A);
  call(kParseNodes);
  EXPECT_EQ(u32(kTrigMenuCount), 40u);
  EXPECT_EQ(u32(kTrigMenu + 160), 0x5A5A5A5Au);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x548004}));
}

TEST_F(NodeObjects, CameraPointsStopAtSeventy) {
  // One free place is left, so the first call fills the last slot and the second meets a full
  // table.
  put_u32(kCameraPointCount, 69);
  // Only the low 16 bits are stored, so 0x10007 becomes entry 7 in slot 69.
  call(kRegisterCameraPoint, 0x10007u);
  EXPECT_EQ(u16(kCameraPoints + 2 * 69), 7u);
  EXPECT_EQ(u32(kCameraPointCount), 70u);
  EXPECT_EQ(a.bytes(0x56881C, runtime::worldkit::kCameraPointFile.size()), runtime::worldkit::kCameraPointFile);
  EXPECT_EQ(u32(0x568638), 96u);
  call(kRegisterCameraPoint, 8u);
  EXPECT_EQ(u32(kCameraPointCount), 70u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524DD0}));
}

TEST_F(NodeObjects, ThePreambleDecidesAwakeSuspendedAndReach) {
  struct Case {
    int type;
    std::vector<std::uint8_t> preamble;
    bool suspended;
    bool suspendable;
    bool pulsed_bit;
  };
  // For type 1, a 2 in the preamble leaves the object awake and its absence suspends it, while a 4
  // takes away the suspendable bit. The type-7 node is awake as well and also gets bit 4 of the
  // state word.
  const Case cases[] = {
      {1, {1, 2}, false, true, false},
      {1, {1}, true, true, false},
      {1, {1, 4}, true, false, false},
      {7, {2}, false, true, true},
  };
  for (const Case& c : cases) {
    const LaidTrg laid = lay({trg_positioned(3, {0, 0, 0}), trg_object(c.type, 402, c.preamble, {5, 6, 7}, {1, 2, 3}),
                              trg_end()});
    // Both heads start empty, so whichever holds kStorage afterwards was filled by this case and
    // not by an earlier one.
    put_u32(kCollisionList, 0);
    put_u32(kSuspendedList, 0);
    // The block is shared by the cases, so fields left by the previous object have to go. 0x220
    // bytes reach past the highest field read here, 0x1F2.
    for (std::uint32_t k = 0; k < 0x220; k += 4) put_u32(kStorage + k, 0);
    // Bit 2, the suspendable bit, is already set in 0x12. The {1, 4} case therefore proves that
    // the creator clears it, and the other cases that it is kept.
    a.put<std::uint16_t>(kStorage + 0x6A, 0x12);  // as the base constructor leaves it
    forget_calls();
    EXPECT_EQ(call(kCreateObject, 1u), kStorage);
    EXPECT_EQ(u16(kStorage + 0xB0), 1u);
    EXPECT_EQ(u16(kStorage + 0x1F2), 402u);
    // Positions are stored with 12 fraction bits, so 5 units become 5 * 4096 = 20480.
    EXPECT_EQ(a.i32s(kStorage + 8, 3), (std::vector<int>{5 * 4096, 6 * 4096, 7 * 4096}));
    // The 18 bytes are three 32-bit position words and three 16-bit angles, 12 + 6.
    EXPECT_EQ(u32(kStorage + 0x17C), laid.positions[1] + 18) << "the data after the angles";
    EXPECT_EQ(u32(c.suspended ? kSuspendedList : kCollisionList), kStorage);
    EXPECT_EQ(calls_of(kSuspendToList), c.suspended ? 1u : 0u);
    if (c.suspended) {
      EXPECT_EQ(u32(kStorage + 0x64), kCollisionList) << "its home list";
    }
    EXPECT_EQ((u16(kStorage + 0x6A) & 2) != 0, c.suspendable);
    EXPECT_EQ((u8(kStorage + 0x6A) & 4) != 0, c.pulsed_bit);
    EXPECT_TRUE(assertions().empty());
  }
}

TEST_F(NodeObjects, NodesWithoutAClassMakeNothing) {
  // Three ways to get no object, each with its own text: type 204 has no class, node 1 is not an
  // object node, and number 3 lies past the last node, which is 2.
  lay({trg_object(1, 204, {1, 2}, {0, 0, 0}), trg_positioned(3, {0, 0, 0}), trg_end()});
  EXPECT_EQ(call(kCreateObject, 0u), 0u);
  EXPECT_EQ(call(kCreateObject, 1u), 0u);
  EXPECT_EQ(call(kCreateObject, 3u), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x54797C, 0x5479D4, 0x5479FC}));
  EXPECT_EQ(calls_of(kAllocObjectStorage), 0u) << "nothing is allocated";

  // Now the type is a valid one and it is the allocator that fails. The creator must return 0 and
  // must not run a constructor on address 0.
  a.host.answers[engine_call(kAllocObjectStorage)] = 0;
  lay({trg_object(1, 402, {1, 2}, {0, 0, 0}), trg_end()});
  EXPECT_EQ(call(kCreateObject, 0u), 0u);
  EXPECT_EQ(calls_of(0x401270), 0u) << "no storage: no constructor";
}

TEST_F(NodeObjects, PowerUpNodesMakeAwakePowerUps) {
  const LaidTrg laid = lay({trg_powerup(16, {1, 2, 3}, 1, 0, 0x1234, {0}), trg_powerup(4, {1, 2, 3}, 1, 1, 7), trg_end()});
  a.host.answers[engine_call(kPowerupCreate)] = 0x320000;
  EXPECT_EQ(call(kCreateObject, 0u), 0x320000u);
  EXPECT_EQ(call(kCreateObject, 1u), 0x320000u);
  // The last two arguments come from the node: 0x1234 and 0 for the first, 7 and 1 for the second.
  EXPECT_EQ(args_of(engine_call(kPowerupCreate)),
            (std::vector<std::vector<std::uint32_t>>{{16, 0x7FF0EA30, 4, 0x1234, 0}, {4, 0x7FF0EA30, 0, 7, 1}}));
  EXPECT_EQ(args_of(engine_call(kPowerupSetNode)), (std::vector<std::vector<std::uint32_t>>{{0x320000, 0}}))
      << "only the node with links";
  EXPECT_EQ(calls_of(kSuspendToList), 0u);
  // Both creations were answered with the same address, so the node number left there is that of
  // the second, 1.
  EXPECT_EQ(u16(0x320000 + 0xB0), 1u);

  forget_calls();
  // With the flag set the creator gives up before the create call, although the same node made a
  // power-up above.
  put_u32(kCheatFlag, 1);
  EXPECT_EQ(call(kCreateObject, 0u), 0u);
  EXPECT_EQ(calls_of(kPowerupCreate), 0u);
  EXPECT_NE(laid.block, 0u);
}

TEST_F(NodeObjects, TrafficCarsDriveToTheirLinkedNode) {
  // The cars lie 0x400 bytes apart, more than the highest field used, 0x1E0, so one car's fields
  // cannot touch the next.
  constexpr std::uint32_t kCars[] = {0x300000, 0x300400, 0x300800};
  const LaidTrg laid = lay({trg_object(1, 213, {1, 2}, {0, 0, 0}, {}, {2}), trg_object(1, 214, {1, 2}, {0, 0, 0}, {}, {2}),
                            trg_positioned(3, {10, 20, 30}), trg_object(7, 220, {2}, {7, 8, 9}), trg_end()});
  // Each car takes the counter's value as its own number and then raises it. Starting from 5, the
  // cars get 5, 6 and 7, and 8 remains.
  put_u32(kCarCounter, 5);
  a.host.answers[engine_call(kPlaySound)] = 0x99;
  const std::uint32_t data = laid.positions[0];
  EXPECT_EQ(call_this(kConstructTraffic, kCars[0], data, 0u, 213u), kCars[0]);
  EXPECT_EQ(call_this(kConstructTraffic, kCars[1], data, 1u, 214u), kCars[1]);
  EXPECT_EQ(call_this(kConstructTraffic, kCars[2], laid.positions[3], 3u, 220u), kCars[2]);
  EXPECT_EQ(u32(kCarCounter), 8u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(u32(kCars[i] + 0x1E0), 5u + i);

  const runtime::guest::RuntimeTriggerTrafficObjectView car(a.memory, kCars[0]);
  // The constructor takes 0x6E000, which is 110 units, off the target's y: 20 - 110 = -90 units,
  // or -368640 in fixed point.
  EXPECT_EQ(car.position_y_fixed_after_constructor_offset(), 20 * 4096 - 0x6E000);
  EXPECT_EQ(car.object_subtype(), 213u);
  // -1 and 0x7FFFFFFF show that the view reads these words signed and at full width.
  a.put_i32s(kCars[0] + 0x4C, {-1, 2, 0x7FFFFFFF});
  EXPECT_EQ(car.motion_response_x_fixed(), -1);
  EXPECT_EQ(car.motion_response_y_fixed(), 2);
  EXPECT_EQ(car.motion_response_z_fixed(), 0x7FFFFFFF);
  EXPECT_EQ(a.i32(kCars[0] + 8), 10 * 4096) << "the target node's position";
  EXPECT_EQ(u32(kCars[0] + 0x1DC), 2u);
  EXPECT_EQ(u32(kCars[0] + 0x1D0), 0x99u);
  // This word is 1 for the car that starts a sound and 0 for the silent one of type 214.
  EXPECT_EQ(u32(kCars[0] + 0x1D4), 1u);
  EXPECT_EQ(u32(kCars[1] + 0x1D4), 0u);
  EXPECT_EQ(a.i16s(kCars[0] + 0x1AC, 2), (std::vector<int>{52, 32}));
  EXPECT_EQ(u16(kCars[0] + 0xB4), 60u);
  EXPECT_EQ(u32(kCars[0] + 0x108), 0x10000u);
  EXPECT_EQ(u32(0x55FAE8), 300u);
  // The silent car selects its region but starts no sound; the last car asks for sound -1.
  EXPECT_EQ(args_of(engine_call(kSelectRegion)),
            (std::vector<std::vector<std::uint32_t>>{{kCars[0], 0x524E74}, {kCars[1], 0x524E68}, {kCars[2], 0x524E38}}));
  EXPECT_EQ(args_of(engine_call(kPlaySound)), (std::vector<std::vector<std::uint32_t>>{
                                                  {113, kCars[0] + 8, 0}, {0xFFFFFFFF, kCars[2] + 8, 0}}));
  EXPECT_EQ(args_of(engine_call(kUpdateSound)).size(), 2u);
  // A car of a type-7 node has no link block: it targets its own node.
  EXPECT_EQ(u32(kCars[2] + 0x1DC), 3u);
  // The same 110 units come off the car's own node: 8 - 110 = -102 units.
  EXPECT_EQ(a.i32(kCars[2] + 0xC), 8 * 4096 - 0x6E000);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x548048}));
}

TEST_F(NodeObjects, ThePlatformAndTheScriptObject) {
  const LaidTrg laid = lay({trg_object(1, 402, {2}, {1, 2, 3}, {4, 5, 6}), trg_end()});
  // The constructor reads both words at run time: the first is copied to offset 0x1D8, the second
  // is passed on as the region name.
  put_u32(0x56A954, 0x310000);
  put_u32(0x56E218, 0x5E0000);
  // All bits start set so that cleared ones show. 0xFFFF & 0xFEEC is 0xFEEC, and with 0x111 added
  // it is 0xFFFD, so bit 2 alone ends up clear.
  a.put<std::uint16_t>(kStorage + 4, 0xFFFF);
  call_this(kConstructPlatform, kStorage, laid.positions[0], 0u);
  EXPECT_EQ(u32(kStorage), 0x5194F8u);
  EXPECT_EQ(u16(kStorage + 4), (0xFFFFu & 0xFEEC) | 0x111);
  EXPECT_EQ(u32(kStorage + 0x1D8), 0x310000u);
  EXPECT_EQ(args_of(engine_call(kSelectRegion)), (std::vector<std::vector<std::uint32_t>>{{kStorage, 0x5E0000}}));
  EXPECT_EQ(u32(kStorage + 0x208), 0xFFFFFFFFu);
  EXPECT_EQ(a.i16(kStorage + 0x1A0), 32);
  EXPECT_EQ(u8(kStorage + 0x16C), 1u);
  EXPECT_EQ(a.i16s(kStorage + 0x14, 3), (std::vector<int>{4, 5, 6}));

  constexpr std::uint32_t kScript = 0x380000;
  // The object takes the counter's value first and raises it afterwards: 41 goes to offset 0xC8
  // and 42 is left for the next one.
  a.put<std::uint16_t>(0x55F6B4, 41);
  a.host.answers[engine_call(0x4B1DE0)] = 17;
  a.put<std::uint16_t>(kScript + 4, 0xFF);
  EXPECT_EQ(call_this(kCreateScriptObject, kScript, 0xCAFEu, 0x1234u), kScript);
  EXPECT_EQ(u32(kScript), 0x51836Cu);
  EXPECT_EQ(u16(kScript + 0x1A), 17u);
  EXPECT_EQ(u16(kScript + 0xC8), 41u);
  EXPECT_EQ(u16(0x55F6B4), 42u);
  EXPECT_EQ(u16(kScript + 4) & 2, 0u);
  EXPECT_EQ(u16(kScript + 0x6A) & 6, 0u);
  EXPECT_EQ(u32(0x55F6B0), kScript) << "the script-object list";
}

}  // namespace
}  // namespace plankrun::testing
