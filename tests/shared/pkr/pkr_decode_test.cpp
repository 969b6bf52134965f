/*
 * Checks how payloads of each kind decode, using packages with one entry whose marker, stored
 * bytes and declared size are chosen freely. The declared size is binding: a stream that yields
 * fewer or more bytes is refused with an error. A child process with limited memory shows that a
 * size the stream cannot back is refused before it is allocated. The last test reaches an entry by
 * its archive path instead of its index.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/pkr/pkr_archive.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pkr2_builder.h"

namespace plankrun::assets {
namespace {

using testing::build_pkr2;
using testing::Pkr2File;
using testing::to_bytes;
using testing::to_string;

constexpr const char* kPath = "pack.pkr";

// An archive with one entry of the given kind, stored bytes and decoded size.
PkrArchive one_entry(std::int32_t marker, const std::string& stored, std::uint32_t decoded_size) {
  return PkrArchive::parse(to_bytes(build_pkr2({{"d", {Pkr2File{"f", marker, stored, decoded_size}}}})), kPath);
}

// Turns both outcomes into one string, so the table can list errors beside decoded bytes; the
// prefix keeps the two apart.
std::string decoded_or_error(const PkrArchive& archive) {
  try {
    return to_string(archive.decode(0));
  } catch (const PkrFormatError& e) {
    return std::string("error: ") + e.what();
  }
}

TEST(PkrDecode, RunLengthAndZlibStreams) {
  const std::string zlib_hello = testing::pkr2_zlib("f", "hello, hello, hello").stored;
  // A mebibyte of zeros shrinks to a very short stream, which shows that the limit on declared
  // sizes still lets a genuine high ratio through.
  const std::string zlib_zeros = testing::pkr2_zlib("f", std::string(1 << 20, '\0')).stored;
  std::string zlib_damaged = zlib_hello;
  zlib_damaged[zlib_damaged.size() - 1] ^= 0x55;  // the Adler-32 check fails

  struct Case {
    const char* what;
    std::int32_t marker;
    std::string stored;
    std::uint32_t decoded_size;
    std::string result;
  };
  const std::string p = kPath;
  // BIBD is pairs of a count byte and a value byte: 03 41 02 42 is three A and two B, five bytes.
  // Declaring 6 leaves the stream short, and declaring 4 makes the second run too long. WIBD
  // differs in its two-byte count, low byte first, so 00 01 means 256. A count of 0 is refused
  // with the same message as a run that is too long. Strings with NUL bytes need an explicit
  // length.
  const std::vector<Case> cases = {
      {"raw", -2, "as is", 5, "as is"},
      {"BIBD", 0, "\x03\x41\x02\x42", 5, "AAABB"},
      {"BIBD short", 0, "\x03\x41\x02\x42", 6, "error: PKR BIBD stream ends before decoded size: " + p},
      {"BIBD run too long", 0, "\x03\x41\x02\x42", 4, "error: PKR BIBD run exceeds decoded size: " + p},
      {"BIBD count 0", 0, std::string("\x00\x41", 2), 1, "error: PKR BIBD run exceeds decoded size: " + p},
      {"BIBD odd byte", 0, "\x03\x41\x02", 5, "error: PKR BIBD stream is truncated: " + p},
      {"BIBD empty", 0, "", 0, ""},
      {"WIBD 256", 1, std::string("\x00\x01\x7F", 3), 256, std::string(256, '\x7F')},
      {"WIBD short", 1, std::string("\x02\x00\x7F", 3), 3, "error: PKR WIBD stream ends before decoded size: " + p},
      {"WIBD run too long", 1, std::string("\x02\x00\x7F", 3), 1, "error: PKR WIBD run exceeds decoded size: " + p},
      {"WIBD count 0", 1, std::string("\x00\x00\x7F", 3), 1, "error: PKR WIBD run exceeds decoded size: " + p},
      {"WIBD two bytes left", 1, std::string("\x01\x00\x7F\x01\x00", 5), 2,
       "error: PKR WIBD stream is truncated: " + p},
      {"ZLIB", 2, zlib_hello, 19, "hello, hello, hello"},
      {"ZLIB decoded size too small", 2, zlib_hello, 18, "error: PKR ZLIB decode failed: " + p},
      {"ZLIB decoded size too large", 2, zlib_hello, 20, "error: PKR ZLIB decode failed: " + p},
      {"ZLIB damaged", 2, zlib_damaged, 19, "error: PKR ZLIB decode failed: " + p},
      {"ZLIB not a stream", 2, "plain", 5, "error: PKR ZLIB decode failed: " + p},
      // A declared size beyond what deflate can make of the stored bytes is
      // refused before anything of that size is allocated.
      {"ZLIB 4 GiB from no bytes", 2, "", 0xFFFFFFFF, "error: PKR ZLIB decode failed: " + p},
      {"ZLIB 4 GiB from a short stream", 2, zlib_hello, 0xFFFFFFFF, "error: PKR ZLIB decode failed: " + p},
      {"ZLIB of zeros, near the densest deflate", 2, zlib_zeros, 1 << 20, std::string(1 << 20, '\0')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decoded_or_error(one_entry(c.marker, c.stored, c.decoded_size)), c.result) << c.what;
  }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The two
// definitions are identical, so a compiler that offers both raises no redefinition error.
#define PKR_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PKR_TEST_ASAN 1
#endif

// True when the decode gives the reader's ZLIB error once the process may
// hold no more than 1 GiB of address space.
bool decode_error_within_a_gibibyte(const PkrArchive& archive) {
  // Sets the soft and the hard limit together for the whole process, and without privileges the
  // hard one cannot be raised again. Call this only in a child process, or the tests that follow
  // would run under the limit too.
  const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
  setrlimit(RLIMIT_AS, &limit);
  return decoded_or_error(archive) == std::string("error: PKR ZLIB decode failed: ") + kPath;
}

// In a child limited to 1 GiB of address space: a decode that reserved the
// declared 4 GiB would fail with std::bad_alloc instead of the reader's error.
TEST(PkrDecodeDeathTest, ADeclaredSizeTheStreamCannotBackIsNotAllocated) {
#ifdef PKR_TEST_ASAN
  // Returns from the test at once, so the child below is not started in such builds.
  GTEST_SKIP() << "the address sanitizer's shadow memory is larger than the limit";
#endif
  // The archive is built before the limit applies, which leaves the decode as the step under test.
  const PkrArchive archive = one_entry(2, "", 0xFFFFFFFF);
  // The statement runs in the child, and its exit code carries the answer: 0 for the expected
  // error, 1 for any other text. A std::bad_alloc is not caught by the helper, so it cannot end in
  // exit code 0.
  EXPECT_EXIT(std::exit(decode_error_within_a_gibibyte(archive) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(PkrDecode, ByArchivePath) {
  const PkrArchive archive = PkrArchive::parse(
      to_bytes(build_pkr2({{"maps", {testing::pkr2_bibd("m.bin", "mmmmnn")}}})), kPath);
  EXPECT_EQ(to_string(archive.decode("maps/m.bin")), "mmmmnn");
  try {
    archive.decode("maps/M.BIN");
    ADD_FAILURE() << "found an entry in other letter case";
  } catch (const PkrFormatError& e) {
    // This message ends in the entry path that was asked for, unlike the decode errors above,
    // which end in the package path.
    EXPECT_EQ(std::string(e.what()), "PKR entry was not found: maps/M.BIN");
  }
}

}  // namespace
}  // namespace plankrun::assets
