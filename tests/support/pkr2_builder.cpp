/*
 * Encodes payloads in the package's four forms and lays them out behind two levels of tables.
 * Sizes are fixed at 16 bytes for the header, 40 per directory record and 48 per file record, so
 * all offsets are computed before any payload is written. The entry helpers fill in matching
 * sizes, while the package builder writes whatever an entry holds, which lets tests pass
 * inconsistent ones.
 */
#include "tests/support/pkr2_builder.h"

#include <zlib.h>

#include <stdexcept>

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

namespace {

// A name of 32 bytes or more fills the field and leaves no NUL; a shorter one is padded with NULs.
std::string name_field(const std::string& name) {
  std::string field = name.substr(0, 32);
  field.resize(32, '\0');
  return field;
}

// Writes pairs of a count and a byte, the count taking two bytes when wide. With a limit of 255,
// 300 equal bytes become the pairs 255 and 45. The limit must fit the count's width, and empty
// content gives no pairs.
std::string run_length(const std::string& content, std::uint32_t longest, bool wide) {
  std::string out;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t run = 1;
    while (at + run < content.size() && run < longest && content[at + run] == content[at]) ++run;
    if (wide) append_u16(out, static_cast<std::uint16_t>(run));
    else out.push_back(static_cast<char>(run));
    out.push_back(content[at]);
    at += run;
  }
  return out;
}

std::size_t file_record_count(const std::vector<Pkr2Directory>& directories) {
  std::size_t count = 0;
  for (const Pkr2Directory& directory : directories) count += directory.files.size();
  return count;
}

}  // namespace

Pkr2File pkr2_raw(const std::string& name, const std::string& content) {
  return {name, -2, content, static_cast<std::uint32_t>(content.size())};
}

Pkr2File pkr2_bibd(const std::string& name, const std::string& content) {
  return {name, 0, run_length(content, 0xFF, false), static_cast<std::uint32_t>(content.size())};
}

Pkr2File pkr2_wibd(const std::string& name, const std::string& content) {
  return {name, 1, run_length(content, 0xFFFF, true), static_cast<std::uint32_t>(content.size())};
}

Pkr2File pkr2_zlib(const std::string& name, const std::string& content) {
  // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the real
  // length, to which the buffer is then cut.
  uLongf length = compressBound(static_cast<uLong>(content.size()));
  std::string stored(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(stored.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
                static_cast<uLong>(content.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  stored.resize(length);
  return {name, 2, stored, static_cast<std::uint32_t>(content.size())};
}

// Must follow the same layout as build_pkr2. With two directories of 3 and 1 files, the second
// directory's first record is at 16 + 80 + 144 = 240.
std::size_t pkr2_file_record_offset(const std::vector<Pkr2Directory>& directories, std::size_t directory,
                                    std::size_t file) {
  std::size_t at = 16 + 40 * directories.size();
  for (std::size_t d = 0; d < directory; ++d) at += 48 * directories[d].files.size();
  return at + 48 * file;
}

std::string build_pkr2(const std::vector<Pkr2Directory>& directories, std::uint32_t header_word) {
  std::string out = "PKR2";
  append_u32(out, header_word);
  append_u32(out, static_cast<std::uint32_t>(directories.size()));
  append_u32(out, static_cast<std::uint32_t>(file_record_count(directories)));

  std::size_t table_at = 16 + 40 * directories.size();
  for (const Pkr2Directory& directory : directories) {
    out += name_field(directory.name);
    append_u32(out, static_cast<std::uint32_t>(table_at));
    append_u32(out, static_cast<std::uint32_t>(directory.files.size()));
    table_at += 48 * directory.files.size();
  }
  // The running table offset now stands just past the last file record, which is where the
  // payloads begin.
  std::size_t payload_at = table_at;
  for (const Pkr2Directory& directory : directories) {
    for (const Pkr2File& file : directory.files) {
      out += name_field(file.name);
      append_u32(out, static_cast<std::uint32_t>(file.marker));
      append_u32(out, static_cast<std::uint32_t>(payload_at));
      append_u32(out, static_cast<std::uint32_t>(file.stored.size()));
      append_u32(out, file.decoded_size);
      payload_at += file.stored.size();
    }
  }
  for (const Pkr2Directory& directory : directories) {
    for (const Pkr2File& file : directory.files) out += file.stored;
  }
  return out;
}

}  // namespace plankrun::testing
