// The park's rails and trigger node graph by retail address: the pieces'
// rails moved into park space and merged, and the trigger image built from
// starts, markers, rail links, pieces, gaps and start records, with the
// trigger writer records, the class allocation and their virtual calls run
// by their own natives.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_grid.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Words = std::vector<std::uint32_t>;

// Addresses of the three level generator routines called by the tests; everything the node build
// calls through the writer classes is listed separately below.
constexpr std::uint32_t kInitialize = 0x4397D0, kCreateRails = 0x43E7C0, kBuildNodes = 0x43E980;
constexpr std::uint32_t kClassNew = 0x466B70, kNodeConstruct = 0x4C8870, kLinkConstruct = 0x4C8A20,
                        kLinkSetEnds = 0x4C8A80, kCConstruct = 0x4C8C30, kEConstruct = 0x4C8CD0,
                        kFConstruct = 0x4C8DA0, kEndConstruct = 0x4C8BD0, kSize = 0x4C8810;
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr std::uint32_t kSky = 0x00FF8000;
// The value left in the first word of a writer record once it has been deleted. The image test
// looks for it in each record of the chain.
constexpr std::uint32_t kDestructed = 0x5184B4;
// Piece ids used by the tests. The first two are stored as the theme's top start pieces, and the
// expected start heights on them differ from those on the plain piece.
constexpr std::uint32_t kTallA = 4, kTallB = 5, kPlain = 6;

// The writer classes' virtual tables: scalar delete, size, write.
constexpr std::pair<std::uint32_t, std::array<std::uint32_t, 3>> kVtables[] = {
    {0x5198A0, {0x4C88C0, kSize, 0x4C88F0}}, {0x5198AC, {0x4C8A50, kSize, 0x4C8AB0}},
    {0x5198B8, {0x4C8BF0, kSize, 0x4C8C20}}, {0x5198C4, {0x4C8C60, kSize, 0x4C8C90}},
    {0x5198D0, {0x4C8D00, kSize, 0x4C8D30}}, {0x5198DC, {0x4C8DD0, kSize, 0x4C8E00}}};

// Node types of the written forms.
constexpr int kRestart = 8, kRail = 10, kTrick = 12, kCommand = 6, kEnd = 255;

// Fixture with a 16 x 16 park and an initialised record. The node build reaches its writer records
// through calls by address and through virtual tables; route() answers both kinds with the real
// natives, so the tests can check the recorded constructor arguments as well as the bytes of the
// finished image.
class ParkNodes : public ParkGrid {
 protected:
  // The grid and the global words are set before the record is initialised. The call hook comes
  // after that, and the final forget_calls leaves each test with an empty call log.
  ParkNodes() {
    grid(0, 16, 16);
    put_u32(L::kCellSize, 340);
    put_u32(L::kHeightStep, 170);
    put_u32(L::kTheme, 1);
    put_u32(L::kSkyTable + 16 + 8, kSky);
    put_u32(L::kTopStartPieceA, kTallA);
    put_u32(L::kTopStartPieceB, kTallB);
    record = block(L::kRecordBytes, 0);
    call(kInitialize, record, 1);
    // Fills the writer classes' virtual tables in test memory, so a virtual call lands on an
    // address that route() knows. All six tables share the size routine, which the set simply
    // holds once.
    for (const auto& [table, slots] : kVtables) {
      for (std::uint32_t s = 0; s < 3; ++s) {
        put_u32(table + 4 * s, slots[s]);
        routed.insert(slots[s]);
      }
    }
    // These routines are called directly by address and appear in no table, so they have to be
    // added by hand.
    routed.insert({kClassNew, kNodeConstruct, kLinkConstruct, kLinkSetEnds, kCConstruct, kEConstruct, kFConstruct,
                   kEndConstruct});
    also = [this](const SeenCall& seen) { route(seen); };
    forget_calls();
  }

  // Calls by address or virtual calls of the routed routines run their natives.
  void route(const SeenCall& seen) {
    // Call names have the form kind_address, with the address in hexadecimal. The kind is checked
    // before the rest is parsed, because a name such as printf_log has no number after its
    // underscore.
    const std::size_t cut = seen.name.find('_');
    const std::string kind = seen.name.substr(0, cut);
    if (kind != "engine" && kind != "vcall") return;
    const auto address = static_cast<std::uint32_t>(std::stoul(seen.name.substr(cut + 1), nullptr, 16));
    if (routed.count(address) == 0) return;
    // The native's result becomes the host's answer under this call's name, so a constructor or
    // the class allocation hands back a real value. An address taken out of the routed set keeps
    // the host's own answer.
    a.host.answers[seen.name] = run(address, seen.args);
  }
  // The thunk needs its argument count at compile time, so the index sequence spreads the word
  // vector into that many separate arguments.
  template <std::size_t... I>
  static std::uint32_t run_words(const kitdll::Native& row, const Words& w, std::index_sequence<I...>) {
    return row.thunk.as<sizeof...(I)>()(w[I]...);
  }
  // Runs the native registered for an address with the words of a recorded call. An unknown
  // address or an unsupported word count fails the test and gives 0.
  std::uint32_t run(std::uint32_t address, Words w) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    // For convention 2 the first word is the object, and the native expects an unused register
    // word straight after it. The vector must therefore hold at least the object here.
    if (row->convention == 2) w.insert(w.begin() + 1, 0u);  // the unused register slot
    // Fits the words to the native's signature, cutting extra ones and filling absent ones with 0.
    // The restart constructor, for example, takes the record, the unused slot and seven stack
    // words, which makes nine.
    w.resize(row->stack_words + (row->convention == 2 ? 2u : 0u), 0u);
    switch (w.size()) {
      case 1: return run_words(*row, w, std::make_index_sequence<1>{});
      case 2: return run_words(*row, w, std::make_index_sequence<2>{});
      case 3: return run_words(*row, w, std::make_index_sequence<3>{});
      case 4: return run_words(*row, w, std::make_index_sequence<4>{});
      case 5: return run_words(*row, w, std::make_index_sequence<5>{});
      case 9: return run_words(*row, w, std::make_index_sequence<9>{});
      default: ADD_FAILURE() << w.size() << " words for 0x" << std::hex << address; return 0;
    }
  }

  std::uint32_t model(std::uint32_t id) const { return record + L::kInputModels + G::kInModelBytes * id; }
  // A piece object of the input model at (column, layer, row), in the piece list and the piece map.
  std::uint32_t piece(int column, int layer, int row, std::uint32_t id, int reach = 0) {
    const std::uint32_t o = block(G::kPieceObjectBytes, 0);
    a.put<std::uint8_t>(o + G::kObjColumn, static_cast<std::uint8_t>(column));
    a.put<std::uint8_t>(o + G::kObjLayer, static_cast<std::uint8_t>(layer));
    a.put<std::uint8_t>(o + G::kObjRow, static_cast<std::uint8_t>(row));
    // Reach is stored signed, since one of the start height cases uses -1.
    a.put<std::int8_t>(o + G::kObjReach, static_cast<std::int8_t>(reach));
    put_u32(o + G::kObjInModel, model(id));
    a.put<std::uint8_t>(model(id) + G::kInPiece, static_cast<std::uint8_t>(id));
    // Here link is the address of a pointer word, not of a piece, so an empty list needs no
    // special case. Appending keeps the list in creation order, which matters because rail owners
    // and piece commands are numbered by place in this list.
    std::uint32_t link = record + L::kPieceList;
    while (u32(link) != 0) link = u32(link) + G::kObjNext;
    put_u32(link, o);
    put_u32(map_cell(column, row) + 4 * static_cast<std::uint32_t>(layer), o);
    return o;
  }
  // Finds the row through the table of row pointers, then steps 20 bytes per column: five layers
  // of one word each. Column and row are not checked against the grid.
  std::uint32_t map_cell(int column, int row) const {
    return u32(u32(record + L::kPieceMap) + 4 * static_cast<std::uint32_t>(row)) + 20 * static_cast<std::uint32_t>(column);
  }
  // Fills one 20-byte marker slot and sets its used byte. The slot stores the row before the
  // layer, while the arguments follow the order column, layer, row that the node constructor also
  // uses.
  void marker(std::uint32_t k, std::uint32_t column, std::uint32_t layer, std::uint32_t row, std::uint32_t direction) {
    const std::uint32_t s = record + L::kMarkerSlots + 20 * k;
    a.put<std::uint8_t>(s, 1);
    put_u32(s + 4, column);
    put_u32(s + 8, row);
    put_u32(s + 12, layer);
    put_u32(s + 16, direction);
  }
  // A rail point of the polygon given its owner tag.
  void owners(std::uint32_t poly, const Words& tags) {
    // Tags are written from the head point onwards, one per point, so there must not be more tags
    // than points.
    std::uint32_t p = u32(poly + G::kPolyHead);
    for (std::uint32_t tag : tags) {
      put_u32(p + G::kPointOwner, tag);
      p = u32(p + G::kPointNext);
    }
  }
  // The constructor calls of a writer class, without the record word.
  std::vector<Words> constructed(std::uint32_t constructor) const {
    std::vector<Words> out;
    for (Words w : engine_calls(constructor)) out.emplace_back(w.begin() + 1, w.end());
    return out;
  }
  std::uint32_t image() const { return u32(L::kTrgBlock); }
  // The table behind the 12-byte header holds absolute addresses of the nodes, not offsets.
  std::uint32_t node(std::uint32_t n) const { return u32(image() + 12 + 4 * n); }
  std::vector<int> node_types() const {
    std::vector<int> out;
    for (std::uint32_t n = 0; n < a.get<std::uint16_t>(image() + 8); ++n) out.push_back(a.i16(node(n)));
    return out;
  }
  void build() { call_member(kBuildNodes, record); }

  std::uint32_t record = 0;
  std::set<std::uint32_t> routed;
};

TEST(ParkNodeNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43E7C0, "LevelGen_CreateRails", 2, 0}, {0x43E980, "LevelGen_BuildNodes", 2, 0}});
}

// The grid's centre is cell (8, 8), and the second start lies two columns to its right, where
// nothing stands. An empty cell gives height 5. The other expected heights fit layer plus reach
// plus 2 on the plain piece (2 + 3 + 2 = 7) and plus 1 on the two top start pieces (1 + 2 + 1 = 4
// and 0 - 1 + 1 = 0).
TEST_F(ParkNodes, AParkWithoutMarkersStartsTwiceAtItsCentreOnTopOfWhatStandsThere) {
  struct Case {
    int layer;
    std::uint32_t id;
    int reach;
    std::uint32_t height;
  };
  for (const Case& c : {Case{-1, 0, 0, 5}, Case{2, kPlain, 3, 7}, Case{1, kTallA, 2, 4}, Case{0, kTallB, -1, 0}}) {
    // The cases share one record, so the centre cell's five layers and the piece list are emptied
    // before each of them.
    for (std::uint32_t layer = 0; layer < 5; ++layer) put_u32(map_cell(8, 8) + 4 * layer, 0);
    put_u32(record + L::kPieceList, 0);
    if (c.layer >= 0) {
      piece(8, 0, 8, kPlain);  // below the top piece
      piece(8, c.layer, 8, c.id, c.reach);
    }
    forget_calls();
    build();
    EXPECT_EQ(constructed(kNodeConstruct),
              (std::vector<Words>{{8, c.height, 8, 1, 0, kMinusOne, kSky}, {10, 5, 8, 1, 1, kMinusOne, kSky}}))
        << c.layer;
  }
  EXPECT_EQ(u32(L::kSkyColour), kSky);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkNodes, ADefaultStartOutsideANarrowGridCountsAsAnEmptyCell) {
  // Two columns: the second start, two columns right of the centre, is outside.
  // Its map cell would lie in the next row, on a piece two levels up.
  put_u32(L::kGridWidth, 2);
  put_u32(L::kGridHeight, 4);
  // The size of the grid has changed, so a new record is initialised to get maps that match it.
  record = block(L::kRecordBytes, 0);
  call(kInitialize, record, 1);
  // With two columns per row, column 3 of row 2 is cell 2 * 2 + 3 = 7, the same as column 1 of row
  // 3. A lookup without a range check would meet this piece, and the second start would not get
  // height 5.
  piece(1, 2, 3, kPlain);
  forget_calls();
  build();
  EXPECT_EQ(constructed(kNodeConstruct),
            (std::vector<Words>{{1, 5, 2, 1, 0, kMinusOne, kSky}, {3, 5, 2, 1, 1, kMinusOne, kSky}}));
}

// Slots 0 and 1 give the two starts, and an unused one normally falls back to its default cell. In
// a play build of mode 7 the first start has no fallback: with slot 0 unused, only start 1 is
// made. Later slots become restarts written after the starts, numbered by slot minus 2, so slot 4
// carries 2.
TEST_F(ParkNodes, MarkersGiveStartsAndRestartsAndModeSevenMayStartOnce) {
  struct Case {
    int play;
    std::uint32_t mode;
    std::vector<std::uint32_t> slots;
    std::vector<Words> nodes;
  };
  const std::vector<Case> cases = {
      {0, 7, {0, 4}, {{3, 1, 4, 2, 0, kMinusOne, kSky}, {10, 5, 8, 1, 1, kMinusOne, kSky}, {5, 2, 6, 3, 0, 2, kSky}}},
      {1, 7, {3}, {{10, 5, 8, 1, 1, kMinusOne, kSky}, {5, 2, 6, 3, 0, 1, kSky}}},
      {1, 7, {1, 3}, {{3, 1, 4, 2, 1, kMinusOne, kSky}, {5, 2, 6, 3, 0, 1, kSky}}},
      {1, 7, {0, 3}, {{3, 1, 4, 2, 0, kMinusOne, kSky}, {10, 5, 8, 1, 1, kMinusOne, kSky}, {5, 2, 6, 3, 0, 1, kSky}}},
      {1, 3, {3}, {{8, 5, 8, 1, 0, kMinusOne, kSky}, {10, 5, 8, 1, 1, kMinusOne, kSky}, {5, 2, 6, 3, 0, 1, kSky}}},
  };
  for (const Case& c : cases) {
    // Clearing the used byte is enough to switch a slot off; its other words may keep values from
    // the previous case.
    for (std::uint32_t k = 0; k < 8; ++k) a.put<std::uint8_t>(record + L::kMarkerSlots + 20 * k, 0);
    for (std::uint32_t k : c.slots) k < 2 ? marker(k, 3, 1, 4, 2) : marker(k, 5, 2, 6, 3);
    a.put<std::uint8_t>(record + L::kPlayBuild, static_cast<std::uint8_t>(c.play));
    put_u32(L::kGameMode, c.mode);
    forget_calls();
    build();
    EXPECT_EQ(constructed(kNodeConstruct), c.nodes) << c.play << " " << c.mode << " " << c.slots.size();
  }
}

TEST_F(ParkNodes, RailLinksRunAlongTheirPolygonsAndEachOwnersRunStartsAPieceCommand) {
  const std::uint32_t ring = poly({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true);
  const std::uint32_t chain = poly({{0, 0, 300}, {50, 0, 300}}, false);
  owners(ring, {0, 0, 1, 1});
  owners(chain, {2, 2});
  put_u32(ring + G::kPolyNext, chain);
  put_u32(record + L::kPolygons, ring);
  piece(1, 0, 1, kPlain);
  piece(2, 0, 1, kPlain);
  build();

  // Nodes 0, 1 start; 2..7 are the links; the rail commands follow from 8.
  const std::vector<Words> ends = engine_calls(kLinkSetEnds);
  ASSERT_EQ(ends.size(), 6u);
  std::vector<Words> pairs;
  for (const Words& w : ends) pairs.push_back({w.at(1), w.at(2)});
  // Each link names the next link of its polygon and, where a new owner's run begins, that run's
  // command node. The ring's links 2 to 5 close back to 2, with commands 8 and 9 at links 2 and 4.
  // The open chain's last link, 7, has neither end.
  EXPECT_EQ(pairs, (std::vector<Words>{{3, 8}, {4, kMinusOne}, {5, 9}, {2, kMinusOne}, {7, 10}, {kMinusOne, kMinusOne}}));
  // Three rail commands come first, then one for each of the two pieces. The argument is the owner
  // tag plus one, or the piece's place in the list plus one.
  EXPECT_EQ(constructed(kCConstruct), (std::vector<Words>{{1}, {2}, {3}, {1}, {2}}));
  EXPECT_EQ(node_types(), (std::vector<int>{kRestart, kRestart, kRail, kRail, kRail, kRail, kRail, kRail, kTrick,
                                            kTrick, kTrick, kTrick, kTrick, kEnd}));
  // The written rail nodes carry the ends as links.
  EXPECT_EQ(a.i16s(node(2) + 2, 3), (std::vector<int>{2, 3, 8}));
  // Each written rail node has a link count followed by the links. Ends of -1 are left out, so
  // link 5 has one link and link 7 has none.
  EXPECT_EQ(a.i16s(node(5) + 2, 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(a.i16(node(7) + 2), 0);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkNodes, AClosedRailWhoseLastPointLeadsNowhereIsReportedAndStillCloses) {
  const std::uint32_t ring = poly({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, true);
  owners(ring, {0, 0, 0});
  const std::uint32_t third = u32(u32(u32(ring + G::kPolyHead) + G::kPointNext) + G::kPointNext);
  // Breaks the circle at the last point while the polygon stays marked as closed. The expected
  // ends still lead from link 4 back to link 2, with one report.
  put_u32(third + G::kPointNext, 0);
  put_u32(record + L::kPolygons, ring);
  build();
  std::vector<Words> pairs;
  for (const Words& w : engine_calls(kLinkSetEnds)) pairs.push_back({w.at(1), w.at(2)});
  EXPECT_EQ(pairs, (std::vector<Words>{{3, 5}, {4, kMinusOne}, {2, kMinusOne}}));
  EXPECT_EQ(assertions(), (Words{0x52AE78}));
}

// Both members name gap 3, and each becomes a command node holding its own model number, its
// partner's and 2700 plus the gap number, here 2703. Each start record becomes a command node with
// its word at offset 12.
TEST_F(ParkNodes, GapMembersStartRecordsAndTheGapDefinitionsTheyName) {
  const std::uint32_t first = block(G::kGapMemberBytes, 0), second = block(G::kGapMemberBytes, 0);
  a.put<std::uint8_t>(first + G::kGapFirstEnd, 1);
  for (const auto& [m, other, number] : {std::tuple{first, second, 11u}, std::tuple{second, first, 12u}}) {
    put_u32(m + G::kGapOther, other);
    put_u32(m + G::kGapModelNumber, number);
    put_u32(m + G::kGapIndex, 3);
  }
  put_u32(first + G::kGapNext, second);
  put_u32(record + L::kGapList, first);
  a.put<std::uint8_t>(gap(3) + L::kParkGapState, 5);
  // A name filling its whole field, without its NUL, is read within the field.
  a.put_text(gap(3) + L::kParkGapName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ!");
  // The gap's value is an index into a table of words, so 2 selects the entry at offset 8. The
  // definition keeps only its low 16 bits: 0x12345 becomes 0x2345.
  put_u32(gap(3) + L::kParkGapValue, 2);
  put_u32(L::kGapValues + 8, 0x12345);
  const std::uint32_t s1 = block(L::kStartBytes, 0), s2 = block(L::kStartBytes, 0);
  put_u32(s1 + L::kStartNext, s2);
  put_u32(s1 + 12, 41);
  put_u32(s2 + 12, 42);
  put_u32(record + L::kStartList, s1);
  // No member names gap 4, so its definition must keep this pattern.
  const std::uint32_t untouched = L::kGapDefinitions + 44 * 4;
  put_u32(untouched, 0xCDCDCDCD);
  build();

  EXPECT_EQ(constructed(kEConstruct), (std::vector<Words>{{11, 12, 2703}, {12, 11, 2703}}));
  EXPECT_EQ(constructed(kFConstruct), (std::vector<Words>{{0, 41}, {0, 42}}));
  const std::uint32_t definition = L::kGapDefinitions + 44 * 3;
  EXPECT_EQ(a.i16(definition), 5);
  EXPECT_EQ(a.get<std::uint16_t>(definition + 6), 0x2345);
  // The 27-character name is cut to its first 26 characters and put in brackets.
  EXPECT_EQ(text_at(definition + 8), "[ABCDEFGHIJKLMNOPQRSTUVWXYZ]");
  EXPECT_EQ(u32(untouched), 0xCDCDCDCDu);
  EXPECT_EQ(node_types(), (std::vector<int>{kRestart, kRestart, kCommand, kCommand, kCommand, kCommand, kEnd}));
}

TEST_F(ParkNodes, AGapNumberPastTheTenGapsStopsTheBuild) {
  const std::uint32_t first = block(G::kGapMemberBytes, 0), second = block(G::kGapMemberBytes, 0);
  a.put<std::uint8_t>(first + G::kGapFirstEnd, 1);
  for (const auto& [m, other] : {std::pair{first, second}, std::pair{second, first}}) {
    put_u32(m + G::kGapOther, other);
    put_u32(m + G::kGapIndex, 10);
  }
  put_u32(first + G::kGapNext, second);
  put_u32(record + L::kGapList, first);
  // Definitions 0 to 9 are valid, so this is the first word after the table. It must be unchanged
  // when the build stops.
  const std::uint32_t past = L::kGapDefinitions + 44 * 10;
  put_u32(past, 0xCDCDCDCD);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.build_nodes(record); }),
            "index 10 is past the end of the park gap definitions[10] in LevelGen_BuildNodes");
  EXPECT_EQ(u32(past), 0xCDCDCDCDu);
}

TEST_F(ParkNodes, TheImageIsInstalledInChainOrderAndTheWriterRecordsAndModelsGo) {
  const std::uint32_t list = block(G::kListBytes, 0);
  put_u32(model(kPlain) + G::kInPolygons, list);
  // The count is one more than the highest id in use, so the plain piece's model falls within the
  // range whose rail lists the build releases.
  put_u32(record + L::kInputModelCount, kPlain + 1);
  piece(3, 0, 3, kPlain);
  // Non-zero values make the build's reset of these three words visible.
  for (const std::uint32_t word : {L::kTrgWordA, L::kTrgWordB, L::kSelectedRestart}) put_u32(word, 7);
  build();

  const std::uint32_t block_at = image();
  const std::uint32_t count = a.get<std::uint16_t>(block_at + 8);
  EXPECT_EQ(u32(block_at), 0x4752545Fu);
  EXPECT_EQ(u32(block_at + 4), 2u);
  EXPECT_EQ(count, 4u);  // two starts, the piece, the end
  EXPECT_EQ(u32(L::kTrgNodeCount), count);
  EXPECT_EQ(u32(L::kTrgNodeTable), block_at + 12);
  // Node data begins directly behind the table: with four nodes, at offset 12 + 16 = 28.
  EXPECT_EQ(node(0), block_at + 12 + 4 * count);
  for (std::uint32_t n = 1; n < count; ++n) EXPECT_GT(node(n), node(n - 1));
  EXPECT_EQ(node_types(), (std::vector<int>{kRestart, kRestart, kTrick, kEnd}));
  // The block holds the header, the table and every declared size.
  EXPECT_EQ(args_of("alloc").back(), (Words{12 + 4 * 4 + 38 + 38 + 12 + 2, 1, 1, 0}));
  for (const std::uint32_t word : {L::kTrgWordA, L::kTrgWordB, L::kSelectedRestart}) EXPECT_EQ(u32(word), 0u);
  // Every record was deleted, following the chain.
  std::uint32_t deleted = 0;
  // The chain is walked after deletion, which works because the next word at offset 4 is still
  // readable in the freed records. The limit of 16 ends the loop should the chain ever run in a
  // circle.
  for (std::uint32_t r = u32(record + L::kTriggerWord); r != 0 && deleted < 16; r = u32(r + 4), ++deleted) {
    EXPECT_EQ(u32(r), kDestructed);
    EXPECT_NE(std::find(freed.begin(), freed.end(), r), freed.end());
  }
  EXPECT_EQ(deleted, count);
  EXPECT_EQ(u32(model(kPlain) + G::kInPolygons), 0u);
  EXPECT_NE(std::find(freed.begin(), freed.end(), list), freed.end());
}

TEST_F(ParkNodes, AWriterRecordWithoutRoomStopsTheBuildBeforeAnyImage) {
  // The very first writer record already fails, so no constructor runs and the image pointer stays
  // 0.
  routed.erase(kClassNew);  // the class allocation answers 0
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.build_nodes(record); }),
            "the retail heap has no room for a 44-byte trigger writer record in LevelGen_BuildNodes");
  EXPECT_TRUE(engine_calls(kNodeConstruct).empty());
  EXPECT_EQ(u32(L::kTrgBlock), 0u);
}

// The first and third pieces share one model and its rail list. The third piece's rail comes out
// unturned and offset only by its own position, so moving the first piece's rail must leave the
// model's points as they were.
TEST_F(ParkNodes, EveryPiecesRailsAreMovedIntoTheParkTaggedWithTheirPieceAndMerged) {
  const std::uint32_t rails = block(G::kListBytes, 0);
  put_u32(rails + G::kListFirst, chain({{0, 0}, {50, 0}}));
  put_u32(model(kPlain) + G::kInPolygons, rails);
  put_u32(model(kTallA) + G::kInPolygons, 0);
  const std::uint32_t first = piece(1, 0, 1, kPlain);
  // A piece without rails still takes a place in the list, which is why the third piece's owner
  // tag is 2.
  piece(2, 0, 1, kTallA);  // no rails
  const std::uint32_t third = piece(4, 0, 4, kPlain);
  a.put_i16s(first + G::kObjWorldX, {1000, -170, 2000});
  a.put<std::uint8_t>(first + G::kObjRotation, 1);
  a.put_i16s(third + G::kObjWorldX, {-500, 0, 0});
  // A polygon left from an earlier run; creating the rails must free it and not merge it with the
  // new ones.
  const std::uint32_t stale = ring({{0, 0}, {10, 0}, {10, 10}});
  put_u32(record + L::kPolygons, stale);
  put_u32(G::kFrameTick, 1234);
  call_member(kCreateRails, record);

  std::vector<std::pair<std::uint32_t, std::vector<Point3>>> merged;
  for (std::uint32_t p = u32(record + L::kPolygons); p != 0 && merged.size() < 8; p = u32(p + G::kPolyNext)) {
    merged.emplace_back(u32(u32(p + G::kPolyHead) + G::kPointOwner), points(p));
  }
  // Sorting by owner makes the comparison independent of the order in which merging leaves the
  // polygons.
  std::sort(merged.begin(), merged.end());
  // Turned a quarter: (x, z) becomes (-z, x); the owner is the place in the piece list.
  EXPECT_EQ(merged, (std::vector<std::pair<std::uint32_t, std::vector<Point3>>>{
                        {0, {{1000, -170, 2000}, {1000, -170, 2050}}}, {2, {{-500, 0, 0}, {-450, 0, 0}}}}));
  EXPECT_NE(std::find(freed.begin(), freed.end(), stale), freed.end());
  EXPECT_EQ(args_of("printf_log").back(), (Words{0x52AE60}));
}

}  // namespace
}  // namespace plankrun::testing
