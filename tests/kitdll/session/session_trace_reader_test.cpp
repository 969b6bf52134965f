// The session trace read back: a trace the session module writes reads back
// header and records; malformed files give their reason and no record; the
// words of a session image are read only inside it.

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "kitdll/session/block_hash.h"
#include "kitdll/session/standalone_session.h"
#include "kitdll/seams/host_links.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/process_end.h"
#include "tests/support/session_files.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

using kitdll::kTraceBlockBytes;
using kitdll::kTracedBytes;
using kitdll::kTracedStart;

// Drives the real session through four deliveries and reads its file back, so writer and reader
// are checked against each other and against fixed header values.
TEST(SessionTraceReader, TheTraceTheSessionWritesReadsBackItsHeaderAndRecords) {
  commit_guest(kTracedStart, kTracedBytes + 0x200);
  std::memset(test_arena() + kTracedStart, 0, kTracedBytes);
  kitdll::connect_host_links({});
  TempDir dir;
  // No interval is given, so the default of 2 applies and the records fall at deliveries 2 and 4.
  // The throw_end hook lets the stop be caught as an exit code instead of ending the test process.
  kitdll::reset_session({table_environment({{"PLANKRUN_SESSION_TRACE", "4"}, {"PLANKRUN_LOG_DIR", dir.path().string()}}),
                         &throw_end});
  ::testing::internal::CaptureStdout();
  constexpr std::uint32_t kChanged = 0x700000;
  for (int delivery = 1; delivery <= 4; ++delivery) {
    // The change and the single poll fall between the two records. The first must therefore show
    // zero memory and 0 polls, the second the changed block and 1 poll.
    if (delivery == 3) {
      poke_word(kChanged, 0x12345678);
      kitdll::session_after_poll();
    }
    EXPECT_EQ(end_code([] { kitdll::session_on_delivery(); }), delivery == 4 ? 0 : -1) << delivery;
  }
  ::testing::internal::GetCapturedStdout();

  const SessionTrace trace = read_session_trace(read_file(dir / "session.trace"));
  EXPECT_EQ(trace.block_bytes, 65536u);
  EXPECT_EQ(trace.every, 2u);
  // 0x24B7E3C bytes are 587 full blocks of 65536 and a rest of 0x7E3C bytes, which takes a shorter
  // block of its own.
  EXPECT_EQ(trace.blocks, 588u);
  EXPECT_EQ(trace.version, 1u);
  EXPECT_EQ(trace.start, 0x524000u);
  EXPECT_EQ(trace.bytes, 0x24B7E3Cu);
  ASSERT_EQ(trace.records.size(), 2u);
  // (0x700000 - 0x524000) / 0x10000 is 0x1D, so the poked word lies in block 29.
  const std::uint32_t changed = (kChanged - kTracedStart) / kTraceBlockBytes;
  // The expected hash is computed from a full block of zero words, without masks, so it holds for
  // full-sized blocks but is not meant for the short last one.
  const std::vector<std::uint32_t> zeros(kTraceBlockBytes / 4);
  const std::uint32_t zero_hash = kitdll::block_hash(zeros, {});
  for (std::size_t r = 0; r < 2; ++r) {
    const SessionTraceRecord& record = trace.records[r];
    EXPECT_EQ(record.delivery, 2 * (r + 1));
    EXPECT_EQ(record.polls, r);
    ASSERT_EQ(record.hashes.size(), 588u);
    EXPECT_EQ(record.hashes[0], zero_hash);
    EXPECT_EQ(record.hashes[changed] == zero_hash, r == 0) << "the block changed before the second record";
  }
  // Building from the parsed trace must give the same bytes, so no field may be lost or reordered
  // on the way through.
  EXPECT_EQ(build_session_trace(trace), read_file(dir / "session.trace"));
}

// Two blocks of 16 bytes match the 32 traced bytes, and each record takes 16 bytes: delivery,
// polls and two hashes. Record 1, for example, is delivery 6, 1 poll, hashes 0xA1 and 0xB1.
// Different values everywhere make swapped fields visible.
SessionTrace small_trace(std::size_t records) {
  SessionTrace trace{.block_bytes = 16, .every = 3, .blocks = 2, .version = 1, .start = 0x1000, .bytes = 32, .records = {}};
  for (std::uint32_t r = 0; r < records; ++r) trace.records.push_back({3 * (r + 1), r, {0xA0 + r, 0xB0 + r}});
  return trace;
}

TEST(SessionTraceReader, AHeaderAloneHasNoRecordsAndBuiltRecordsReadBack) {
  EXPECT_TRUE(read_session_trace(build_session_trace(small_trace(0))).records.empty());
  const SessionTrace three = read_session_trace(build_session_trace(small_trace(3)));
  EXPECT_EQ(three.records, small_trace(3).records);
  EXPECT_EQ(three.every, 3u);
  EXPECT_EQ(three.start, 0x1000u);
}

TEST(SessionTraceReader, MalformedFilesGiveTheirReason) {
  const std::string good = build_session_trace(small_trace(2));
  std::string magic = good;
  // Index 6 is the version digit inside the magic, so this file begins with "PNSESS2" and is
  // otherwise intact.
  magic[6] = '2';
  SessionTrace huge = small_trace(0);
  // The record size becomes 8 + 4 * 4294967295 = 17179869188 bytes. In 32 bits that would wrap to
  // 4, and the 8 bytes appended below would pass for two whole records, so the size must be worked
  // out in 64 bits.
  huge.blocks = 0xFFFFFFFF;
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "session trace: 0 bytes, shorter than the 32-byte header"},
      {"a header cut short", good.substr(0, 31), "session trace: 31 bytes, shorter than the 32-byte header"},
      {"another magic", magic, "session trace: the file does not start with \"PNSESS1\""},
      {"the last record cut short", good.substr(0, good.size() - 1),
       "session trace: the last record is cut short: 15 of its 16 bytes (2 blocks)"},
      {"a block count no record can hold", build_session_trace(huge) + std::string(8, '\0'),
       "session trace: the last record is cut short: 8 of its 17179869188 bytes (4294967295 blocks)"},
  };
  for (const auto& c : cases) {
    try {
      read_session_trace(c.bytes);
      // Reached only when the read returns without throwing, which would otherwise let a malformed
      // file pass unnoticed.
      ADD_FAILURE() << c.name << ": read";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.reason) << c.name;
    }
  }
}

TEST(SessionTraceReader, ImageWordsAreReadOnlyInsideTheImage) {
  const std::string image = "\x01\x02\x03\x04\x05\x06\x07\x08";
  EXPECT_EQ(session_image_word(image, 0x524000, 0x524000), 0x04030201u);
  EXPECT_EQ(session_image_word(image, 0x524000, 0x524004), 0x08070605u);
  // These lie just below the image, at an offset with only three bytes left, one past the end, and
  // at an address where adding the word size would wrap around in 32 bits.
  for (const std::uint32_t outside : {0x523FFCu, 0x524005u, 0x524008u, 0xFFFFFFFFu}) {
    EXPECT_THROW(session_image_word(image, 0x524000, outside), std::runtime_error) << std::hex << outside;
  }
}

}  // namespace
}  // namespace plankrun::testing
