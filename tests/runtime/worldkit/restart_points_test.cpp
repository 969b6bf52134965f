// Restart points, command points, the autoexec streams and the fades, called
// by retail address on laid trigger files: the menu and spot name tables,
// selection by name, placing the skaters, the heading, the once-per-contact
// protocol, and the start-up streams by player count.

#include <gtest/gtest.h>

#include "tests/runtime/worldkit/trigger_runtime_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kScanRestart = 0x4C7EA0;
constexpr std::uint32_t kExecuteRestart = 0x4C4E30;
constexpr std::uint32_t kClearTrigMenu = 0x4C4B10;
constexpr std::uint32_t kResetCollision = 0x4C4B80;
constexpr std::uint32_t kResetExecuted = 0x4C4BA0;
constexpr std::uint32_t kDeleteCommandPoints = 0x4C4B30;
constexpr std::uint32_t kExecuteAutoexec = 0x4C8050;
constexpr std::uint32_t kStartFade = 0x4C8F10;
constexpr std::uint32_t kStopFade = 0x4C8F30;

// Each table holds 20 four-byte name pointers with its count directly behind: 0x56E164 + 80 =
// 0x56E1B4, and likewise 0x56E1B8 + 80 = 0x56E208. One entry too many would land on the count.
constexpr std::uint32_t kMenuNames = 0x56E164, kMenuNameCount = 0x56E1B4;
constexpr std::uint32_t kSpotNames = 0x56E1B8, kSpotNameCount = 0x56E208;
constexpr std::uint32_t kCustomPark = 0x5614C4;
constexpr std::uint32_t kSkaterA = 0x400000, kSkaterB = 0x410000;

class RestartPoints : public TriggerRuntimeArena {
 protected:
  // The second parameter is the address of the count word, not the count itself. Four bytes are
  // read per name and c_str() cuts them at the first zero, so "one" comes back whole while a
  // longer name would be shortened to four characters.
  std::vector<std::string> names(std::uint32_t table, std::uint32_t count) {
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < u32(count); ++i) out.push_back(a.bytes(u32(table + 4 * i), 4).c_str());
    return out;
  }
};

TEST_F(RestartPoints, RowsAnswerAtTheirAddresses) {
  // The last number of a row agrees with the arguments the calls here pass, such as 1 for
  // kFindRestart and 2 for kStartFade.
  expect_native_rows({{kScanRestart, "Trig_ScanRestart", 0, 0},
                      {kFindRestart, "Trig_FindRestartByName", 0, 1},
                      {kExecuteRestart, "Trig_ExecuteRestart", 0, 0},
                      {kFudgeAngles, "FudgeAngles", 0, 1},
                      {kClearTrigMenu, "Trig_ClearTrigMenu", 0, 0},
                      {kCreateLink, "TRG_CreateLinkRecord", 0, 3},
                      {kTriggerCommandPoint, "Trig_TriggerCommandPoint", 0, 1},
                      {kResetCollision, "Trig_ResetCPCollisionFlags", 0, 1},
                      {kResetExecuted, "Trig_ResetCPExecutedFlags", 0, 1},
                      {kDeleteCommandPoints, "Trig_DeleteCommandPoints", 0, 0},
                      {kFindCommandPoint, "TRG_FindCommandPointLink", 0, 1},
                      {kExecuteAutoexec, "TRG_ExecuteAutoexec", 0, 0},
                      {kStartFade, "Utils_StartFade", 0, 2},
                      {kStopFade, "Utils_StopFade", 0, 0}});
}

TEST_F(RestartPoints, TheMenuTakesNineteenRestartsAndTheSpotsTheirOwnNames) {
  std::vector<TrgNode> nodes;
  for (int i = 0; i < 25; ++i) {
    // "ho_c" and "Hox" are near misses: the first letter must be a capital H and the third an
    // underscore, while the second letter may have either case. "Ho_z" is restart 20, past the
    // menu's 19, and shows that a full menu doesn't stop the search for spots.
    const char* spot = i == 3 ? "Ho_a" : i == 4 ? "HO_b" : i == 5 ? "ho_c" : i == 6 ? "Hox" : i == 20 ? "Ho_z" : "r";
    nodes.push_back(trg_restart({i, 0, 0}, {0, 0, 0}, spot));
    // The extra node follows restart 10, so later restarts sit one node further on than their
    // number. Menu entry 18 is therefore node 19.
    if (i == 10) nodes.push_back(trg_checksum_node(2, 5));
  }
  nodes.push_back(trg_end());
  const LaidTrg laid = lay(nodes);
  call(kScanRestart);
  EXPECT_EQ(u32(kMenuNameCount), 19u);
  EXPECT_EQ(u32(kMenuNames), laid.names[0]);
  EXPECT_EQ(u32(kMenuNames + 4 * 18), laid.names[19]) << "the checksum node is passed over";
  EXPECT_EQ(names(kSpotNames, kSpotNameCount), (std::vector<std::string>{"Ho_a", "HO_b", "Ho_z"}));

  // No spots: a custom park takes the first menu name, a level none.
  lay({trg_restart({0, 0, 0}, {0, 0, 0}, "one"), trg_end()});
  call(kScanRestart);
  // The three spots of the first layout must not linger; a scan sets the count anew instead of
  // adding to it.
  EXPECT_EQ(u32(kSpotNameCount), 0u);
  a.put<std::uint8_t>(kCustomPark, 1);
  call(kScanRestart);
  EXPECT_EQ(names(kSpotNames, kSpotNameCount), (std::vector<std::string>{"one"}));
}

TEST_F(RestartPoints, ATwentyFirstSpotIsReportedAndDropped) {
  // All 21 names are equal, and the count still reaches 20, so duplicates are kept as separate
  // entries.
  std::vector<TrgNode> nodes(21, trg_restart({0, 0, 0}, {0, 0, 0}, "Ho_"));
  nodes.push_back(trg_end());
  lay(nodes);
  // This address is kSpotNameCount itself. The junk value shows that the scan resets the count
  // before using it, and the final 20 shows that the 21st pointer wasn't written over it.
  put_u32(kSpotNames + 80, 0x5A5A5A5A);  // the count word follows the table
  call(kScanRestart);
  EXPECT_EQ(u32(kSpotNameCount), 20u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547F8C}));
}

TEST_F(RestartPoints, SelectionByNameIgnoresTheCaseOfLetters) {
  const LaidTrg laid = lay({trg_checksum_node(2, 1), trg_restart({0, 0, 0}, {0, 0, 0}, "Park_Start"), trg_end()});
  a.put_text(0x300000, "pARK_sTART");
  call(kFindRestart, 0x300000u);
  // The selection is a node index, not a count of restarts: the checksum node is 0, so the first
  // restart is 1.
  EXPECT_EQ(u32(kSelected), 1u);
  // One letter short of the stored name: a matching beginning isn't enough, and the selection goes
  // to 0xFFFF, meaning none.
  a.put_text(0x300000, "Park_Star");
  call(kFindRestart, 0x300000u);
  EXPECT_EQ(u32(kSelected), 0xFFFFu);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5477F4}));
  (void)laid;
}

TEST_F(RestartPoints, TheHeadingTurnsByHalfATurnInItsLowTwelveBits) {
  struct Case {
    std::uint16_t heading, stored;
  };
  // The stored value is (heading + 0x800) & 0xFFF: 0x400 gives 0xC00, 0xF800 gives 0x10000 and so
  // 0, and 0 gives 0x800.
  for (const Case c : {Case{0x0400, 0x0C00}, Case{0xF800, 0x0000}, Case{0x0000, 0x0800}}) {
    // The 5 here and the 6 at 0x18 must both be cleared, as only the middle angle survives the
    // call.
    a.put<std::uint16_t>(kSkaterA + 0x14, 5);
    a.put<std::uint16_t>(kSkaterA + 0x16, c.heading);
    a.put<std::uint16_t>(kSkaterA + 0x18, 6);
    call(kFudgeAngles, kSkaterA);
    EXPECT_EQ(a.i16s(kSkaterA + 0x14, 3), (std::vector<int>{0, c.stored, 0})) << c.heading;
    EXPECT_EQ(a.i32s(kSkaterA + 0x310C, 3), (std::vector<int>{0, -4096, 0}));
    // This and the next check read elements 1 and 4 of the nine halfwords that start at 0x2E58.
    // They don't change with the heading, unlike the elements checked after the loop.
    EXPECT_EQ(a.i16s(kSkaterA + 0x2E5A, 1), (std::vector<int>{0}));
    EXPECT_EQ(a.i16s(kSkaterA + 0x2E60, 1), (std::vector<int>{-4096}));
  }
  // Heading 0 is stored as 0x800: the vectors (-4096, 0, 0) and (0, 0, -4096) turn by half a turn.
  a.put<std::uint16_t>(kSkaterA + 0x16, 0);
  call(kFudgeAngles, kSkaterA);
  // (The retail turn's table gives 4095 for a whole unit.)
  EXPECT_EQ(a.i32s(kSkaterA + 0x3100, 3), (std::vector<int>{4095, 0, 0}));
  EXPECT_EQ(a.i32s(kSkaterA + 0x30F4, 3), (std::vector<int>{0, 0, 4095}));
  EXPECT_EQ(a.i16s(kSkaterA + 0x2E58, 9), (std::vector<int>{4095, 0, 0, 0, -4096, 0, 0, 0, 4095}));
}

TEST_F(RestartPoints, ExecutingARestartPlacesEverySkaterAndRunsItsStream) {
  const LaidTrg laid = lay({trg_checksum_node(2, 1), trg_restart({1, 2, 3}, {0, 0x400, 0}, "Go", {147, 6}),
                            trg_restart({9, 9, 9}, {0, 0, 0}, "P2"), trg_end()});
  // The skaters form a list linked through the word at offset 32, here A and then B, so A is the
  // head skater that two-player placement moves.
  put_u32(kSkaterListHead, kSkaterA);
  put_u32(kSkaterA + 32, kSkaterB);
  put_u32(kPlayers, 1);
  put_u32(kSelected, 1);
  call(kExecuteRestart);
  for (std::uint32_t s : {kSkaterA, kSkaterB}) {
    // Node coordinates are whole units and skater positions have 4096 to the unit, so {1, 2, 3}
    // becomes {4096, 8192, 12288}.
    EXPECT_EQ(a.i32s(s + 0x08, 3), (std::vector<int>{4096, 2 * 4096, 3 * 4096}));
    EXPECT_EQ(a.i32s(s + 0xBC, 3), (std::vector<int>{4096, 2 * 4096, 3 * 4096}));
    // 0x1E000 is 30 * 4096, and y grows downwards.
    EXPECT_EQ(a.i32s(s + 0x90, 3), (std::vector<int>{4096, 2 * 4096 + 0x1E000, 3 * 4096})) << "30 units below";
    EXPECT_EQ(u16(s + 0x16), 0xC00u);
  }
  // Two skaters are placed but the stream runs once. The second argument is the node index, 1.
  EXPECT_EQ(args_of(engine_call(kInterpret)), (Calls{{laid.streams[1], 1, 1}}));
  // Command 147 stores its operand in this word, which makes it an easy sign of which stream ran.
  EXPECT_EQ(u32(kLevelWord), 6u);
  EXPECT_TRUE(assertions().empty());

  // Two players: the head skater steps 100 units forward, then goes to the
  // second player's restart when there is one.
  a.put_text(0x547834, "P2");
  put_u32(kPlayers, 2);
  call(kExecuteRestart);
  EXPECT_EQ(a.i32s(kSkaterA + 0x08, 3), (std::vector<int>{9 * 4096, 9 * 4096, 9 * 4096}));
  EXPECT_EQ(a.i32s(kSkaterB + 0x08, 3), (std::vector<int>{4096, 2 * 4096, 3 * 4096}));
  a.put_text(0x547834, "none");
  call(kExecuteRestart);
  const std::vector<int> head = a.i32s(kSkaterA + 0x08, 3), other = a.i32s(kSkaterB + 0x08, 3);
  const std::vector<int> forward = a.i32s(kSkaterA + 0x30F4, 3);
  // The forward vector has a length of about 4096, one unit, so 100 times it is a step of 100
  // units. Comparing against the other skater cancels the restart's own position.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(head[k] - other[k], 100 * forward[k]) << k;
  // With a zero vector the loop above would pass even if the head skater had never stepped
  // forward.
  EXPECT_NE(forward, (std::vector<int>{0, 0, 0}));
}

TEST_F(RestartPoints, ExecutingWithoutASelectionOnlyReports) {
  lay({trg_restart({1, 2, 3}, {0, 0, 0}, "Go"), trg_end()});
  put_u32(kSkaterListHead, kSkaterA);
  put_u32(kSelected, 0xFFFF);
  call(kExecuteRestart);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547894}));
  EXPECT_TRUE(args_of(engine_call(kInterpret)).empty());
  // Index 7 lies outside the two laid nodes and has its own report text. The earlier report is
  // still in the list because nothing clears it between the calls.
  put_u32(kSelected, 7);
  call(kExecuteRestart);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547894, 0x54786C}));
  // The restart's x is 1, so a placed skater would hold 4096 here.
  EXPECT_EQ(u32(kSkaterA + 0x08), 0u);
}

TEST_F(RestartPoints, TheTrigMenuIsEmptied) {
  // Entries are filled with i + 1 so that none starts at zero and each cleared word proves a
  // write.
  for (std::uint32_t i = 0; i < 40; ++i) put_u32(0x56DCB8 + 4 * i, i + 1);
  put_u32(0x56E21C, 40);
  call(kClearTrigMenu);
  for (std::uint32_t i = 0; i < 40; ++i) EXPECT_EQ(u32(0x56DCB8 + 4 * i), 0u);
  EXPECT_EQ(u32(0x56E21C), 0u);
}

class CommandPoints : public TriggerRuntimeArena {
 protected:
  // Plays one frame for one player in the order the protocol needs: drop the player's contact bit,
  // set it again if there is a touch, then clear the executed bit where contact is missing. With
  // the executed reset first, the previous frame's contact would still hold it. The bit must fit
  // the skater's player number: 1 for player 0, 2 for player 1.
  void touch_frame(std::uint32_t skater, std::uint32_t bit, bool touching, std::uint32_t checksum) {
    put_u32(kTriggeringSkater, skater);
    call(kResetCollision, bit);
    if (touching) call(kTriggerCommandPoint, checksum);
    call(kResetExecuted, bit);
  }
};

TEST_F(CommandPoints, AStreamRunsOncePerContactAndPlayer) {
  // Two records of one checksum: the newer runs first.
  const LaidTrg laid = lay({trg_checksum_node(6, 0x1234, {}, std::vector<std::uint16_t>{147, 1}),
                            trg_checksum_node(6, 0x1234, {}, std::vector<std::uint16_t>{147, 2}), trg_end()});
  const std::uint32_t older = make_record(0x1234, 0, laid.streams[0]);
  const std::uint32_t newer = make_record(0x1234, 1, laid.streams[1]);
  // The word at 0x2CC4 is the player number from which the trigger picks its bit.
  put_u32(kSkaterA + 0x2CC4, 0);
  put_u32(kSkaterB + 0x2CC4, 1);
  const auto runs = [&] { return args_of(engine_call(kInterpret)); };

  touch_frame(kSkaterA, 1, true, 0x1234);
  EXPECT_EQ(runs(), (Calls{{laid.streams[1], 1, 0}}));
  // The newer record has already run for this contact, so the touch passes on to the older one. By
  // the third touch both have run and nothing is left.
  touch_frame(kSkaterA, 1, true, 0x1234);
  EXPECT_EQ(runs().size(), 2u);
  EXPECT_EQ(runs().back(), (std::vector<std::uint32_t>{laid.streams[0], 0, 0})) << "then the older";
  touch_frame(kSkaterA, 1, true, 0x1234);
  EXPECT_EQ(runs().size(), 2u) << "held contact runs nothing more";
  // Player 1 has an executed bit of its own, so what player 0 has already run doesn't hold it
  // back.
  touch_frame(kSkaterB, 2, true, 0x1234);
  EXPECT_EQ(runs().size(), 3u) << "the second player runs it again";
  touch_frame(kSkaterA, 1, false, 0x1234);
  touch_frame(kSkaterA, 1, true, 0x1234);
  EXPECT_EQ(runs().size(), 4u) << "a frame without contact re-arms it";
  // Five of the six frames touch, but only four streams run; the push doesn't depend on whether a
  // stream is started.
  EXPECT_EQ(args_of(engine_call(0x4DF250)).size(), 5u) << "every touch is pushed to the network ring";
  EXPECT_EQ(call(kTriggerCommandPoint, 0x99u), 0u);
  // Bit 2 from skater B's only touch is still set, because the later frames reset bit 1 alone.
  EXPECT_EQ(u8(newer + 4), 3u) << "both players are still in contact";
  (void)older;
}

TEST_F(CommandPoints, FlagResetsLookupAndDeletion) {
  const LaidTrg laid = lay({trg_checksum_node(2, 0x22), trg_checksum_node(6, 0x66, {}, std::vector<std::uint16_t>{}), trg_end()});
  const std::uint32_t two = make_record(0x22, 0, 0x5477F0);
  // Only the low byte, 0x66, picks the bucket; the higher part of 0x166 doesn't take part.
  const std::uint32_t six = make_record(0x166, 1, laid.streams[1]);
  EXPECT_EQ(u32(0x56DD64 + 4 * 0x66), six) << "the bucket of the low byte";
  EXPECT_EQ(u32(0x56E224), 56u);
  // Byte 5 holds the executed bits and byte 4 the contact bits. Resetting bit 1 without contact
  // turns 3 into 2 and leaves the other player's bit alone.
  a.put<std::uint8_t>(six + 5, 3);
  a.put<std::uint8_t>(six + 4, 0);
  call(kResetExecuted, 1u);
  EXPECT_EQ(u8(six + 5), 2u);
  // With contact bit 2 set, the same reset for player 1 must leave the executed bit standing.
  a.put<std::uint8_t>(six + 4, 2);
  call(kResetExecuted, 2u);
  EXPECT_EQ(u8(six + 5), 2u) << "still in contact";
  // The lookup goes by node index, not checksum: node 1 leads to the record made with index 1.
  EXPECT_EQ(call(kFindCommandPoint, 1u), six);
  EXPECT_EQ(call(kFindCommandPoint, 0u), 0u) << "a type-2 node has no command point link";
  EXPECT_EQ(call(kFindCommandPoint, 0xFFFFu), 0u);
  EXPECT_EQ(call(kFindCommandPoint, 9u), 0u) << "outside the table";

  call(kDeleteCommandPoints);
  EXPECT_EQ(u32(0x56E224), 0u);
  EXPECT_EQ(u32(0x56E220), 0u);
  EXPECT_EQ(u32(0x56DD64 + 4 * 0x66), 0u);
  EXPECT_EQ(u32(0x56DD64 + 4 * 0x22), 0u);
  // The later record is freed first although its bucket, 0x66, comes after 0x22, so deletion
  // doesn't go bucket by bucket.
  EXPECT_EQ(args_of("mem_delete"), (Calls{{six}, {two}}));
}

class Autoexec : public TriggerRuntimeArena {};

TEST_F(Autoexec, TwoPlayerStreamsReplaceTheOthersWhenThereAreAny) {
  struct Case {
    std::uint32_t players;
    bool two_player_nodes;
    std::uint32_t level_word;
  };
  // The type-4 stream writes 4 and the type-15 stream 0x15, so the level word names the one that
  // ran. Only two players together with a type-15 node give 0x15; two players without such a node
  // fall back to type 4.
  const Case cases[] = {{2, true, 0x15}, {2, false, 0x4}, {1, true, 0x4}, {1, false, 0x4}};
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kLevelWord, 0);
    // Selection and the word at 0x55FF94 start with values that differ from the expected ones, so
    // the resets are visible in every case.
    put_u32(kSelected, 3);
    put_u32(0x55FF94, 9);
    // The type-4 node is laid first, yet with two players it must not run before the type-15 node:
    // a single interpreter call is expected. The choice therefore can't be made by running streams
    // as they are met.
    std::vector<TrgNode> nodes{trg_stream_node(4, {147, 4}), trg_restart({0, 0, 0}, {0, 0, 0}, "Ho_1")};
    if (c.two_player_nodes) nodes.push_back(trg_stream_node(15, {147, 0x15}));
    nodes.push_back(trg_end());
    lay(nodes);
    put_u32(kPlayers, c.players);
    call(kExecuteAutoexec);
    EXPECT_EQ(u32(kLevelWord), c.level_word) << c.players << c.two_player_nodes;
    EXPECT_EQ(u32(kSelected), 0xFFFFu);
    EXPECT_EQ(u32(0x55FF94), 0u);
    EXPECT_EQ(u32(kSpotNameCount), 1u) << "the restart tables are rebuilt";
    EXPECT_EQ(args_of(engine_call(kInterpret)).size(), 1u);
  }
  forget_calls();
  // With no stream node of either type, the call reports instead of running anything.
  lay({trg_end()});
  put_u32(kPlayers, 1);
  call(kExecuteAutoexec);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x547FE0}));
}

TEST_F(Autoexec, FadesSetAndStopTheirWords) {
  call(kStartFade, 236u, 1u);
  EXPECT_EQ(u32(0x56E314), 236u);
  EXPECT_EQ(u32(0x56E310), 236u);
  EXPECT_EQ(u32(0x56E318), 1u);
  call(kStopFade);
  // Stopping clears only this word; 0x56E314 keeps the 236 that the start wrote to both.
  EXPECT_EQ(u32(0x56E310), 0u);
  EXPECT_EQ(u32(0x56E314), 236u);
  EXPECT_EQ(args_of(engine_call(0x44BDE0)).size(), 1u);
}

}  // namespace
}  // namespace plankrun::testing
