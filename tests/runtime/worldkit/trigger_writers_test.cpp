// The writer records of a generated trigger image, called by retail address:
// what each class writes at aligned and 2-mod-4 outputs, and a whole image
// driven as park generation drives it, read back with the node routines and
// loaded as a file.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "tests/runtime/worldkit/trigger_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x4C87C0;
constexpr std::uint32_t kScalarDelete = 0x4C87E0;
constexpr std::uint32_t kDestruct = 0x4C8800;
constexpr std::uint32_t kSize = 0x4C8810;
constexpr std::uint32_t kNodeConstruct = 0x4C8870, kNodeWrite = 0x4C88F0;
constexpr std::uint32_t kLinkConstruct = 0x4C8A20, kLinkSetEnds = 0x4C8A80, kLinkWrite = 0x4C8AB0;
constexpr std::uint32_t kEndConstruct = 0x4C8BD0, kEndWrite = 0x4C8C20;
constexpr std::uint32_t kCConstruct = 0x4C8C30, kCWrite = 0x4C8C90;
constexpr std::uint32_t kEConstruct = 0x4C8CD0, kEWrite = 0x4C8D30;
constexpr std::uint32_t kFConstruct = 0x4C8DA0, kFWrite = 0x4C8E00;
constexpr std::uint32_t kGConstruct = 0x4C8E50, kGWrite = 0x4C8EB0, kNoneWrite = 0x4C8ED0;
constexpr std::uint32_t kClearEditorWords = 0x4C8EF0;

constexpr std::uint32_t kRecord = 0x740000;
constexpr std::uint32_t kRailPoints = 0x760000;
constexpr std::uint32_t kOut = 0x770000;  // aligned; kOut + 2 is 2 mod 4
// The buffer the node writer passes to the formatter as its first argument; the restart name is
// picked up from here.
constexpr std::uint32_t kNameScratch = 0x7FF0EB00;
// The key under which the formatter's results are scripted and its calls are logged.
const std::string kSprintf = "engine_005002a1";

class TriggerWriters : public TriggerArena {
 protected:
  // These settings fix the numbers in the position checks. Cell x maps to (x - 16 / 2) * 340 +
  // 170, so cell 8 gives 170 and cell 0 gives 170 - 2720 = -2550.
  TriggerWriters() {
    put_u32(0x561488, 340);  // cell size
    put_u32(0x56148C, 170);  // height unit
    put_u32(0x528398, 16);   // grid width
    put_u32(0x52839C, 16);   // grid height
    put_u32(0x5614C8, 2);    // park theme
    // The table is indexed by kind times four plus theme: kind 14 in theme 2 is byte 58. Writing a
    // 9 there makes the substitution visible, since it differs from the kind itself.
    a.put<std::uint8_t>(0x5286F0 + 4 * 14 + 2, 9);  // rail kind 14 in theme 2
  }

  // Scripted runs: the next restart names the retail formatter delivers.
  void names(const std::vector<std::string>& texts) {
    replay();
    for (const std::string& t : texts) {
      std::string padded = t;
      // Every scripted result is exactly eight bytes. Start gets three NULs, while an eight-letter
      // text fills the block and leaves no room for a terminator.
      padded.resize(8, '\0');
      std::vector<std::uint8_t> bytes(padded.begin(), padded.end());
      for (std::int32_t w : trg_words(bytes)) a.services.scripted[kSprintf].push_back(w);
    }
  }
  // Points lie 32 bytes apart, with three 16-bit coordinates at the front and the kind as a byte
  // at +16.
  std::uint32_t rail_point(int k, int x, int y, int z, int kind) {
    const std::uint32_t at = kRailPoints + 32 * static_cast<std::uint32_t>(k);
    a.put_i16s(at, {x, y, z});
    a.put<std::uint8_t>(at + 16, static_cast<std::uint8_t>(kind));
    return at;
  }
  // The constructor takes the point but not the ends, which come from a second call. Both are
  // needed before the record is written, and -1 stands for no neighbour at that end.
  std::uint32_t link(std::uint32_t record, std::uint32_t point, int first, int second) {
    call_this(kLinkConstruct, record, point);
    call_this(kLinkSetEnds, record, first, second);
    return record;
  }
};

TEST_F(TriggerWriters, RowsAnswerAtTheirAddresses) {
  // The two numbers after a name are the calling convention and the count of stack words. The node
  // constructor's 7 are the seven arguments that follow the record in the calls below.
  expect_native_rows({{kConstruct, "TrgWriter_Construct", 2, 0},
                      {0x4C8E80, "TrgWriter_ScalarDelete_004C8E80", 2, 1},
                      {0x4C8EA0, "TrgWriter_Destruct_004C8EA0", 2, 0},
                      {kNodeConstruct, "TrgNode_Construct", 2, 7},
                      {kEConstruct, "TrgCommandE_Construct", 2, 3},
                      {kGWrite, "TrgCommandG_Write", 1, 1},
                      {kNoneWrite, "TrgCommandNone_Write", 1, 1},
                      {0x4C8EE0, "Editor_ClearWordsThunk", 0, 0}});
  // One scalar delete (flags) and one destructor for each of the eight classes.
  const std::pair<std::uint32_t, int> shared[] = {
      {0x4C87E0, 1}, {0x4C88C0, 1}, {0x4C8A50, 1}, {0x4C8BF0, 1}, {0x4C8C60, 1}, {0x4C8D00, 1},
      {0x4C8DD0, 1}, {0x4C8E80, 1}, {0x4C8800, 0}, {0x4C88E0, 0}, {0x4C8A70, 0}, {0x4C8C10, 0},
      {0x4C8C80, 0}, {0x4C8D20, 0}, {0x4C8DF0, 0}, {0x4C8EA0, 0}};
  for (const auto& [address, words] : shared) {
    const kitdll::Native* row = kitdll::find_native(address);
    // Stops the test on an absent row, since the checks after it read through the pointer.
    ASSERT_NE(row, nullptr) << std::hex << address;
    EXPECT_EQ(row->convention, 2);
    EXPECT_EQ(row->stack_words, words) << std::hex << address;
  }
}

TEST_F(TriggerWriters, ConstructorsSetVtableSizeAndFields) {
  const std::uint32_t r = kRecord;
  call_this(kNodeConstruct, r, 1, 2, 3, 3, 1, 0xFFFFFFFFu, 0x00112233u);
  // The common head is four words: vtable at +0, next record at +4, declared size at +8 and slack
  // at +12. The class's own fields start at +16, here the seven arguments in order.
  EXPECT_EQ(a.i32s(r, 11), (std::vector<int>{0x5198A0, 0, 38, 0, 1, 2, 3, 3, 1, -1, 0x112233}));
  EXPECT_EQ(call_this(kSize, r), 38u);
  call_this(kEConstruct, r, 0xC0FFEEu, 77u, 0x12345u);
  EXPECT_EQ(a.i32s(r, 6), (std::vector<int>{0x5198D0, 0, 22, 0, 0xC0FFEE, 77}));
  // The last argument is kept as 16 bits, so 0x12345 is stored as 0x2345.
  EXPECT_EQ(u16(r + 24), 0x2345u);
  call_this(kFConstruct, r, 0x10005u, 0xABCDu);
  // The linked node is cut to 16 bits, 0x10005 to 5. It takes the place at +16, which moves this
  // record's checksum to +20, while E has its checksum at +16.
  EXPECT_EQ(u16(r + 16), 5u);
  EXPECT_EQ(a.i32s(r, 3), (std::vector<int>{0x5198DC, 0, 16}));
  EXPECT_EQ(u32(r + 20), 0xABCDu);
  call_this(kGConstruct, r, 9u);
  EXPECT_EQ(a.i32s(r, 5), (std::vector<int>{0x5198E8, 0, 16, 0, 9}));
  call_this(kEndConstruct, r);
  EXPECT_EQ(a.i32s(r, 3), (std::vector<int>{0x5198B8, 0, 2}));
  link(r, 0x1234, -1, 4);
  // The end count is worked out from the ends: -1 and 4 make one.
  EXPECT_EQ(u8(r + 16), 1u);
  // The point's address is stored between the two ends: first at +20, point at +24, second at +28.
  EXPECT_EQ(a.i32s(r + 20, 3), (std::vector<int>{-1, 0x1234, 4}));
  EXPECT_EQ(u32(r + 8), 26u);

  EXPECT_TRUE(assertions().empty());
  // The base class has no size of its own: it declares 0, and asking for it files a report as well
  // as returning 0.
  call_this(kConstruct, r);
  EXPECT_EQ(a.i32s(r, 3), (std::vector<int>{0x519894, 0, 0}));
  EXPECT_EQ(call_this(kSize, r), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5480F0}));
}

TEST_F(TriggerWriters, DeletingDestructsAndFreesOnlyWithFlagOne) {
  call_this(kEndConstruct, kRecord);
  call_this(kDestruct, kRecord);
  // Destruction shows as a different vtable address in the first word.
  EXPECT_EQ(u32(kRecord), 0x5184B4u);
  // Constructing again puts the end record's vtable back, so the next check cannot pass on the
  // value left by the destructor.
  call_this(kEndConstruct, kRecord);
  // With flag 0 the record is destructed and its address returned, but nothing is freed.
  EXPECT_EQ(call_this(0x4C8BF0, kRecord, 0u), kRecord);
  EXPECT_EQ(u32(kRecord), 0x5184B4u);
  EXPECT_TRUE(args_of("mem_delete").empty());
  EXPECT_EQ(call_this(kScalarDelete, kRecord, 1u), kRecord);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{kRecord}}));
}

TEST_F(TriggerWriters, ARestartNodeAtBothAlignments) {
  // The position is 32-bit data and must start on a multiple of four. Type and link count take
  // four bytes, so an output at 2 mod 4 needs one pad word before it.
  for (const std::uint32_t out : {kOut, kOut + 2}) {
    names({"Start"});
    call_this(kNodeConstruct, kRecord, 8, 0, 8, 0, 0, 0xFFFFFFFFu, 0x00AABBCCu);
    const std::uint32_t written = call_this(kNodeWrite, kRecord, out);
    const std::uint32_t pos = out + (out == kOut ? 4 : 6);
    // Four bytes of header, 12 of position, 6 of angles, 6 for Start with its NUL and 8 of stream
    // make 36. The pad word brings that to 38, which is the whole declared size.
    EXPECT_EQ(written, out == kOut ? 36u : 38u);
    EXPECT_EQ(u32(kRecord + 12), 38 - written) << "slack";
    EXPECT_EQ(u16(out), 8u);
    EXPECT_EQ(u16(out + 2), 0u);
    // Cell 8 is the middle of a grid of 16, so x is half a cell, 170, and z the same distance on
    // the negative side. Height 0 still has an offset of -10.
    EXPECT_EQ(a.i32s(pos, 3), (std::vector<int>{170, -10, -170}));
    // The turn is the inverted low two bits of the rotation times 1024: rotation 0 gives 3 * 1024
    // = 0x0C00.
    EXPECT_EQ(a.i16s(pos + 12, 3), (std::vector<int>{0, 0x0C00, 0}));
    EXPECT_EQ(a.bytes(pos + 18, 6), std::string("Start\0", 6));
    // The last constructor argument follows opcode 202 as two words, high half first, and -1
    // closes the stream.
    EXPECT_EQ(a.i16s(pos + 24, 4), (std::vector<int>{202, 0x00AA, static_cast<std::int16_t>(0xBBCC), -1}));
  }
  EXPECT_EQ(args_of(kSprintf).back(), (std::vector<std::uint32_t>{kNameScratch, 0x52CA00}));
}

TEST_F(TriggerWriters, TheNameFormatFollowsLetterThenSecondPlayer) {
  names({"B", "P2", "Go"});
  // Letter index 1 and the second-player flag are both set. The formatter must receive 'B', which
  // shows that the letter wins.
  call_this(kNodeConstruct, kRecord, 0, 2, 16, 3, 1, 1u, 0u);
  call_this(kNodeWrite, kRecord, kOut);
  // Cell 0 lies eight cells below the middle in x and cell 16 eight cells beyond it in z, so both
  // are shifted by -2720. Two height units of 170 take y from -10 to -350.
  EXPECT_EQ(a.i32s(kOut + 4, 3), (std::vector<int>{170 - 340 * 8, -10 - 340, -170 - 340 * 8}));
  EXPECT_EQ(a.i16s(kOut + 16, 3), (std::vector<int>{0, 0, 0})) << "rotation 3 turns by 0";
  // A letter index of -1 means no letter, which leaves the second-player flag to choose the
  // format. With neither, the plain format of the third node is used.
  call_this(kNodeConstruct, kRecord, 0, 0, 0, 1, 1, 0xFFFFFFFFu, 0u);
  call_this(kNodeWrite, kRecord, kOut);
  call_this(kNodeConstruct, kRecord, 0, 0, 0, 2, 0, 0xFFFFFFFFu, 0u);
  call_this(kNodeWrite, kRecord, kOut);
  EXPECT_EQ(args_of(kSprintf), (std::vector<std::vector<std::uint32_t>>{
                                   {kNameScratch, 0x548154, 'B'}, {kNameScratch, 0x547834}, {kNameScratch, 0x52CA00}}));
  const std::vector<std::uint32_t> node_log = {0x54815C}, sky_log = {0x548124};
  // Each node leaves two log lines in a fixed order, so three nodes give three pairs.
  EXPECT_EQ(args_of("printf_log"),
            (std::vector<std::vector<std::uint32_t>>{node_log, sky_log, node_log, sky_log, node_log, sky_log}));
}

// A name gets what the 38 declared bytes leave over. At the aligned output that is 38 - 22 - 8 = 8
// bytes, seven letters and a NUL; at 2 mod 4 the pad word cuts it to 6, five letters and a NUL.
TEST_F(TriggerWriters, TheStreamFollowsTheNameAndStaysWithinTheDeclaredSize) {
  struct Case {
    std::uint32_t out;
    const char* name;
    const char* kept;
    std::uint32_t written;
  };
  // Short names are padded to an even length: Ab with its NUL takes 4 bytes, so 22 + 4 + 8 = 34,
  // and Abcd takes 6, so 36.
  const Case cases[] = {
      {kOut, "Ab", "Ab", 34},           {kOut + 2, "Abc", "Abc", 36},    {kOut, "Abcd", "Abcd", 36},
      {kOut, "LongName", "LongNam", 38}, {kOut + 2, "Sixsix", "Sixsi", 38},
  };
  for (const Case& c : cases) {
    names({c.name});
    call_this(kNodeConstruct, kRecord, 0, 0, 0, 0, 0, 0xFFFFFFFFu, 0x00010002u);
    EXPECT_EQ(call_this(kNodeWrite, kRecord, c.out), c.written) << c.name;
    // The name starts after header, position and angles: 4 + 12 + 6 = 22 bytes in, or 24 when the
    // pad word was needed.
    const std::uint32_t name = c.out + (c.out == kOut ? 22 : 24);
    EXPECT_EQ(a.bytes(name, std::string(c.kept).size() + 1), std::string(c.kept) + '\0') << c.name;
    const std::uint32_t stream = call(kSkipAlignedCString, name);
    EXPECT_EQ(a.i16s(stream, 4), (std::vector<int>{202, 1, 2, -1})) << c.name;
    // The four stream words must end exactly where the returned length says, so the next node can
    // follow without a gap or an overlap.
    EXPECT_EQ(stream + 8, c.out + c.written) << c.name;
  }
}

TEST_F(TriggerWriters, RailsByEndsAndAlignment) {
  struct Case {
    std::uint32_t out;
    int first, second;
    std::uint32_t padding, position, written;
  };
  // The length is 4 bytes of header, 2 for each end, an optional pad word, 12 of position and 4
  // for kind and terminator. At an aligned output one end gives 6, padded to 8, then 24. At 2 mod
  // 4 the need is reversed: one end lands on a multiple of four, while none or two need the pad.
  const Case cases[] = {
      {kOut, -1, -1, 0, 4, 20},    {kOut, 3, 4, 0, 8, 24},      {kOut, 3, -1, 1, 8, 24},
      {kOut + 2, 3, -1, 0, 6, 22}, {kOut + 2, -1, -1, 1, 6, 22}, {kOut + 2, 3, 4, 1, 10, 26},
      {kOut, -1, 5, 1, 8, 24},
  };
  const std::uint32_t point = rail_point(0, -3, 4, 30000, 12);
  for (const Case& c : cases) {
    link(kRecord, point, c.first, c.second);
    EXPECT_EQ(call_this(kLinkWrite, kRecord, c.out), c.written) << c.first << "," << c.second;
    // The byte at +17 records whether the last write needed a pad word.
    EXPECT_EQ(u8(kRecord + 17), c.padding) << c.first << "," << c.second;
    EXPECT_EQ(u32(kRecord + 12), 26 - c.written);
    EXPECT_EQ(a.i32s(c.out + c.position, 3), (std::vector<int>{-3, 4, 30000}));
    EXPECT_EQ(a.i16s(c.out + c.position + 12, 2), (std::vector<int>{12, -1}));
    std::vector<int> ends;
    for (int e : {c.first, c.second}) {
      // An absent end is left out of the links, not written as -1, so with (-1, 5) the first link
      // word is 5.
      if (e != -1) ends.push_back(e);
    }
    EXPECT_EQ(a.i16s(c.out, 2 + static_cast<int>(ends.size())).at(1), static_cast<int>(ends.size()));
    if (!ends.empty()) {
      EXPECT_EQ(a.i16(c.out + 4), ends[0]);
    }
  }
  EXPECT_TRUE(assertions().empty());

  link(kRecord, rail_point(1, 0, 0, 0, 14), 1, 2);
  call_this(kLinkWrite, kRecord, kOut);
  // With two ends at an aligned output the position starts at 8, so the kind word is at 8 + 12 =
  // 20.
  EXPECT_EQ(u16(kOut + 20), 9u) << "kind 14 from the theme's table";
  a.put<std::uint8_t>(kRecord + 16, 1);  // an end count that disagrees with the two ends
  // The mismatch is reported, but the write still goes through and returns its length.
  EXPECT_EQ(call_this(kLinkWrite, kRecord, kOut), 24u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x54817C}));
}

TEST_F(TriggerWriters, CommandRecordsAndTheEndNode) {
  struct Case {
    std::uint32_t construct;
    std::uint32_t write;
    std::uint32_t aligned_size, unaligned_size;
  };
  // F goes the other way from C and E: its single link makes the header 6 bytes, so the aligned
  // output needs the pad word before the checksum and the one at 2 mod 4 does not.
  for (const Case& c : {Case{kCConstruct, kCWrite, 10, 12}, Case{kEConstruct, kEWrite, 20, 22},
                        Case{kFConstruct, kFWrite, 16, 14}}) {
    for (const std::uint32_t out : {kOut, kOut + 2}) {
      if (c.construct == kCConstruct) call_this(kCConstruct, kRecord, 0xC1u);
      if (c.construct == kEConstruct) call_this(kEConstruct, kRecord, 0xE1u, 0x600Du, 0x77u);
      if (c.construct == kFConstruct) call_this(kFConstruct, kRecord, 3u, 0xF1u);
      const std::uint32_t written = call_this(c.write, kRecord, out);
      EXPECT_EQ(written, out == kOut ? c.aligned_size : c.unaligned_size) << std::hex << c.write;
      // The command writers leave the unused part of the declared size in the slack word at +12,
      // as the restart and rail writers do.
      EXPECT_EQ(u32(kRecord + 12), u32(kRecord + 8) - written);
    }
  }
  call_this(kEConstruct, kRecord, 0xE1u, 0x600Du, 0x77u);
  call_this(kEWrite, kRecord, kOut);
  EXPECT_EQ(u32(kOut + 4), 0xE1u);
  EXPECT_EQ(u16(kOut + 8), 201u);
  // Opcode 201 ends at offset 10, so its 32-bit operand is moved up to the next multiple of four,
  // 12.
  EXPECT_EQ(u32(kOut + 12), 0x600Du);
  EXPECT_EQ(a.i16s(kOut + 16, 2), (std::vector<int>{0x77, -1}));

  // A marker behind the six bytes that G reports, to show that the writer does not reach past
  // them.
  a.put<std::uint32_t>(kOut + 8, 0x12345678);
  // G and None take just the output address, without a record, and so go through the plain call.
  EXPECT_EQ(call(kGWrite, kOut), 6u);
  EXPECT_EQ(a.i16s(kOut, 2), (std::vector<int>{6, 0}));
  EXPECT_EQ(u32(kOut + 8), 0x12345678u) << "only the type word and an empty link count";
  EXPECT_EQ(call(kNoneWrite, kOut), 0u);
  call_this(kEndConstruct, kRecord);
  put_u32(kRecord + 12, 0x55);
  EXPECT_EQ(call_this(kEndWrite, kRecord, kOut + 2), 2u);
  EXPECT_EQ(u16(kOut + 2), 255u);
  EXPECT_EQ(u32(kRecord + 12), 0x55u) << "the end record keeps its slack";
}

TEST_F(TriggerWriters, ClearsTheNineEditorWords) {
  // Ten words are filled although nine are to be cleared: the tenth, at 0x56E254, shows where the
  // clearing stops.
  for (std::uint32_t k = 0; k < 10; ++k) put_u32(0x56E230 + 4 * k, 7);
  call(kClearEditorWords);
  for (std::uint32_t k = 0; k < 9; ++k) EXPECT_EQ(u32(0x56E230 + 4 * k), 0u);
  EXPECT_EQ(u32(0x56E254), 7u);
}

// --- A whole image, driven as park generation drives the records ---

struct Written {
  enum Kind { kRestart, kRail, kC, kE, kF, kEnd };
  // Keeps what the read back needs to know about a record: its class, its writer, and the links or
  // name expected from it.
  Written(Kind kind, std::uint32_t write, int first = -1, int second = -1, std::string name = {})
      : kind(kind), write(write), first(first), second(second), name(std::move(name)) {}
  Kind kind;
  std::uint32_t write;
  int first, second;  // a rail's ends, or F's linked node in `first`
  std::string name;
  // The record's address in the arena. Expected values are taken from its fields there, not from a
  // second copy.
  std::uint32_t record = 0;
  std::uint32_t point = 0;
};

TEST_F(TriggerWriters, AWrittenImageReadsBackAndLoadsAsAFile) {
  // These belong to the first three records, which are also the first three nodes written. The
  // formatter's result is scripted, so the name does not depend on letter or player.
  names({"Alpha", "Pl2", "Start"});
  std::vector<Written> records;
  std::uint32_t next = kRecord;
  // Reserves 64 bytes for a record and returns its address, so the call can stand as the object
  // argument of a constructor.
  const auto add = [&](Written w) {
    w.record = next;
    next += 64;
    records.push_back(std::move(w));
    return records.back().record;
  };
  call_this(kNodeConstruct, add(Written(Written::kRestart, kNodeWrite, -1, -1, "Alpha")), 8, 0, 8, 0, 0, 0u, 0x00FF8000u);
  call_this(kNodeConstruct, add(Written(Written::kRestart, kNodeWrite, -1, -1, "Pl2")), 1, 1, 1, 1, 1, 0xFFFFFFFFu, 1u);
  call_this(kNodeConstruct, add(Written(Written::kRestart, kNodeWrite, -1, -1, "Start")), 2, 2, 2, 2, 0, 0xFFFFFFFFu, 2u);
  int rail = 0;
  const auto add_rail = [&](int first, int second) {
    Written w(Written::kRail, kLinkWrite, first, second);
    // Kinds alternate between 12, which is written as it is, and 14, which the theme table turns
    // into 9.
    const std::uint32_t point = rail_point(rail, 10 * rail, -rail, 7, rail % 2 == 0 ? 12 : 14);
    w.point = point;
    ++rail;
    link(add(w), point, first, second);
  };
  // The checksum is derived from the moving record address, so that the C records differ. The read
  // back takes it from the record.
  const auto add_c = [&] { call_this(kCConstruct, add(Written(Written::kC, kCWrite)), 0xC0000000u + next); };
  // The order sets the alignments. The first three rails write 20, 24 and 24 bytes and stay
  // aligned. Each C record between the later ones writes 10 bytes from an aligned address, which
  // puts the next rail at 2 mod 4. Adding, removing or moving a record can break the count of six
  // cases checked below.
  add_rail(-1, -1);
  add_rail(0, -1);
  add_rail(0, 1);
  add_c();
  add_rail(-1, -1);
  add_c();
  add_rail(1, -1);
  add_c();
  add_rail(0, 2);
  // E and F are each written twice for the same reason: first at an aligned address, then after a
  // C record at 2 mod 4.
  call_this(kEConstruct, add(Written(Written::kE, kEWrite)), 0xE0000001u, 0x600Du, 0x71u);
  call_this(kFConstruct, add(Written(Written::kF, kFWrite, 2)), 2u, 0xF0000001u);
  add_c();
  call_this(kEConstruct, add(Written(Written::kE, kEWrite)), 0xE0000002u, 0x600Eu, 0x72u);
  add_c();
  call_this(kFConstruct, add(Written(Written::kF, kFWrite, 1)), 1u, 0xF0000002u);
  call_this(kEndConstruct, add(Written(Written::kEnd, kEndWrite)));
  // Chains the records through the word at +4. The end record stays last and keeps the zero its
  // constructor stored.
  for (std::size_t i = 0; i + 1 < records.size(); ++i) put_u32(records[i].record + 4, records[i + 1].record);

  // Sizes, the block, the header and table, then each record's node.
  const auto count = static_cast<std::uint32_t>(records.size());
  std::uint32_t sum = 0;
  for (const Written& w : records) sum += call_this(kSize, w.record);
  constexpr std::uint32_t kBlock = 0x780000;
  // The node routines find the image through these words, so count, block and table address must
  // be in place before the read back.
  put_u32(kTrgNodeCountWord, count);
  put_u32(kTrgFileBlockWord, kBlock);
  put_u32(kBlock, 0x4752545F);
  put_u32(kBlock + 4, 2);
  a.put<std::uint16_t>(kBlock + 8, static_cast<std::uint16_t>(count));
  put_u32(kTrgNodeTableWord, kBlock + 12);
  // Nodes start right behind the table: with 19 records that is 12 + 76 = 88 bytes into the block.
  std::uint32_t out = kBlock + 12 + 4 * count;
  std::set<std::pair<int, bool>> rail_cases;
  for (std::uint32_t i = 0; i < count; ++i) {
    // While the image is in memory the table holds absolute addresses; they become offsets when
    // the file is made further down.
    put_u32(kBlock + 12 + 4 * i, out);
    const Written& w = records[i];
    // Has to be noted before the write moves the output on, as the case depends on the address at
    // which the rail starts.
    if (w.kind == Written::kRail) rail_cases.insert({(w.first != -1) + (w.second != -1), (out & 3) == 0});
    // The returned length, not the declared size, sets where the next node begins, so slack leaves
    // no holes in the image.
    out += call_this(w.write, w.record, out);
  }
  EXPECT_LE(out, kBlock + 12 + 4 * count + sum) << "the declared sizes bound what is written";
  EXPECT_EQ(rail_cases.size(), 6u) << "rails of 0, 1 and 2 ends at both alignments";
  // The base class's delete serves for records of every class here. The read back still uses their
  // fields from +16 on, so their memory must stay as it is.
  for (const Written& w : records) call_this(kScalarDelete, w.record, 1u);
  EXPECT_EQ(args_of("mem_delete").size(), records.size());
  EXPECT_TRUE(assertions().empty());

  // Read back every node through the node routines.
  constexpr std::uint32_t kV = 0x7FF01500;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Written& w = records[i];
    const std::uint32_t node = u32(kBlock + 12 + 4 * i);
    SCOPED_TRACE(::testing::Message() << "node " << i);
    if (w.kind == Written::kEnd) {
      EXPECT_EQ(u16(node), 255u);
      continue;
    }
    const std::uint32_t links = call(kGetNodeLinks, i);
    ASSERT_NE(links, 0u);
    // The link block starts with its count, and the link words follow two bytes after it.
    const std::uint32_t c = u16(links);
    switch (w.kind) {
      case Written::kRestart: {
        EXPECT_EQ(u16(node), 8u);
        // Returns the address just past the position, where a restart has its three angles and a
        // rail its kind.
        const std::uint32_t after = call(kDecodeNodePosition, kV, i);
        const std::int32_t step = a.i32(w.record + 20);
        // The height step is the record's second field. Step 2 gives -10 - 340 = -350, times 4096
        // in the decoded vector.
        EXPECT_EQ(a.i32(kV + 4), (-10 - 170 * step) * 4096);
        EXPECT_EQ(a.i16(after + 2), ((~a.i32(w.record + 28)) & 3) << 10);
        EXPECT_EQ(a.bytes(after + 6, w.name.size() + 1), w.name + '\0');
        // The name follows the three 16-bit angles, hence + 6.
        const std::uint32_t stream = call(kSkipAlignedCString, after + 6);
        // The record holds this value as one little-endian word at +40, so the half at +42 is the
        // high one, which the stream has first.
        EXPECT_EQ(a.i16s(stream, 4), (std::vector<int>{202, a.i16(w.record + 42), a.i16(w.record + 40), -1}));
        break;
      }
      case Written::kRail: {
        EXPECT_EQ(u16(node), 10u);
        std::vector<int> ends;
        for (int e : {w.first, w.second}) {
          if (e != -1) ends.push_back(e);
        }
        ASSERT_EQ(c, ends.size());
        for (std::size_t k = 0; k < ends.size(); ++k) EXPECT_EQ(u16(links + 2 + 2 * k), static_cast<std::uint32_t>(ends[k]));
        const std::uint32_t after = call(kDecodeNodePosition, kV, i);
        // Coordinates are 16-bit in the point and 32-bit in the node, and decoding multiplies them
        // by 4096. The 7 is the z given to every rail point above.
        EXPECT_EQ(a.i32s(kV, 3), (std::vector<int>{a.i16(w.point) * 4096, a.i16(w.point + 2) * 4096, 7 * 4096}));
        EXPECT_EQ(u16(after), a.get<std::uint8_t>(w.point + 16) == 14 ? 9u : 12u);
        EXPECT_EQ(u16(after + 2), 0xFFFFu);
        break;
      }
      case Written::kC:
      case Written::kE:
      case Written::kF: {
        // The checksum rule: the first 4-aligned address after the link block.
        const std::uint32_t checksum_at = ((links + 2 * c) & ~2u) + 4;
        // Take a node at an aligned address n. Without links the rule gives ((n + 2) & ~2) + 4 = n
        // + 4, and with one link n + 8. F keeps its checksum at +20 because +16 holds the linked
        // node.
        EXPECT_EQ(u32(checksum_at), u32(w.record + (w.kind == Written::kF ? 20 : 16)));
        if (w.kind == Written::kC) {
          EXPECT_EQ(u16(node), 12u);
          EXPECT_EQ(c, 0u);
        } else if (w.kind == Written::kE) {
          EXPECT_EQ(u16(node), 6u);
          EXPECT_EQ(u16(checksum_at + 4), 201u);
          // The opcode at checksum + 4 ends at + 6, and adding 5 before masking rounds that up to
          // + 8.
          EXPECT_EQ(u32((checksum_at + 4 + 5) & ~3u), u32(w.record + 20)) << "the 32-bit payload";
          EXPECT_EQ(u16(checksum_at + 12), u16(w.record + 24));
          EXPECT_EQ(u16(checksum_at + 14), 0xFFFFu);
        } else {
          EXPECT_EQ(u16(node), 6u);
          ASSERT_EQ(c, 1u);
          EXPECT_EQ(u16(links + 2), static_cast<std::uint32_t>(w.first));
          EXPECT_EQ(a.i16s(checksum_at + 4, 2), (std::vector<int>{152, -1}));
        }
        break;
      }
      case Written::kEnd:
        break;
    }
  }
  EXPECT_TRUE(assertions().empty());

  // The same image as a file: offsets in its table; it loads without a
  // report and keeps the bytes up to its end node.
  const std::uint32_t size = out - kBlock;
  std::vector<std::uint8_t> file(size);
  for (std::uint32_t k = 0; k < size; ++k) file[k] = a.get<std::uint8_t>(kBlock + k);
  for (std::uint32_t i = 0; i < count; ++i) {
    // A file cannot know its load address, so each table entry is turned into a distance from the
    // start of the block.
    const std::uint32_t offset = u32(kBlock + 12 + 4 * i) - kBlock;
    std::memcpy(file.data() + 12 + 4 * i, &offset, 4);
  }
  const std::uint32_t end_offset = u32(kBlock + 12 + 4 * (count - 1)) - kBlock;
  // The end node is a single word, so it must be the last two bytes of the file.
  EXPECT_EQ(end_offset, size - 2);
  forget_calls();
  put_u32(kTrgFileBlockWord, 0);
  replay();
  a.services.calls.clear();
  // The loader's engine calls are scripted: the first answers the file's size, the allocator hands
  // out the block at 0x7A0000, and the third delivers the contents.
  a.services.scripted["engine_00449030"] = {static_cast<std::int32_t>(size)};
  a.services.scripted["alloc"] = {0x7A0000};
  const std::vector<std::int32_t> words = trg_words(file);
  a.services.scripted["engine_00449230"] = {words.begin(), words.end()};
  call(0x4C5130, 0x5F1000u);
  EXPECT_TRUE(assertions().empty());
  // The end node's two bytes are kept and the length is rounded up to a multiple of four. An end
  // node at offset 456 gives 461 & ~3 = 460.
  EXPECT_EQ(u32(0x56DCB0), (end_offset + 5) & ~3u);
  // The comparison begins behind the table, because loading rewrites the table entries.
  EXPECT_EQ(a.bytes(0x7A0000 + 12 + 4 * count, size - 12 - 4 * count),
            a.bytes(kBlock + 12 + 4 * count, size - 12 - 4 * count));
  // Loading turns an offset back into an address by adding the new block's base, shown here on the
  // first node.
  EXPECT_EQ(u32(0x7A0000 + 12), u32(kBlock + 12) - kBlock + 0x7A0000);
}

}  // namespace
}  // namespace plankrun::testing
