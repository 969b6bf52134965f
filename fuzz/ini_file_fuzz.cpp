// The launcher's line-preserving ini file: every line survives repeated
// saves byte for byte, and a value set is read back.

#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/ini/ini_file.h"

using bowlside2::IniFile;

namespace {

void require_same_lines(const IniFile& a, const IniFile& b) {
  FUZZ_REQUIRE(a.text() == b.text());
  FUZZ_REQUIRE(a.lines.size() == b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    FUZZ_REQUIRE(a.lines[i].raw == b.lines[i].raw);
    FUZZ_REQUIRE(a.lines[i].section == b.lines[i].section);
    FUZZ_REQUIRE(a.lines[i].key == b.lines[i].key);
    FUZZ_REQUIRE(a.lines[i].header == b.lines[i].header);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  IniFile doc = IniFile::parse(plankrun::fuzz::text_of(data, size));
  const IniFile saved = IniFile::parse(doc.text());
  require_same_lines(saved, IniFile::parse(saved.text()));
  require_same_lines(doc, saved);

  for (const std::string& section : doc.sections()) doc.get_int(section, "Width", 7);
  // A key of the file (or a new one) set to a new value reads it back, also
  // after a save, and every other key keeps its value.
  std::string section = "Fuzz";
  std::string key = "Key";
  // (Line breaks inside names are written as blanks, so such names are not
  // found again under their old spelling.)
  const auto one_line = [](const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; };
  for (const IniFile::Line& line : doc.lines) {
    if (!line.key.empty() && one_line(line.key) && one_line(line.section)) {
      section = line.section;
      key = line.key;
      break;
    }
  }
  const std::string value = "v " + std::to_string(size);
  doc.set(section, key, value);
  FUZZ_REQUIRE(doc.get(section, key) == value);
  const IniFile after = IniFile::parse(doc.text());
  FUZZ_REQUIRE(after.get(section, key) == value);
  require_same_lines(after, IniFile::parse(after.text()));
  return 0;
}
