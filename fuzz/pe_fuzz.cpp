// The PE reader: the NT headers in both forms, the section table, the data
// sections and the rebuild of the 2000 release's data by a recipe whose rows
// read the file's data sections.

#include <array>

#include "fuzz/fuzz_check.h"
#include "runner/original_2000_rebuild.h"
#include "runner/runner_failure.h"
#include "shared/static_image/data_sections.h"
#include "shared/static_image/pe_file.h"
#include "shared/static_image/static_image_reader.h"

namespace {

namespace original_2000 = plankrun::original_2000;
namespace image = plankrun::static_image;

// Sections at two canonical addresses, copies out of the data at 0x410000 and
// 0x420000 (one not word-aligned, one too short for a word), literals, and
// pointer shifts.
constexpr std::array<original_2000::Section, 2> kSections = {{{0x518000, 0x40}, {0x524000, 0x20}}};
constexpr std::array<original_2000::Copy, 4> kCopies = {{
    {0x518000, 0x410001, 12}, {0x518010, 0x410010, 16}, {0x518020, 0x410020, 3}, {0x524000, 0x420000, 8}}};
constexpr std::array<std::uint8_t, 6> kLiteralBytes = {'L', 'I', 'T', 0x01, 0x00, 0x41};
constexpr std::array<original_2000::Literal, 2> kLiterals = {{{0x518021, 0, 2}, {0x524010, 2, 4}}};
constexpr std::array<original_2000::Breakpoint, 3> kBreakpoints = {
    {{0x400000, 0}, {0x410000, 0x108000}, {0x420000, -0x10}}};

bool inside(const image::Part& part, image::ByteView file) {
  return part.size == 0 ||
         (part.data >= file.data() && part.data + part.size <= file.data() + file.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const image::ByteView file(data, size);
  if (const auto header = image::read_nt_file_header(file)) image::section_headers(file, *header);
  const auto nt = image::read_nt_headers(file);
  if (!nt) return 0;
  for (const image::Part& part : image::data_sections(file, *nt)) FUZZ_REQUIRE(inside(part, file));

  const plankrun::runner::Recipe recipe{kSections, kCopies, kLiterals, kLiteralBytes, kBreakpoints};
  try {
    const std::vector<std::uint8_t> rebuilt = plankrun::runner::rebuild_original_2000(file, *nt, recipe);
    const auto header = image::read_static_image_header(rebuilt);
    FUZZ_REQUIRE(header && image::is_retail_layout(*header));
    const auto blocks = image::read_static_image_blocks(rebuilt, *header);
    FUZZ_REQUIRE(blocks.status == image::BlockStatus::kOk && blocks.blocks.size() == kSections.size());
  } catch (const plankrun::runner::RunnerFailure& failure) {
    FUZZ_REQUIRE(failure.exit_code() == plankrun::runner::kExitBadInput);
  }
  return 0;
}
