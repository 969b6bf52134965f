// Test scripts run in process against an arena of their own and a recording
// backend.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "spike/guest_arena.h"
#include "spike/oracle/oracle.h"
#include "tests/support/temp_dir.h"

namespace plankrun::spike {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::uint32_t kData = 0x100000;  // committed for the tests
constexpr std::uint32_t kHeap = 0x200000;  // where the fake operator new hands out blocks

// The defaulted comparison lets a test check a whole recorded sequence with one EXPECT_EQ;
// expected entries are written in field order: address, convention, words.
struct Call {
  std::uint32_t address;
  std::uint32_t convention;
  std::vector<std::uint32_t> words;
  bool operator==(const Call&) const = default;
};

// Stands in for the game behind the backend: a pointer to it is passed as the context, and the
// static functions match the backend's callback slots. Block addresses and ticks accumulate over
// every run within one test.
struct Recorder {
  std::vector<Call> calls;
  std::uint32_t next_block = kHeap;
  int ticks = 0;
  std::filesystem::path output;       // read back when 0xF1005 is called
  std::string output_at_call;

  static std::uint32_t call(void* context, std::uint32_t address, std::uint32_t convention,
                            const std::uint32_t* words, std::uint32_t count) {
    auto& self = *static_cast<Recorder*>(context);
    self.calls.push_back({address, convention, std::vector<std::uint32_t>(words, words + count)});
    // The fake operator new takes the size from the first word, so a call here must pass at least
    // one. Sizes round up to 16: a request for 5 moves next_block from 0x200000 to 0x200010.
    // Nothing is written to the block, so zeroing it is left to the script runner.
    if (address == 0x5002FE) {
      const std::uint32_t block = self.next_block;
      self.next_block += (words[0] + 15) & ~15u;
      return block;
    }
    // Reading the file in the middle of the run shows what had reached the disk by the time of
    // this call, which is how the flush command is checked.
    if (address == 0xF1005) self.output_at_call = read_file(self.output);
    // The result depends on the address, so a test can tell which call produced it: 0x4a90f0 gives
    // 0xffb590f0.
    return address ^ 0xFFFF0000;
  }

  static bool surface(void*, std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                      std::uint32_t* bpp, std::uint8_t* pixels, std::uint32_t capacity) {
    // A refusal leaves the output parameters untouched. The capacity check covers the 2 x 1 x 4 =
    // 8 bytes written below.
    if (id != 7 || capacity < 8) return false;
    *width = 2;
    *height = 1;
    *bpp = 4;
    for (std::uint8_t i = 0; i < 8; ++i) pixels[i] = static_cast<std::uint8_t>(0x11 * (i + 1));
    return true;
  }

  static void tick(void* context) { ++static_cast<Recorder*>(context)->ticks; }
};

// The arena is shared by the whole suite, so bytes one test writes are still there for the next.
// Tests therefore keep to separate addresses within kData, and some rely on untouched bytes
// reading as zero. The directory, recorder and result are new for each test.
class OracleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    arena_ = new GuestArena;
    ASSERT_TRUE(arena_->reserve(nullptr));
    ASSERT_TRUE(arena_->commit(kData, 0x10000));
    ASSERT_TRUE(arena_->commit(kHeap, 0x10000));
  }
  static void TearDownTestSuite() {
    delete arena_;
    arena_ = nullptr;
  }

  // Runs the script; the output file's text, or "(none)" when none was written.
  std::string run(const std::string& script, bool with_tick = false) {
    write_file(dir_ / "script.txt", script);
    recorder_.output = dir_ / "out.txt";
    // A second run in the same test would otherwise find the previous output and could not report
    // "(none)".
    std::filesystem::remove(recorder_.output);
    // Without with_tick the tick slot is null, which the script's tick command reports as an
    // error.
    PnOracleBackend backend{&recorder_, &Recorder::call, &Recorder::surface, with_tick ? &Recorder::tick : nullptr};
    result_ = oracle::run_script((dir_ / "script.txt").c_str(), recorder_.output.c_str(), backend, *arena_);
    return std::filesystem::exists(recorder_.output) ? read_file(recorder_.output) : "(none)";
  }

  static inline GuestArena* arena_ = nullptr;
  TempDir dir_;
  Recorder recorder_;
  std::uint32_t result_ = 0;
};

TEST_F(OracleTest, CommentsAndBlankLinesEndTheRunWithEnd) {
  EXPECT_EQ(run("# a comment\n\n   \t\r\n  # another\n"), "end\n");
  EXPECT_EQ(result_, 0u);
  EXPECT_EQ(run(""), "end\n");
}

// An unreadable word reads as 0xbad0add0, and the offset is still added, giving bad0add4. Sums
// wrap at 32 bits. Narrow stores keep the low bits: cdef at 0x100004 and ff at 0x100006 read back
// as 00ffcdef. A # starts a comment even in the middle of a word, and echo joins its words with
// single spaces.
TEST_F(OracleTest, ValuesWordsAndMasks) {
  const std::string out = run(
      "let base 0x100\n"
      "val unread [base]+4\n"
      "set32 0x100000 0x12345678\n"
      "val word [0x100000]\n"
      "val wrap [0x100000]-0x12345679\n"
      "set16 0x100004 0xabcdef\n"
      "set8 0x100006 0x1ff\n"
      "val low [0x100004]\n"
      "or32 0x100004 0x10000000\n"
      "val ored [0x100004]\n"
      "maskval masked 0x12345678 0xff\n"
      "same eq [0x100000] 305419896 # equal\n"
      "same ne base 0x101\n"
      "echo hello   there#comment\n");
  EXPECT_EQ(out,
            "val unread bad0add4\n"
            "val word 12345678\n"
            "val wrap ffffffff\n"
            "val low 00ffcdef\n"
            "val ored 10ffcdef\n"
            "val masked 00000078\n"
            "same eq 1\n"
            "same ne 0\n"
            "hello there\n"
            "end\n");
  EXPECT_EQ(result_, 0u);
}

// Fill uses the low byte of its value, and reading one byte to either side shows that the
// neighbours stay zero. Bytes outside committed memory print as d0, decided byte by byte: the last
// read starts two bytes before the end at 0x110000 and shows two real bytes, then two d0.
TEST_F(OracleTest, FillPatternBytesAndMem) {
  const std::string out = run(
      "fill 0x100010 0x1ab 3\n"
      "mem filled 0x10000f 5\n"
      "pattern 0x100020 6 0\n"
      "pattern 0x100030 4 7\n"
      "mem seed0 0x100020 6\n"
      "mem seed7 0x100030 4\n"
      "bytes 0x100040 0a0\n"
      "bytes 0x100044 C0ffEE\n"
      "mem bytes 0x100040 8\n"
      "mem edge 0xfffe 4\n"
      "set8 0x10ffff 0x7e\n"
      "mem straddle 0x10fffe 4\n");
  EXPECT_EQ(out,
            "mem filled 00ababab00\n"
            "mem seed0 00dc0465aa1f\n"
            "mem seed7 6c4e7492\n"
            "mem bytes 0a000000c0ffee00\n"
            "mem edge d0d0d0d0\n"
            "mem straddle 007ed0d0\n"
            "end\n");
}

// A record is eleven words, so the valid indexes are 0 to 10. Listed words print as P when nonzero
// and 0 when zero, which keeps addresses that vary between runs out of the output: word 0 holds 5
// and prints P, word 3 holds 0 and prints 0.
TEST_F(OracleTest, RecordsShowPointerWords) {
  const std::string out = run(
      "set32 0x100100 5\n"
      "set32 0x10010c 0\n"
      "set32 0x100110 0x44\n"
      "rec plain 0x100100\n"
      "rec ptrs 0x100100 0,3,0x4\n");
  EXPECT_EQ(out,
            "rec plain 00000005 00000000 00000000 00000000 00000044 00000000 00000000 00000000 00000000 00000000 "
            "00000000\n"
            "rec ptrs P 00000000 00000000 0 P 00000000 00000000 00000000 00000000 00000000 00000000\n"
            "end\n");
}

// The conventions c, t and s arrive as 0, 1 and 2, and the longer spelling cdecl is accepted for
// c. Eight argument words is the limit; the error table below has nine refused.
TEST_F(OracleTest, CallsPassAddressConventionAndWords) {
  const std::string out = run(
      "call r=0x4a90f0 s 0x10 2\n"
      "call 0x401000 t\n"
      "call 0x401000 cdecl 1 2 3 4 5 6 7 8\n"
      "val r r\n");
  EXPECT_EQ(out, "val r ffb590f0\nend\n");
  const std::vector<Call> expected = {
      {0x4a90f0, 2, {16, 2}}, {0x401000, 1, {}}, {0x401000, 0, {1, 2, 3, 4, 5, 6, 7, 8}}};
  EXPECT_EQ(recorder_.calls, expected);
}

TEST_F(OracleTest, AllocZeroesTheBlockAndNamesIt) {
  // Six dirty bytes under a five-byte request: the sixth must remain ff, showing that alloc clears
  // exactly the size asked for and not the rounded block.
  ASSERT_TRUE(arena_->write(kHeap, "\xff\xff\xff\xff\xff\xff", 6));
  const std::string out = run("alloc blk 5\nval at blk\nmem zeroed blk 6\nalloc second 1\nval next second\n");
  EXPECT_EQ(out, "val at 00200000\nmem zeroed 0000000000ff\nval next 00200010\nend\n");
  ASSERT_EQ(recorder_.calls.size(), 2u);
  EXPECT_EQ(recorder_.calls[0], (Call{0x5002FE, 0, {5}}));
}

// Surface 0 prints "none" without depending on the backend, whose refusal would print "unreadable"
// as it does for 9. The text captured at the call ends before "after", so flush had written the
// earlier lines out.
TEST_F(OracleTest, SurfacesTicksAndFlush) {
  const std::string out = run(
      "surf none 0\n"
      "surf shot 7\n"
      "surf gone 9\n"
      "tick\n"
      "tick ignored words\n"
      "flush\n"
      "call 0xf1005 c\n"
      "echo after\n",
      true);
  EXPECT_EQ(out,
            "surf none none\n"
            "surf shot 0002x0001x04 1122334455667788\n"
            "surf gone unreadable\n"
            "after\n"
            "end\n");
  EXPECT_EQ(recorder_.ticks, 2);
  EXPECT_EQ(recorder_.output_at_call,
            "surf none none\nsurf shot 0002x0001x04 1122334455667788\nsurf gone unreadable\n");
}

TEST_F(OracleTest, ErrorsNameTheLineAndStopTheRun) {
  struct Case {
    std::string line;
    std::string error;
  };
  // Each line fails on its own. Those with surplus words, such as "val x foo extra", show that the
  // extra word is not what gets reported. The fill case starts 16 bytes before the end of
  // committed memory and asks for 32.
  const std::vector<Case> cases = {
      {"val x", "usage: val LABEL EXPR"},
      {"val x foo extra", "unknown name foo"},
      {"val x 0xg", "bad number 0xg"},
      {"val x 99999999999", "bad number 99999999999"},
      {"val x 1+", "bad offset +"},
      {"val x 1+name", "bad offset +name"},
      {"val x 5z", "trailing text in 5z"},
      {"val x [4", "bad expression "},
      {"val x @", "bad expression @"},
      {"set32 1", "usage: set32|set16|set8 ADDR VALUE"},
      {"set8 0x10 1", "cannot write 1 bytes at 00000010: that guest memory is not committed"},
      {"fill 0x10fff0 0 0x20", "cannot write 32 bytes at 0010fff0: that guest memory is not committed"},
      {"or32 1 2 3", "usage: or32 ADDR VALUE"},
      {"alloc a", "usage: alloc NAME SIZE"},
      {"bytes 0x100000 0g", "bad hex digit in 0g"},
      {"pattern 1 2", "usage: pattern ADDR SIZE SEED"},
      {"call 0x401000", "usage: call [NAME=]ADDR c|t ARG..."},
      {"call 0x401000 c 1 2 3 4 5 6 7 8 9", "usage: call [NAME=]ADDR c|t ARG..."},
      {"call 0x401000 q", "the convention is c, t or s, not q"},
      {"let 5", "usage: let NAME EXPR"},
      {"maskval a 1", "usage: maskval LABEL EXPR MASK"},
      {"same a 1", "usage: same LABEL EXPR EXPR"},
      {"rec r 0 0,11", "bad word list 0,11"},
      {"rec r 0 0,,1", "bad word list 0,,1"},
      {"rec", "usage: rec LABEL ADDR [WORD,...]"},
      {"mem m 0", "usage: mem LABEL ADDR SIZE"},
      {"surf s", "usage: surf LABEL SURFACE"},
      {"tick", "this backend has no timer tick"},
      {"frob 1", "unknown command frob"},
      {"echo 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24", "too many arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    recorder_.calls.clear();
    EXPECT_EQ(run("echo first\n\n" + c.line + "\necho never\n"), "first\nerror line 0003: " + c.error + "\n");
    EXPECT_EQ(result_, 3u);
    // Bad arguments must be caught before the backend is reached, even for call and alloc.
    EXPECT_TRUE(recorder_.calls.empty());
  }
}

// At a million levels, a parser that recursed once per bracket could exhaust the stack. A missing
// closing bracket leaves the error's expression text empty, while a surplus one is reported with
// the whole token.
TEST_F(OracleTest, BracketsNestToAnyDepth) {
  // A word that holds its own address reads the same through every level.
  constexpr std::size_t kDepth = 1000000;
  const std::string nested = std::string(kDepth, '[') + "0x100200" + std::string(kDepth, ']');
  EXPECT_EQ(run("set32 0x100200 0x100200\nval deep " + nested + "+4\nval open " + std::string(kDepth, '[') + "\n"),
            "val deep 00100204\nerror line 0003: bad expression \n");
  EXPECT_EQ(run("val x [[0x100200+8]-4\n"), "error line 0001: bad expression \n");
  EXPECT_EQ(run("val x [[0x100200]+4]]\n"), "error line 0001: trailing text in [[0x100200]+4]]\n");
}

// The command word counts as a token, so echo can take 23 words; the error table has 24 refused.
TEST_F(OracleTest, TwentyFourTokensAreAllowed) {
  EXPECT_EQ(run("echo 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23\n"),
            "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23\nend\n");
}

TEST_F(OracleTest, LongErrorsAreCutAndLineNumbersAreHex) {
  std::string script(299, '\n');
  script += "frob" + std::string(200, 'x') + "\n";
  const std::string out = run(script);
  EXPECT_EQ(result_, 300u);
  const std::string error = ("unknown command frob" + std::string(200, 'x')).substr(0, 159);
  EXPECT_EQ(out, "error line 012c: " + error + "\n");
}

TEST_F(OracleTest, NamesAreLimitedInCountAndLength) {
  const std::string longest = "n" + std::string(30, '7');  // 31 characters
  EXPECT_EQ(run("let " + longest + " 1\nval v " + longest + "\nlet " + longest + "7 2\n"),
            "val v 00000001\nerror line 0003: too many names or a name too long: " + longest + "7\n");
  std::string script;
  for (int i = 0; i < 1025; ++i) script += "let n" + std::to_string(i) + " " + std::to_string(i) + "\n";
  EXPECT_EQ(run(script + "\n"), "error line 0401: too many names or a name too long: n1024\n");
  // Dropping the last let leaves a full table, where giving n3 a new value still works because it
  // needs no new entry: 33 prints as 21 in hexadecimal.
  EXPECT_EQ(run(script.substr(0, script.rfind("let")) + "let n3 33\nval n3 n3\n"), "val n3 00000021\nend\n");
}

// 16 MiB of memory would need 32 MiB of hexadecimal digits. The line disappears along with its
// label, and the run carries on without an error.
TEST_F(OracleTest, OversizedOutputIsDroppedWhole) {
  EXPECT_EQ(run("mem huge 0x100000 0x1000000\necho kept\n"), "kept\nend\n");
}

// This calls run_script directly because run() would create the script first. The result
// 0xFFFFFFFF stands apart from 0 for success and from the line number of a failed command.
TEST_F(OracleTest, UnreadableScriptWritesNothing) {
  recorder_.output = dir_ / "out.txt";
  PnOracleBackend backend{&recorder_, &Recorder::call, &Recorder::surface, nullptr};
  EXPECT_EQ(oracle::run_script((dir_ / "missing.txt").c_str(), recorder_.output.c_str(), backend, *arena_),
            0xFFFFFFFFu);
  EXPECT_FALSE(std::filesystem::exists(recorder_.output));
}

}  // namespace
}  // namespace plankrun::spike
