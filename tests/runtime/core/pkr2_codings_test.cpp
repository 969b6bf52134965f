// The package codings on the kit: the run-length codings in both widths, the
// replayed zlib steps and their error reports, the measure, the best method
// and the compression of one package record.

#include <gtest/gtest.h>

#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSource = 0x20000000;
constexpr std::uint32_t kLength = 0x2F000000;
constexpr std::uint32_t kRecord = 0x2F000040;
constexpr std::uint32_t kHeap = 0x30000000;

constexpr const char* kMalloc = "engine_00501bb4";
constexpr const char* kFree = "engine_00501b6c";
constexpr const char* kLogError = "engine_00502688";
constexpr const char* kSprintf = "engine_005002a1";
constexpr const char* kZlibCompress = "engine_004f9d30";
constexpr const char* kZlibUncompress = "engine_004f9d50";

constexpr std::uint32_t kCompressorTable = 0x54B408;

// A live arena whose malloc hands out fresh blocks, with the retail
// compressor table in place.
struct Codings : CoreArena {
  Codings() {
    bump_heap(kHeap, {kMalloc});
    put_i32s(kCompressorTable, {0x4E9150, 0x4E9200, 0x4E92C0});
  }
  // From now on malloc answers 0.
  void fail_allocations() {
    host.during = nullptr;
    host.answers.erase(kMalloc);
  }
  Words words_of(const char* name) const {
    Words out;
    for (const SeenCall& call : seen(name)) out.push_back(call.args.empty() ? 0 : call.args[0]);
    return out;
  }
};

TEST(RunLengthCompression, RecordsOfBothWidths) {
  struct Case {
    std::string source;
    std::uint32_t width;
    std::string records;
  };
  const Case cases[] = {
      {std::string(300, 'x'), 1, std::string("\xFFx\x2Dx", 4)},
      {std::string(300, 'x'), 2, std::string("\x2C\x01x", 3)},
      {"aab", 1, std::string("\x02" "a\x01" "b", 4)},
      {"aab", 2, std::string("\x02\0a\x01\0b", 6)},
      {"q", 1, std::string("\x01q", 2)},
      {std::string(255, 'y'), 1, std::string("\xFFy", 2)},
      {std::string(256, 'y'), 1, std::string("\xFFy\x01y", 4)},
      {std::string(65536, 'z'), 2, std::string("\xFF\xFFz\x01\0z", 6)},
  };
  for (const Case& c : cases) {
    Codings a;
    a.put_text(kSource, c.source);
    a.put<std::uint32_t>(kLength, 0xDEAD);
    const std::uint32_t block =
        c.width == 1 ? a.core.compress_bibd(kSource, static_cast<std::int32_t>(c.source.size()), kLength)
                     : a.core.compress_wibd(kSource, static_cast<std::int32_t>(c.source.size()), kLength);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(a.bytes(block, c.records.size()), c.records) << c.source.size() << " width " << c.width;
    EXPECT_EQ(a.get<std::uint32_t>(kLength), c.records.size());
    // The working block of n records, then the result; the working block goes back.
    const std::uint32_t record = c.width + 1;
    ASSERT_EQ(a.seen(kMalloc).size(), 2u);
    EXPECT_EQ(a.seen(kMalloc)[0].args, (Words{static_cast<std::uint32_t>(c.source.size()) * record}));
    EXPECT_EQ(a.seen(kMalloc)[1].args, (Words{static_cast<std::uint32_t>(c.records.size())}));
    EXPECT_EQ(a.words_of(kFree), (Words{kHeap}));
  }
}

TEST(RunLengthCompression, FailedAllocationsAndTheEmptySource) {
  Codings a;
  a.put_text(kSource, "aab");
  a.fail_allocations();
  a.put<std::uint32_t>(kLength, 0xDEAD);
  EXPECT_EQ(a.core.compress_bibd(kSource, 3, kLength), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(kLength), 0xDEADu);  // the length is not written
  EXPECT_TRUE(a.seen(kFree).empty());

  // A source of 0 bytes still codes its first byte, without writing past the working block of 0 bytes.
  Codings empty;
  empty.put_text(kSource, "k");
  const std::uint32_t block = empty.core.compress_bibd(kSource, 0, 0);
  EXPECT_EQ(empty.bytes(block, 2), "\x01k");
  EXPECT_EQ(empty.seen(kMalloc)[0].args, (Words{0}));
}

TEST(RunLengthDecompression, FillsUpToTheOutputLength) {
  struct Case {
    std::string records;
    std::int32_t source_length;
    std::int32_t output_length;
    std::uint32_t width;
    std::string output;  // the block's first bytes; '.' is what the allocation held
  };
  const Case cases[] = {
      {std::string("\x03" "a\x04" "b", 4), 4, 5, 1, "aaabb"},                   // past L: the last value fills the tail
      {std::string("\x02" "a\x01" "b", 4), 4, 6, 1, "aab..."},                  // bytes no record reaches are kept
      {std::string("\x02\0a\x01\0b", 6), 4, 3, 2, "aab"},                       // a cut record is read whole
      {std::string("\x02" "a\0x\x01" "b", 6), 6, 3, 1, "aab"},                  // a count of 0 writes nothing
      {std::string("\x02" "a", 2), 0, 3, 1, "..."},                            // no source: nothing decoded
      {std::string("\x02" "a", 2), -1, 3, 1, "..."},
      {std::string("\x2C\x01x", 3), 3, 300, 2, std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    Codings a;
    a.put_text(kSource, c.records);
    a.memory.write(kHeap, std::string(512, '.').data(), 512);
    const std::uint32_t block = c.width == 1 ? a.core.decompress_bibd(kSource, c.source_length, c.output_length, 0x77)
                                             : a.core.decompress_wibd(kSource, c.source_length, c.output_length, 0x77);
    EXPECT_EQ(block, kHeap);
    EXPECT_EQ(a.bytes(block, c.output.size()), c.output) << c.output;
    ASSERT_EQ(a.seen(kSprintf).size(), 1u);
    EXPECT_EQ(a.seen(kSprintf)[0].args, (Words{0x7FF008C0, 0x54B4CC, 0x77}));
    EXPECT_EQ(a.seen(kMalloc)[0].args, (Words{static_cast<std::uint32_t>(c.output_length)}));
  }
}

TEST(ZlibCodings, ReplayTakesTheLengthTheBytesAndTheResult) {
  CoreArena a;
  a.replay();
  a.put_text(kSource, "hello hello hello");
  a.script(kMalloc, {0x30000000, 0x30001000});
  a.script(kZlibCompress, {5, 0x44434241, 0x45, 0});  // length 5, the bytes "ABCDE", result 0
  EXPECT_EQ(a.core.compress_zlib(kSource, 17, kLength), 0x30001000u);
  EXPECT_EQ(a.bytes(0x30001000, 5), "ABCDE");
  EXPECT_EQ(a.get<std::uint32_t>(kLength), 5u);
  EXPECT_EQ(a.get<std::uint32_t>(0x7FF00860), 5u);
  EXPECT_EQ(a.logged(), (LoggedCalls{
                       {kMalloc, {25}},  // (3 x 17) / 2
                       {kZlibCompress, {0x30000000, 0x7FF00860, kSource, 17}},
                       {kMalloc, {5}},
                       {kFree, {0x30000000}},
                   }));

  CoreArena d;
  d.replay();
  d.script(kMalloc, {0x30000000});
  d.script(kZlibUncompress, {3, 0x007A7978, 0});
  EXPECT_EQ(d.core.decompress_zlib(kSource, 9, 40, 0x66), 0x30000000u);
  EXPECT_EQ(d.bytes(0x30000000, 3), "xyz");
  EXPECT_EQ(d.get<std::uint32_t>(0x7FF00860), 3u);  // not compared with the 40 asked for
}

TEST(ZlibCodings, FailuresReportTheRetailTexts) {
  struct Case {
    bool compress;
    std::int32_t result;
    Words report;
  };
  const Case cases[] = {
      {true, -4, {0x54B468}},         {true, -5, {0x54B420}},         {true, -2, {0x54B4A4, 0xFFFFFFFE}},
      {false, -3, {0x54B558}},        {false, -4, {0x54B518}},        {false, -5, {0x54B4DC}},
      {false, 1, {0x54B59C, 1}},
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.replay();
    a.script(kMalloc, {0x30000000});
    a.script(c.compress ? kZlibCompress : kZlibUncompress, {0, c.result});
    const std::uint32_t block = c.compress ? a.core.compress_zlib(kSource, 4, kLength)
                                           : a.core.decompress_zlib(kSource, 4, 8, 0);
    EXPECT_EQ(block, 0u);
    std::vector<std::string> tail;
    for (std::size_t i = a.services.calls.size() - 2; i < a.services.calls.size(); ++i) tail.push_back(a.services.calls[i].name);
    // Compression reports before it frees; decompression frees first.
    EXPECT_EQ(tail, c.compress ? (std::vector<std::string>{kLogError, kFree}) : (std::vector<std::string>{kFree, kLogError}))
        << c.result;
    for (const auto& call : a.services.calls) {
      if (call.name == kLogError) {
        EXPECT_EQ(call.args, c.report) << c.result;
      }
    }
  }
}

TEST(Measure, LengthsByMethod) {
  Codings a;
  a.put_text(kSource, std::string(300, 'x'));
  EXPECT_EQ(a.core.compressed_size(kSource, 300, 0), 4u);
  EXPECT_EQ(a.core.compressed_size(kSource, 300, 1), 3u);
  EXPECT_EQ(a.core.compressed_size(kSource, 300, -2), 300u);
  EXPECT_EQ(a.core.compressed_size(kSource, 300, -3), 0xFFFFFFFFu);
  // No compressor: as if it had failed, the source's own length.
  EXPECT_EQ(a.core.compressed_size(kSource, 300, -1), 300u);
  EXPECT_EQ(a.core.compressed_size(kSource, 300, 3), 300u);
  // A compressor that cannot allocate leaves the length at n; its 0 is freed too.
  a.fail_allocations();
  const std::size_t frees = a.seen(kFree).size();
  EXPECT_EQ(a.core.compressed_size(kSource, 300, 0), 300u);
  EXPECT_EQ(a.seen(kFree).size(), frees + 1);
  EXPECT_EQ(a.seen(kFree).back().args, (Words{0}));
}

TEST(BestMethod, SmallestLengthWithTiesToTheSimplerCoding) {
  // Lengths (b0, b1, b2) of the three compressors, through table entries of their own.
  struct Case {
    std::int32_t b0, b1, b2, n;
    std::int32_t method, smallest;
  };
  const Case cases[] = {
      {16, 24, 12, 8, -2, 8},   // nothing shrinks
      {8, 9, 9, 8, -2, 8},      // equal to n: stored wins
      {4, 4, 4, 8, 0, 4},       // BIBD over WIBD over zlib
      {5, 4, 4, 8, 1, 4},
      {5, 4, 3, 8, 2, 3},
      {5, 6, 5, 8, 0, 5},
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.put_i32s(kCompressorTable, {0x401000, 0x401010, 0x401020});
    const std::int32_t lengths[] = {c.b0, c.b1, c.b2};
    const std::string compressors[] = {"engine_00401000", "engine_00401010", "engine_00401020"};
    a.host.during = [&](const SeenCall& call) {
      for (int m = 0; m < 3; ++m) {
        if (call.name == compressors[m]) a.put(call.args[2], lengths[m]);
      }
    };
    EXPECT_EQ(a.core.best_method(kSource, c.n, kLength), c.method) << c.b0 << " " << c.b1 << " " << c.b2;
    EXPECT_EQ(a.i32(kLength), c.smallest);
    EXPECT_EQ(a.seen("engine_00401000")[0].args, (Words{kSource, static_cast<std::uint32_t>(c.n), 0x7FF00870}));
  }
}

TEST(CompressResource, TheRecordsMethodOrStoredOnFailure) {
  const auto record = [](CoreArena& a, std::int32_t method) {
    a.put_i32s(kRecord + 32, {method, static_cast<int>(0x20000800), 300, 0});
  };
  {  // Compressed, and the data released on request.
    Codings a;
    a.put_text(kSource, std::string(300, 'x'));
    record(a, 0);
    const std::uint32_t block = a.core.compress_resource(kRecord, kSource, 1);
    EXPECT_EQ(a.bytes(block, 4), "\xFFx\x2Dx");
    EXPECT_EQ(a.i32s(kRecord + 32, 4), (std::vector<int>{0, 0x20000800, 300, 4}));
    EXPECT_EQ(a.words_of(kFree), (Words{kHeap, kSource}));
  }
  {  // A failing compressor: the data itself, the record marked stored.
    Codings a;
    a.fail_allocations();
    record(a, 1);
    EXPECT_EQ(a.core.compress_resource(kRecord, kSource, 1), kSource);
    EXPECT_EQ(a.i32s(kRecord + 32, 4), (std::vector<int>{-2, 0x20000800, 300, 300}));
    EXPECT_TRUE(a.seen(kFree).empty());
  }
  for (const std::int32_t method : {-2, -1, 3, -7}) {
    Codings a;
    record(a, method);
    EXPECT_EQ(a.core.compress_resource(kRecord, kSource, 1), kSource) << method;
    EXPECT_EQ(a.i32s(kRecord + 32, 4), (std::vector<int>{-2, 0x20000800, 300, 300})) << method;
    EXPECT_EQ(a.seen(kLogError).size(), method < -2 ? 1u : 0u) << method;
    if (method < -2) {
      EXPECT_EQ(a.seen(kLogError)[0].args, (Words{0x54B5C8}));
    }
    EXPECT_TRUE(a.seen(kMalloc).empty()) << method;
  }
}

TEST(CompressorTable, OtherEntriesAreCalledByRetailAddress) {
  CoreArena a;
  a.host.answers["engine_00401230"] = 0x30004000;
  EXPECT_EQ(a.core.call_wrapper(0x401230, 1, 2, 3), 0x30004000u);
  EXPECT_EQ(a.seen("engine_00401230")[0].args, (Words{1, 2, 3}));
  // The table's own compressors run here, not by address.
  a.put_text(kSource, "q");
  a.bump_heap(kHeap, {kMalloc});
  EXPECT_EQ(a.bytes(a.core.call_wrapper(0x4E9200, kSource, 1, 0), 3), std::string("\x01\0q", 3));
  EXPECT_TRUE(a.seen("engine_004e9200").empty());
}

}  // namespace
}  // namespace plankrun::testing
