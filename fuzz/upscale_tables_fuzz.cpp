// The upscale pass's two tables, the dump index and the class table, read
// from the input written to a file: every row kept is under a key text with
// its codes in range, and the rows written again in the tables' own tab
// format read back the same.

#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"
#include "launcher/texture/upscale/inputs.h"
#include "shared/hal/texture_key_text.h"
#include "tests/support/temp_dir.h"

namespace upscale = bowlside2::upscale;

namespace {

// Indexed by the row's alpha and wrap codes, so the order of the words must match the codes
// read_index gives.
constexpr const char* kAlphaWords[] = {"opaque", "cutout", "smooth"};
constexpr const char* kWrapWords[] = {"none", "wrap", "clamp", "both"};

// Writes rows back as the tab-separated index; alpha 1 and wrap 3 become "cutout" and "both".
// Format and uses are fixed words because same() does not compare them. The header ends in a bare
// newline and the rows in CR LF, so the reader has to take both endings.
std::string index_text(const upscale::DumpIndex& rows) {
  std::string text = "# key\twidth\theight\tformat\talpha\tuses\twrap\tfile\tvolatile\n";
  for (const auto& [key, row] : rows) {
    text += key + "\t" + std::to_string(row.width) + "\t" + std::to_string(row.height) + "\targb1555\t" +
            kAlphaWords[row.alpha] + "\t1\t" + kWrapWords[row.wrap] + "\t" + key + ".png\t" +
            (row.is_volatile ? "1" : "0") + "\r\n";
  }
  return text;
}

bool same(const upscale::DumpIndex& a, const upscale::DumpIndex& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || i->second.width != j->second.width || i->second.height != j->second.height ||
        i->second.alpha != j->second.alpha || i->second.wrap != j->second.wrap ||
        i->second.is_volatile != j->second.is_volatile) {
      return false;
    }
  }
  return true;
}

// read_index must succeed on any input, even one that yields no rows, unlike read_classes.
void check_index(const std::filesystem::path& path) {
  upscale::DumpIndex rows;
  std::string error;
  FUZZ_REQUIRE(upscale::read_index(path, rows, error));
  for (const auto& [key, row] : rows) {
    // The code ranges have to be checked before index_text uses them as indices into the word
    // tables.
    FUZZ_REQUIRE(plankrun::hal::is_texture_key_text(key) && row.alpha <= 2 && row.wrap <= 3);
  }
  const std::filesystem::path again = plankrun::fuzz::work_folder() / "index-again.txt";
  plankrun::testing::write_file(again, index_text(rows));
  upscale::DumpIndex reread;
  FUZZ_REQUIRE(upscale::read_index(again, reread, error) && same(rows, reread));
}

// The one failure accepted is a table without rows, which must also leave the output empty.
// Otherwise the rows are written with filler in the two middle columns and must read back equal;
// the hash is not compared, as the rewritten text may differ from the input.
void check_classes(const std::filesystem::path& path) {
  upscale::ClassTable classes;
  std::uint64_t hash = 0;
  std::string error;
  if (!upscale::read_classes(path, classes, hash, error)) {
    FUZZ_REQUIRE(classes.empty() && error.starts_with("no rows in "));
    return;
  }
  std::string text;
  for (const auto& [key, kind] : classes) {
    FUZZ_REQUIRE(plankrun::hal::is_texture_key_text(key));
    text += key + "\tx\t0\t" + (kind == upscale::Class::world ? "world" : "2d") + "\n";
  }
  const std::filesystem::path again = plankrun::fuzz::work_folder() / "classes-again.txt";
  plankrun::testing::write_file(again, text);
  upscale::ClassTable reread;
  FUZZ_REQUIRE(upscale::read_classes(again, reread, hash, error) && reread == classes);
}

}  // namespace

// Both readers get the same file, whichever table it resembles. The rewritten tables go under
// other names, so the input is still intact for the second check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = plankrun::fuzz::input_file("table.txt", data, size);
  check_index(path);
  check_classes(path);
  return 0;
}
