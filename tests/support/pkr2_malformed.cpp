/*
 * Derives broken packages from a small valid one, either by overwriting a single 32-bit field or
 * by building with an unacceptable name or set of paths. Each case carries the start of the
 * message expected for it. A case about a particular archive path also carries that path, and
 * expected_message joins the two.
 */
#include "tests/support/pkr2_malformed.h"

#include "tests/support/byte_fields.h"
#include "tests/support/pkr2_builder.h"

namespace plankrun::testing {

std::vector<MalformedPkr2> malformed_pkr2_packages() {
  // This package is 114 bytes: 16 of header, a 40-byte directory record, a 48-byte file record at
  // offset 56 and 10 payload bytes. The offsets in the cases below rest on that.
  const std::vector<Pkr2Directory> one = {{"levels", {pkr2_raw("a.bin", "0123456789")}}};
  const std::string good = build_pkr2(one);
  const std::size_t record = pkr2_file_record_offset(one, 0, 0);
  const auto size = static_cast<std::uint32_t>(good.size());
  // Patches a fresh copy each time, so one case's damage never reaches another.
  auto with_u32 = [&](std::size_t offset, std::uint32_t value) {
    std::string bytes = good;
    put_u32(bytes, offset, value);
    return bytes;
  };
  // The lone file is valid and empty, which leaves the directory name as the only thing to refuse.
  auto with_dir_name = [](const std::string& name) { return build_pkr2({{name, {pkr2_raw("a", "")}}}); };
  auto with_file_name = [](const std::string& name) { return build_pkr2({{"d", {pkr2_raw(name, "")}}}); };
  // Offset 12 is the header's total file count, raised to 1 although there are no directories to
  // hold a file.
  std::string one_file_no_directory = build_pkr2({});
  put_u32(one_file_no_directory, 12, 1);

  // In the directory record at 16, +32 is the file table's offset and +36 its file count. In a
  // file record, +32 is the marker, +36 the payload offset and +44 the decoded size. A file table
  // at 40 starts before the directory table ends at 56. A count of 0x40000000 times 48 bytes is a
  // multiple of 2^32, so a product kept in 32 bits would come out as zero. A payload at size - 9 =
  // 105 holds 10 bytes and ends at 115, one past the end.
  return {
      {"15 bytes", good.substr(0, 15), "PKR header is not PKR2: ", ""},
      {"other magic", "PKR1" + good.substr(4), "PKR header is not PKR2: ", ""},
      {"directory table past the end", with_u32(8, 0x10000000), "PKR directory table is outside the archive: ", ""},
      {"file table inside the directory table", with_u32(16 + 32, 40),
       "PKR directory entries are outside the archive: ", ""},
      {"file table past the end", with_u32(16 + 32, size + 1), "PKR directory entries are outside the archive: ", ""},
      {"too many file records", with_u32(16 + 36, 0x40000000), "PKR directory entries are outside the archive: ", ""},
      {"unterminated name", with_dir_name(std::string(32, 'x')), "PKR name is empty or unterminated: ", ""},
      {"empty name", with_file_name(""), "PKR name is empty or unterminated: ", ""},
      {"empty component", with_dir_name("levels//park"), "PKR directory contains an empty component: ", ""},
      {"backslash in a directory", with_dir_name("levels\\park"), "PKR name contains a path separator: ", ""},
      {"slash in a file name", with_file_name("a/b"), "PKR name contains a path separator: ", ""},
      {"backslash in a file name", with_file_name("a\\b"), "PKR name contains a path separator: ", ""},
      {"marker -1", with_u32(record + 32, 0xFFFFFFFFu), "PKR entry has an unsupported marker: ", ""},
      {"marker 3", with_u32(record + 32, 3), "PKR entry has an unsupported marker: ", ""},
      {"raw sizes differ", with_u32(record + 44, 12), "PKR raw entry has mismatched sizes: ", ""},
      {"payload offset past the end", with_u32(record + 36, size + 1), "PKR payload is outside the archive: ", ""},
      {"payload runs past the end", with_u32(record + 36, size - 9), "PKR payload is outside the archive: ", ""},
      {"file count without files", one_file_no_directory, "PKR file count does not match directory entries: ", ""},
      {"same directory twice",
       build_pkr2({{"levels", {pkr2_raw("a.bin", "")}}, {"levels", {pkr2_raw("a.bin", "")}}}),
       "PKR has a duplicate archive path: ", "levels/a.bin"},
      {"same path with a trailing slash",
       build_pkr2({{"levels", {pkr2_raw("a", "")}}, {"levels/", {pkr2_raw("a", "")}}}),
       "PKR has a duplicate archive path: ", "levels/a"},
      // Paths that name one file on disk two ways.
      {"dot directory", with_dir_name("."), "PKR directory contains a \".\" component: ", ""},
      {"dot component last", build_pkr2({{"d", {pkr2_raw("x", "1")}}, {"d/.", {pkr2_raw("x", "2")}}}),
       "PKR directory contains a \".\" component: ", ""},
      {"dot component first", with_dir_name("./levels"), "PKR directory contains a \".\" component: ", ""},
      {"dot component inside", with_dir_name("levels/./park"), "PKR directory contains a \".\" component: ", ""},
      {"dot file name", with_file_name("."), "PKR file name is \".\" or \"..\": ", ""},
      {"dot-dot file name", with_file_name(".."), "PKR file name is \".\" or \"..\": ", ""},
      {"a file inside a file",
       build_pkr2({{"d", {pkr2_raw("a", "file")}}, {"d/a", {pkr2_raw("b", "inside")}}}),
       "PKR has a path that is both a file and a folder: ", "d/a"},
      {"a file inside a later file",
       build_pkr2({{"d/a/", {pkr2_raw("b", "inside")}}, {"d", {pkr2_raw("a", "file")}}}),
       "PKR has a path that is both a file and a folder: ", "d/a"},
  };
}

// Each message already ends in a colon and a space, so the path is appended directly, as in "PKR
// has a duplicate archive path: levels/a.bin".
std::string expected_message(const MalformedPkr2& bad, const std::string& package_path) {
  return bad.message + (bad.archive_path.empty() ? package_path : bad.archive_path);
}

}  // namespace plankrun::testing
