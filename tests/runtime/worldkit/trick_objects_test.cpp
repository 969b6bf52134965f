// Trick and goal objects by retail address: the trick records made from the
// nodes and their list, both clean-up walks, the claims of each game mode
// with their steals, sounds, replay events and link pulses, the trigger
// takes, the colour pulse, the offer at game start and the map lines.

#include <gtest/gtest.h>

#include <map>

#include "kitdll/resolver/resolver.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

// The routines under test. Construct, the scalar delete and the destructor act on one record and
// are called with method(), while the others are free routines called with call().
constexpr std::uint32_t kDeleteAll = 0x4BD700, kDeleteAllPreserve = 0x4BD720, kIsGoal = 0x4BD740,
                        kConstruct = 0x4BD760, kScalarDelete = 0x4BD920, kDestruct = 0x4BD940,
                        kActivate = 0x4BD980, kTake = 0x4BDBD0, kActivateGoal = 0x4BDC40, kUpdate = 0x4BDD00,
                        kLineRender = 0x4BDEA0, kDrawBox = 0x4BE0B0, kOfferAll = 0x4BE350;
// Calls that leave the trick code. Tests read from their arguments whether a claim was scored,
// recorded, shown or passed on.
constexpr std::uint32_t kModelChecksum = 0x4B1F40, kOnPoint = 0x4DF2C0, kIsRemote = 0x4DE010,
                        kShowSteals = 0x48E950, kRecordTrick = 0x4CB4C0, kSendPulse = 0x4C58B0,
                        kRegisterObject = 0x48F800, kPlaySound = 0x4AD620;

// State shared by the routines: the head of the record list, the mode switches, and the last
// player and value, which a linked object takes over when a pulse reaches it.
constexpr std::uint32_t kHead = 0x56DB90, kAllObjects = 0x56DB8C, kPulsing = 0x56DB88, kClaimFlag = 0x56DB84,
                        kStealFlag = 0x56DB80, kLastPlayer = 0x56DB78, kLastValue = 0x56DB7C;
constexpr std::uint32_t kGameMode = 0x533F38, kPlayerOne = 0x56A858, kTriggerSkater = 0x56A954,
                        kEnviroList = 0x56DB28, kFrameClock = 0x56E320;
constexpr std::uint32_t kOne = 0x380000, kTwo = 0x3A0000;
constexpr std::uint32_t kChecksums = 0x360000;  // the region's model checksums
// Records of nodes 1 (trick, links 3 and 4), 2 (goal), 3 (trick) and 5 (a
// second trick of node 1's checksum).
constexpr std::uint32_t kRecord[] = {0, 0x330000, 0x330020, 0x330040, 0, 0x330060};
// Environment items, model index k for checksum k.
constexpr std::uint32_t kItem[] = {0x350000, 0x350040, 0x350080, 0x3500C0};

// Four records built from a small node list, and four environment items joined to them by
// checksum. A claim starts at an item, looks up its checksum, finds the first record on the list
// with the same one and writes the owner and value there. Tests drive this by item and read the
// results by node number.
class TrickObjects : public TriggerArena {
 protected:
  TrickObjects() {
    // Type 12 makes a trick object and type 14 a goal object. Node 1's links lead to one trick
    // node and one plain node, because a claim treats the two differently.
    lay({trg_positioned(3, {0, 0, 0}),                 // 0
         trg_checksum_node(12, 0x1111, {3, 4}),        // 1
         trg_checksum_node(14, 0x2222),                // 2
         trg_checksum_node(12, 0x3333),                // 3
         trg_positioned(3, {0, 0, 0}),                 // 4
         trg_checksum_node(12, 0x1111),                // 5
         trg_end()});
    put_u32(0x51982C, kScalarDelete);  // the trick class's slot 0
    put_u32(kPlayerOne, kOne);
    // Each skater points to the other at offset 0x29BC, which gives a steal an opponent to take
    // from.
    put_u32(kOne + 0x29BC, kTwo);
    put_u32(kTwo + 0x29BC, kOne);
    put_u32(0x56D434, kChecksums);
    // The first checksum belongs to no node, so item 0 is the item without a record. The others
    // match nodes 1, 2 and 3 by index.
    const std::uint32_t checksums[] = {0x9999, 0x1111, 0x2222, 0x3333};
    for (std::uint32_t k = 0; k < 4; ++k) {
      put_u32(kChecksums + 4 * k, checksums[k]);
      a.put<std::uint16_t>(kItem[k] + 0x1A, static_cast<std::uint16_t>(k));
      // The items form a list through offset 0x20, and the last one ends it with zero.
      put_u32(kItem[k] + 0x20, k + 1 < 4 ? kItem[k + 1] : 0);
      item_checksum_[kItem[k]] = checksums[k];
    }
    put_u32(kEnviroList, kItem[0]);
    // The model checksum of an item, and the slot-0 destructor through the class.
    a.host.during = [this, routed = a.host.during](const SeenCall& call) {
      // The answer depends on the item asked about, so it is set just before each call returns
      // instead of once for the whole test.
      if (call.name == engine_call(kModelChecksum)) a.host.answers[call.name] = item_checksum_[call.args.at(0)];
      if (call.name == runtime::pcplatform::vcall_service_name(kScalarDelete)) {
        a.host.answers[call.name] = kitdll::call_native_or_seam(kScalarDelete, call.args);
      }
      // The pulse flag is back at 0 once the claim returns, so its value can only be caught while
      // the pulse is being sent.
      if (call.name == engine_call(kSendPulse)) pulse_flags_.push_back(u32(kPulsing));
      routed(call);
    };
    // Construction pushes at the front, so the list reads 5, 3, 2, 1. List positions in replay
    // events and the choice between equal checksums both rest on this order.
    for (std::uint32_t n : {1u, 2u, 3u, 5u}) method(kConstruct, kRecord[n], n, 0);
    forget_calls();
  }

  // The value is signed: a grind passes -1, which the cast keeps as 0xFFFFFFFF.
  void activate(std::uint32_t item, std::uint32_t skater, std::int32_t value) {
    call(kActivate, item, skater, static_cast<std::uint32_t>(value));
  }
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& args : args_of(engine_call(kPlaySound))) ids.push_back(args.at(0));
    return ids;
  }
  // Fields of a record: activated at 0x0A, owner at 0x0B as player 1 or 2 with 0 for none, and a
  // 16-bit value at 0x0C. The next record is at 0x10 and the item at 0x14.
  std::uint32_t owner(std::uint32_t n) const { return u8(kRecord[n] + 0x0B); }
  std::uint32_t value(std::uint32_t n) const { return u16(kRecord[n] + 0x0C); }
  std::uint32_t activated(std::uint32_t n) const { return u8(kRecord[n] + 0x0A); }

  // Looking up an item that is not in the map yields 0, so clearing the map leaves no item with a
  // checksum that fits a record.
  std::map<std::uint32_t, std::uint32_t> item_checksum_;
  std::vector<std::uint32_t> pulse_flags_;
};

TEST_F(TrickObjects, RowsAnswerAtTheirAddresses) {
  expect_native_rows({{kDeleteAll, "TrickObject_DeleteAll", 0, 0},
                      {kDeleteAllPreserve, "TrickObject_DeleteAllPreserve", 0, 0},
                      {kIsGoal, "TRG_IsGoalObjectNode", 0, 1},
                      {kConstruct, "TrickObject_Construct", 2, 2},
                      {kScalarDelete, "TrickObject_ScalarDelete", 2, 1},
                      {kDestruct, "TrickObject_Destruct", 2, 0},
                      {kActivate, "TrickObject_ActivateForObject", 0, 3},
                      {kTake, "TrickObject_Take", 0, 1},
                      {kActivateGoal, "TrickObject_ActivateGoalObject", 0, 1},
                      {kUpdate, "TrickObject_Update", 0, 0},
                      {kLineRender, "TrickObject_LineRender", 0, 5},
                      {kDrawBox, "TrickObject_DrawBox", 0, 2},
                      {kOfferAll, "TrickObject_OfferAll", 0, 0}});
}

TEST_F(TrickObjects, ConstructionPushesARecordOfTheNodesChecksum) {
  EXPECT_EQ(u32(kHead), kRecord[5]);
  EXPECT_EQ(u32(kRecord[5] + 0x10), kRecord[3]);
  EXPECT_EQ(u32(kRecord[1] + 0x10), 0u);
  EXPECT_EQ(u32(kRecord[3]), 0x51982Cu);
  EXPECT_EQ(u32(kRecord[3] + 0x04), 0x3333u);
  EXPECT_EQ(u16(kRecord[3] + 0x08), 3u);
  EXPECT_EQ(call(kIsGoal, 2), 1u);
  // Only the low 16 bits name the node: 0x10002 is node 2 and counts as a goal. Node 99 lies past
  // the table and gives 0 without being read.
  for (std::uint32_t n : {0u, 1u, 3u, 99u, 0x10002u}) EXPECT_EQ(call(kIsGoal, n), n == 0x10002u ? 1u : 0u) << n;
  // With a node count of 2 the goal node's word lies past the table: no goal.
  const std::uint32_t count = u32(0x56E214);
  put_u32(0x56E214, 2);
  EXPECT_EQ(call(kIsGoal, 2), 0u);
  put_u32(0x56E214, count);

  struct Case {
    std::uint32_t node, kind;
    std::vector<std::uint32_t> assertions;
  };
  // A node of the wrong type, an index past the table and an unknown kind are each reported, but
  // the record is still put at the head of the list.
  for (const Case& c : {Case{3, 2, {}}, Case{3, 3, {0x5415A4}}, Case{0, 0, {0x541588, 0x541574}},
                        Case{40, 0, {0x5415C0, 0x541574}}}) {
    forget_calls();
    method(kConstruct, 0x332000, c.node, c.kind);
    EXPECT_EQ(assertions(), c.assertions) << c.node << " " << c.kind;
    EXPECT_EQ(u32(kHead), 0x332000u);
  }
}

TEST_F(TrickObjects, DestructionUnlinksTheRecordWhereverItStands) {
  // Node 3's record stands in the middle, so its predecessor must be joined to its successor. The
  // head and the tail follow below, each with its own link to mend.
  method(kDestruct, kRecord[3]);
  EXPECT_EQ(u32(kRecord[5] + 0x10), kRecord[2]);
  EXPECT_EQ(u32(kRecord[3]), 0x5184B4u);
  method(kDestruct, kRecord[5]);
  EXPECT_EQ(u32(kHead), kRecord[2]);
  method(kDestruct, 0x332000);  // not on the list
  EXPECT_EQ(u32(kHead), kRecord[2]);
  EXPECT_EQ(u32(kRecord[2] + 0x10), kRecord[1]);
  EXPECT_EQ(u32(kRecord[1] + 0x10), 0u);
  // Flag 0 takes the record off the list without freeing it, hence the check that mem_delete was
  // not called.
  EXPECT_EQ(method(kScalarDelete, kRecord[1], 0), kRecord[1]);
  EXPECT_EQ(u32(kRecord[2] + 0x10), 0u);
  EXPECT_TRUE(args_of("mem_delete").empty());
}

TEST_F(TrickObjects, BothCleanUpWalksDeleteEveryRecordThroughItsClass) {
  for (const std::uint32_t routine : {kDeleteAll, kDeleteAllPreserve}) {
    call(routine);
    EXPECT_EQ(u32(kHead), 0u);
    // The walk goes from head to tail and passes 1, so each record is unlinked by its own
    // destructor and then freed.
    EXPECT_EQ(args_of(runtime::pcplatform::vcall_service_name(kScalarDelete)),
              (Calls{{kRecord[5], 1}, {kRecord[3], 1}, {kRecord[2], 1}, {kRecord[1], 1}}));
    EXPECT_EQ(args_of("mem_delete").size(), 4u) << "each record freed";
    // The first walk left the list empty, so the records are built again for the other routine.
    for (std::uint32_t n : {1u, 2u, 3u, 5u}) method(kConstruct, kRecord[n], n, 0);
    forget_calls();
  }
}

TEST_F(TrickObjects, WithoutAHostTheScriptedResultIsTheNextHead) {
  replay();
  // The walk takes the delete call's result as the next head here. The first result leads from
  // record 5 straight to record 2, skipping 3, and the second result of 0 ends the walk.
  a.services.scripted[engine_call(kScalarDelete)] = {static_cast<std::int32_t>(kRecord[2]), 0};
  call(kDeleteAll);
  EXPECT_EQ(u32(kHead), 0u);
  EXPECT_EQ(args_of(engine_call(kScalarDelete)), (Calls{{kRecord[5], 1}, {kRecord[2], 1}}));
}

TEST_F(TrickObjects, CareerModeActivatesGoalObjectsOnceAndTrickObjectsOnlyWithAllObjects) {
  put_u32(kGameMode, 1);
  // Item 3 belongs to a trick object, which career mode leaves alone until all objects are open.
  activate(kItem[3], kOne, 800);
  EXPECT_EQ(activated(3), 0u) << "a trick object in career mode";
  EXPECT_TRUE(call_names().size() == 1u) << "only the checksum";

  // A goal object accepts a grind's -1 just like a landed trick. Its activated byte is cleared for
  // each round, since a goal counts only once.
  for (const std::int32_t v : {500, -1}) {
    forget_calls();
    a.put<std::uint8_t>(kRecord[2] + 0x0A, 0);
    activate(kItem[2], kOne, v);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{20})) << v;
    EXPECT_EQ(activated(2), 1u);
    EXPECT_EQ(owner(2), 0u) << "a goal object keeps no owner";
    EXPECT_EQ(value(2), 0u);
    EXPECT_EQ(u8(kItem[2] + 0x05) & 4, 4u);
    // Activation gives the item its base colour, and bit 4 in its flags is set along with it.
    EXPECT_EQ(u32(kItem[2] + 0x24), 0x202020u);
    EXPECT_EQ(u32(kRecord[2] + 0x14), kItem[2]);
    EXPECT_EQ(args_of(engine_call(kRecordTrick)), (Calls{{1, 2}})) << "record 2 stands third";
    EXPECT_EQ(u32(kLastValue), static_cast<std::uint32_t>(v));
  }
  forget_calls();
  activate(kItem[2], kOne, 500);
  EXPECT_TRUE(sounds().empty()) << "a second activation";
  // Opening all objects lifts the once-only rule, so the goal that was silent a moment ago sounds
  // again, this time for player two.
  put_u32(kAllObjects, 1);
  activate(kItem[2], kTwo, 500);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{20})) << "with all objects open";
  forget_calls();
  activate(kItem[3], kOne, -1);
  EXPECT_EQ(call_names().size(), 1u) << "a grind activates only goal objects";
  activate(kItem[3], kOne, 800);
  EXPECT_EQ(activated(3), 1u) << "a trick object in career mode with all objects open";
  EXPECT_EQ(owner(3), 1u);
  EXPECT_EQ(value(3), 800u);
}

TEST_F(TrickObjects, TheClaimingModeStealsOnAnEqualValueWithOneSoundOfEachPerLanding) {
  put_u32(kGameMode, 8);
  // Each flag allows one sound of its kind and is used up by it. Setting both stands for the start
  // of a new landing.
  put_u32(kClaimFlag, 1);
  put_u32(kStealFlag, 1);
  put_u32(kOne + 0x2CDC, 10);
  activate(kItem[3], kOne, 500);
  activate(kItem[1], kOne, 700);
  // Two objects are claimed in one landing, but the first claim uses up the flag and the second
  // stays silent.
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{24})) << "one claim sound for the landing";
  EXPECT_EQ(owner(3), 1u);
  EXPECT_EQ(value(3), 500u);
  EXPECT_EQ(args_of(engine_call(kOnPoint)).front(), (std::vector<std::uint32_t>{kItem[3], kOne, 500, kRecord[3]}));
  EXPECT_EQ(args_of(engine_call(kRecordTrick)), (Calls{{1, 1}, {1, 0}})) << "list positions from the head";
  EXPECT_EQ(activated(1), 0u) << "the record nearer the head of the checksum";
  // Nodes 1 and 5 share a checksum. Record 5 was pushed later and is found first, so it takes the
  // claim and record 1 stays untouched.
  EXPECT_EQ(owner(5), 1u);

  forget_calls();
  activate(kItem[3], kOne, 900);
  EXPECT_EQ(value(3), 500u) << "an owner does not raise his own";

  forget_calls();
  // The flags are set again because player two's claims belong to a new landing. Otherwise neither
  // sound could be heard.
  put_u32(kClaimFlag, 1);
  put_u32(kStealFlag, 1);
  // A steal needs at least the owner's value: 499 against 500 fails, and the equal 500 on the next
  // line succeeds.
  activate(kItem[3], kTwo, 499);
  EXPECT_EQ(owner(3), 1u) << "a lower value does not steal";
  activate(kItem[3], kTwo, 500);
  activate(kItem[1], kTwo, 800);
  EXPECT_EQ(owner(3), 2u);
  EXPECT_EQ(owner(5), 2u);
  // The steals are booked on both sides: the loser's count at 0x2CDC falls from 10 to 8 and the
  // thief's at 0x2CE0 rises to 2.
  EXPECT_EQ(u32(kOne + 0x2CDC), 8u) << "two steals from player one";
  EXPECT_EQ(u32(kTwo + 0x2CE0), 2u);
  EXPECT_EQ(args_of(engine_call(kShowSteals)), (Calls{{kTwo + 0x168}, {kTwo + 0x168}}));
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{24, 382})) << "each sound once for the landing";
}

TEST_F(TrickObjects, ARemotePlayersClaimIsSilentAndCountsNoSteal) {
  put_u32(kGameMode, 8);
  activate(kItem[3], kOne, 500);
  forget_calls();
  put_u32(kClaimFlag, 1);
  put_u32(kStealFlag, 1);
  // For a remote player the record still changes hands, so ownership stays right, but the sound,
  // the steal count and the display are left out.
  a.host.answers[engine_call(kIsRemote)] = 1;
  activate(kItem[3], kTwo, 600);
  EXPECT_EQ(owner(3), 2u);
  EXPECT_EQ(value(3), 600u);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(u32(kTwo + 0x2CE0), 0u);
  EXPECT_EQ(calls_of(kShowSteals), 0u);
}

TEST_F(TrickObjects, AnItemOfNoRecordIsIgnored) {
  put_u32(kGameMode, 8);
  activate(kItem[0], kOne, 500);
  // Item 0's checksum matches no record, so the claim ends right after the lookup, before scoring
  // or recording.
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(kModelChecksum)}));
}

TEST_F(TrickObjects, AClaimPulsesTheNodesLinksAndLinkedTrickObjectsTakeItSilently) {
  put_u32(kGameMode, 8);
  // Node 5 shares node 1's checksum and stands nearer the head; drop it.
  method(kDestruct, kRecord[5]);
  forget_calls();
  activate(kItem[1], kTwo, 700);
  // Of the links 3 and 4 only the plain node gets a pulse. Node 3 is a trick object and is claimed
  // directly, with the same player and value.
  EXPECT_EQ(args_of(engine_call(kSendPulse)), (Calls{{4}}));
  EXPECT_EQ(pulse_flags_, (std::vector<std::uint32_t>{1})) << "the pulse flag during the pulse";
  EXPECT_EQ(u32(kPulsing), 0u);
  EXPECT_EQ(activated(3), 1u) << "the linked trick object";
  EXPECT_EQ(owner(3), 2u);
  EXPECT_EQ(value(3), 700u);
  EXPECT_EQ(u32(kRecord[3] + 0x14), kItem[3]);
  EXPECT_EQ(u32(kItem[3] + 0x24), 0x202020u);
  EXPECT_EQ(calls_of(kRecordTrick), 1u) << "no replay event for the linked object";

  // A pulse of a trick-object node during an activation takes the last one.
  forget_calls();
  a.put<std::uint8_t>(kRecord[3] + 0x0A, 0);
  // While this flag is set, a take claims at once with the last player and value. Without it, the
  // take would register the object for the triggering skater.
  put_u32(kPulsing, 1);
  put_u32(kLastPlayer, 1);
  put_u32(kLastValue, 1234);
  put_u32(kTriggerSkater, kOne);
  call(kTake, 3);
  EXPECT_EQ(owner(3), 1u);
  EXPECT_EQ(value(3), 1234u);
  EXPECT_EQ(calls_of(kRegisterObject), 0u);

  // An item that is not there is reported and nothing is written.
  item_checksum_.clear();
  // No item has this checksum, so the search for the record's item has to fail.
  put_u32(kRecord[3] + 0x04, 0x4444);
  a.put<std::uint8_t>(kRecord[3] + 0x0A, 0);
  call(kActivateGoal, 3);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5415F8}));
  EXPECT_EQ(activated(3), 0u);
}

TEST_F(TrickObjects, ATriggerTakeRegistersTheObjectForTheTriggeringSkater) {
  struct Case {
    std::uint32_t mode, skater, node;
    bool registered;
  };
  // Registration needs a suitable mode, a triggering skater and a trick node. Each later case
  // removes one of these: no skater, career mode, and the plain nodes 0 and 4.
  for (const Case& c : {Case{8, kTwo, 3, true}, Case{8, 0, 3, false}, Case{1, kTwo, 3, false},
                        Case{8, kTwo, 0, false}, Case{8, kTwo, 4, false}}) {
    forget_calls();
    put_u32(kGameMode, c.mode);
    put_u32(kTriggerSkater, c.skater);
    call(kTake, c.node);
    EXPECT_EQ(args_of(engine_call(kRegisterObject)), (c.registered ? Calls{{kTwo, kItem[3]}} : Calls{}))
        << c.mode << " " << c.node;
  }
}

TEST_F(TrickObjects, TheColourPulseFollowsTheModeAndTheFrameClock) {
  struct Case {
    std::uint32_t mode, all, owner, value, clock, colour_before, colour_after;
  };
  // Item 3 at x 5 units; its mask is picked by bits 2..4 of 0x3500C0 (0).
  put_u32(0x541548, 0x0000FF);
  put_u32(kItem[3] + 0x08, 5 << 12);
  // The pulse rises and falls as a triangle. In the claiming mode q is four times the clock and
  // its period is 2w + 2, so w = 16 gives 34, and 64 is added to the result: 6 + 64 = 0x46 and 40
  // + 64 = 0x68. Player one's share goes into the third byte and player two's into the lowest. The
  // top byte is kept throughout.
  for (const Case& c : {
           // All objects: a = ((5 + 10) * 4) % 200 = 60; the mask keeps red, grey 60 elsewhere.
           Case{1, 1, 0, 0, 10, 0x11223344, 0x113C3C44},
           // a = ((5 + 40) * 4) % 200 = 180 -> 200 - 180 = 20.
           Case{1, 1, 0, 0, 40, 0x11223344, 0x11141444},
           // Claiming mode, owner 1: w = 500 * 32 / 1000 = 16, q = 28 % 34 = 28 -> 34 - 28 = 6.
           Case{8, 0, 1, 500, 7, 0x11223344, 0x11463344},
           // Owner 2, value 2001 or more: w = 64, q = 40 % 130 = 40.
           Case{8, 0, 2, 3000, 10, 0x11223344, 0x11223368},
           // Other modes: b = (100 >> 1) & 63 = 50 -> 14, + 32.
           Case{2, 0, 1, 500, 100, 0x11223344, 0x1122332E},
       }) {
    put_u32(kGameMode, c.mode);
    put_u32(kAllObjects, c.all);
    put_u32(kFrameClock, c.clock);
    // The record's fields are written directly, so the colour depends on the case alone and not on
    // an earlier claim.
    a.put<std::uint8_t>(kRecord[3] + 0x0A, 1);
    a.put<std::uint8_t>(kRecord[3] + 0x0B, static_cast<std::uint8_t>(c.owner));
    a.put<std::uint16_t>(kRecord[3] + 0x0C, static_cast<std::uint16_t>(c.value));
    put_u32(kRecord[3] + 0x14, kItem[3]);
    put_u32(kItem[3] + 0x24, c.colour_before);
    call(kUpdate);
    EXPECT_EQ(u32(kItem[3] + 0x24), c.colour_after) << std::hex << c.mode << " " << c.clock;
  }
  // A record not activated, or without an item, is left alone.
  put_u32(kAllObjects, 0);
  a.put<std::uint8_t>(kRecord[3] + 0x0A, 0);
  put_u32(kItem[3] + 0x24, 0x11223344);
  call(kUpdate);
  EXPECT_EQ(u32(kItem[3] + 0x24), 0x11223344u);
}

TEST_F(TrickObjects, TheOfferAtGameStartClaimsEveryItemWhileAllObjectsAreOpen) {
  put_u32(kGameMode, 8);
  put_u32(kAllObjects, 1);
  call(kOfferAll);
  EXPECT_EQ(u32(kAllObjects), 0u) << "the claiming mode shuts all objects";
  EXPECT_TRUE(args_of(engine_call(kModelChecksum)).empty());

  put_u32(kGameMode, 2);
  put_u32(kAllObjects, 1);
  // The offered value is 1000 plus a draw below 1000, hence 1234 for this answer, and the objects
  // go to player one.
  a.host.answers["rnd"] = 234;
  call(kOfferAll);
  // Each item on the list is asked for its checksum, including item 0, which has no record and is
  // passed over.
  EXPECT_EQ(args_of(engine_call(kModelChecksum)), (Calls{{kItem[0]}, {kItem[1]}, {kItem[2]}, {kItem[3]}}));
  EXPECT_EQ(args_of("rnd"), (Calls{{1000}, {1000}, {1000}, {1000}}));
  EXPECT_EQ(value(3), 1234u);
  EXPECT_EQ(owner(3), 1u);
  EXPECT_TRUE(sounds().empty()) << "no sounds while all objects are open";

  forget_calls();
  put_u32(kAllObjects, 0);
  call(kOfferAll);
  EXPECT_TRUE(args_of(engine_call(kModelChecksum)).empty()) << "nothing while they are shut";
}

// The map: scale 15872 (u = x, v = -31 z / 50), no offsets, a 1024 x 480 output.
class TrickMap : public TrickObjects {
 protected:
  // Guest blocks for the primitive buffer, the display record and the ordering entry that new
  // lines are linked into.
  static constexpr std::uint32_t kPrimitives = 0x3C0000, kDisplay = 0x3C1000, kEntry = 0x3C2000;
  TrickMap() {
    put_u32(0x541570, 15872);
    // This word is the next free place in the primitive buffer and moves with each line, while the
    // word at 0x568628 marks the end of the buffer.
    put_u32(0x560FD0, kPrimitives);
    put_u32(0x568628, kPrimitives + 0x1000);
    put_u32(0x560FD4, kDisplay);
    put_u32(kDisplay + 0x84, kEntry);
    // A recognisable old value, so that a test can see it move into the first line's link word.
    put_u32(kEntry, 0xABCD);
    // The map is 512 x 240, so this output doubles both coordinates.
    put_u32(0x29DA394, 1024);
    put_u32(0x29DA398, 480);
  }
  void line(std::int32_t x1, std::int32_t z1, std::int32_t x2, std::int32_t z2) {
    call(kLineRender, static_cast<std::uint32_t>(x1), static_cast<std::uint32_t>(z1), static_cast<std::uint32_t>(x2),
         static_cast<std::uint32_t>(z2), 0x123456);
  }
  // A line's two ends are stored as four 16-bit output coordinates from offset 8: x and y of the
  // first end, then of the second.
  std::array<std::uint32_t, 4> ends(std::uint32_t primitive) const {
    return {u16(primitive + 8), u16(primitive + 10), u16(primitive + 12), u16(primitive + 14)};
  }
};

TEST_F(TrickMap, LinesAreClippedToTheMapAndQueuedAtTheOrderingEntry) {
  struct Case {
    const char* what;
    std::array<std::int32_t, 4> line;
    bool drawn;
    std::array<std::uint32_t, 4> ends;  // output coordinates: u x 2, v x 2
  };
  // Clipping ends at 511 and 239, the last points on the map, so the output reaches 1022 and 478.
  // In the sloped case v runs from 217 to 279 and is cut at 239: 100 x 22 / 62 gives u 35, drawn
  // at 70. A line that shrinks to a single point is not queued.
  for (const Case& c : {
           Case{"inside", {10, -100, 100, -200}, true, {20, 124, 200, 248}},
           Case{"wholly left of the map", {-10, -100, -5, -200}, false, {}},
           Case{"wholly right of it", {520, -100, 600, -200}, false, {}},
           Case{"across u 512", {500, -100, 524, -100}, true, {1000, 124, 1022, 124}},
           Case{"across u 0", {-20, -100, 20, -100}, true, {0, 124, 40, 124}},
           Case{"across v 0", {10, 50, 10, -100}, true, {20, 0, 20, 124}},
           Case{"across v 240, sloped", {0, -350, 100, -450}, true, {0, 434, 70, 478}},
           Case{"both ends one point", {30, -50, 30, -50}, false, {}},
       }) {
    const std::uint32_t before = u32(0x560FD0);
    line(c.line[0], c.line[1], c.line[2], c.line[3]);
    if (!c.drawn) {
      EXPECT_EQ(u32(0x560FD0), before) << c.what;
      continue;
    }
    EXPECT_EQ(u32(0x560FD0), before + 20) << c.what;
    // The entry points to the newest line, which keeps the entry's old word as its link. Lines
    // drawn later therefore come first in the chain.
    EXPECT_EQ(u32(kEntry), before) << c.what;
    EXPECT_EQ(u32(before + 4), 0x40123456u);
    // This word is -1.0 read as a float.
    EXPECT_EQ(u32(before + 16), 0xBF800000u);
    EXPECT_EQ(ends(before), c.ends) << c.what;
  }
  EXPECT_EQ(u32(kPrimitives), 0xABCDu) << "the first line links to the entry's old word";

  // A line takes 20 bytes and only 19 are left, so the buffer pointer must not move.
  put_u32(0x568628, u32(0x560FD0) + 19);
  const std::uint32_t before = u32(0x560FD0);
  line(10, -100, 100, -200);
  EXPECT_EQ(u32(0x560FD0), before) << "a full primitive buffer draws nothing";
}

TEST_F(TrickMap, ABoxIsFourLinesAroundTheItem) {
  const std::uint32_t boxes = 0x3C3000, box = 0x3C3100;
  // The byte at 0x1F selects the second 68-byte record, whose first word is the list of boxes.
  a.put<std::uint8_t>(kItem[1] + 0x1F, 1);
  put_u32(0x56D43C + 68, boxes);
  put_u32(boxes + 4 * 1, box);  // the item's box index is 1
  // The maximum comes before the minimum on each axis, in units relative to the item. The map uses
  // only x and z, so the y pair can stay zero.
  const std::int16_t bounds[6] = {20, 10, 0, 0, -50, -100};
  for (std::uint32_t i = 0; i < 6; ++i) a.put<std::int16_t>(box + 12 + 2 * i, bounds[i]);
  put_u32(kItem[1] + 0x08, 100 << 12);
  put_u32(kItem[1] + 0x10, 0);
  call(kDrawBox, kItem[1], 0x11);
  // x 110..120, z -100..-50: v 31..62, doubled on the 480-high output.
  // Each line's ends come out in the clip's order, the smaller u first.
  EXPECT_EQ(ends(kPrimitives), (std::array<std::uint32_t, 4>{220, 62, 240, 62}));
  // The four lines are queued one after another, 20 bytes apart, and each shares its corners with
  // its neighbours.
  EXPECT_EQ(ends(kPrimitives + 20), (std::array<std::uint32_t, 4>{240, 62, 240, 124}));
  EXPECT_EQ(ends(kPrimitives + 40), (std::array<std::uint32_t, 4>{220, 124, 240, 124}));
  EXPECT_EQ(ends(kPrimitives + 60), (std::array<std::uint32_t, 4>{220, 62, 220, 124}));
}

}  // namespace
}  // namespace plankrun::testing
