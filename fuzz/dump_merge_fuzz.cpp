// The texture dump merge over a merged index of any bytes: it is read, its
// rows kept under safe keys with exactly ten fields each, and merging the
// index it wrote again changes nothing.

#include <algorithm>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"
#include "launcher/texture/setup/dump_merge.h"
#include "tests/support/temp_dir.h"

namespace setup = bowlside2::upscale_setup;

namespace {

bool is_merged_row(const std::string& line) {
  if (std::count(line.begin(), line.end(), '\t') != 9 || line.find('\t') != 16) return false;
  return std::all_of(line.begin(), line.begin() + 16,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path output = plankrun::fuzz::work_folder() / "TextureDump";
  std::filesystem::remove_all(output);
  std::filesystem::create_directories(output);
  plankrun::fuzz::input_file("TextureDump/index.tsv", data, size);
  std::string error;
  const std::int32_t rows = setup::merge_dumps({}, output, error);
  FUZZ_REQUIRE(rows >= 0);
  const std::string text = plankrun::testing::read_file(output / "index.tsv");
  const std::string header = std::string(setup::kIndexHeader) + "\n";
  FUZZ_REQUIRE(text.starts_with(header) && text.ends_with("\n"));
  std::int32_t lines = 0;
  for (std::size_t at = header.size(); at < text.size(); ++lines) {
    const std::size_t end = text.find('\n', at);
    FUZZ_REQUIRE(is_merged_row(text.substr(at, end - at)));
    at = end + 1;
  }
  FUZZ_REQUIRE(lines == rows);
  FUZZ_REQUIRE(setup::merge_dumps({}, output, error) == rows);
  FUZZ_REQUIRE(plankrun::testing::read_file(output / "index.tsv") == text);
  return 0;
}
