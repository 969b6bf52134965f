// make_launcher_resources <output.cpp>: draws the launcher's icon images and
// logo, encodes them as PNG and writes the C++ source of the launcher's
// resource table (see resource_table.h).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/resources/art/launcher_art.h"
#include "launcher/resources/resources.h"
#include "shared/texture/png.h"
#include "shared/whole_file/whole_file.h"

namespace {

using bowlside2::png::Image;

struct Entry {
  const char* kind;  // a ResourceKind enumerator
  int id;
  std::vector<std::uint8_t> png;
};

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kLogoSize = 96;

std::vector<Entry> draw_resources() {
  std::vector<Entry> entries;
  for (int size : kIconSizes)
    entries.push_back({"icon", bowlside2::kIconGroupResource,
                       bowlside2::png::encode(bowlside2::art::draw_icon(size), true)});
  entries.push_back({"raw_data", bowlside2::kLogoResource,
                     bowlside2::png::encode(bowlside2::art::draw_logo(kLogoSize), true)});
  return entries;
}

std::string source_of(const std::vector<Entry>& entries) {
  std::string out =
      "// Written by make_launcher_resources at build time; do not edit.\n"
      "#include \"launcher/resources/resource_table.h\"\n\n"
      "namespace bowlside2::resources {\n\nnamespace {\n\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    out += "constexpr std::uint8_t kBytes" + std::to_string(i) + "[] = {";
    for (size_t k = 0; k < entries[i].png.size(); ++k) {
      out += (k % 20 == 0) ? "\n   " : "";
      out += " " + std::to_string(entries[i].png[k]) + ",";
    }
    out += "\n};\n";
  }
  out += "\nconstexpr EmbeddedResource kResources[] = {\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    out += "    {ResourceKind::" + std::string(entries[i].kind) + ", " + std::to_string(entries[i].id) +
           ", kBytes" + std::to_string(i) + "},\n";
  }
  out +=
      "};\n\n}  // namespace\n\n"
      "std::span<const EmbeddedResource> embedded_resources() { return kResources; }\n\n"
      "}  // namespace bowlside2::resources\n";
  return out;
}

// Writes beside the target and renames, so that an interrupted run never
// leaves a half source that a later build would take as up to date.
bool write_whole(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  return plankrun::files::write_whole_file(temporary, text) && plankrun::files::replace_with(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_launcher_resources <output.cpp>\n");
    return 2;
  }
  if (!write_whole(argv[1], source_of(draw_resources()))) {
    std::fprintf(stderr, "make_launcher_resources: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
