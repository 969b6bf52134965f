/*
 * Assembles a PE32 file in one string, front to back, so each part's offset is simply the string
 * length when it is appended. The two header helpers return finished pieces, and the section table
 * needs their sizes to work out where raw bytes will land.
 */
#include "tests/support/pe_builder.h"

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

namespace {

constexpr std::uint16_t kOptionalHeaderSize = 224;

std::string file_header(const PeFile& file) {
  std::string out;
  append_u16(out, 0x14C);  // machine: i386
  append_u16(out, static_cast<std::uint16_t>(file.sections.size()));
  append_u32(out, file.time_stamp);
  append_u32(out, 0);  // symbol table
  append_u32(out, 0);  // symbol count
  append_u16(out, kOptionalHeaderSize);
  append_u16(out, 0x010F);  // executable, 32-bit
  return out;
}

std::string optional_header(const PeFile& file) {
  std::string out(kOptionalHeaderSize, '\0');
  put_u32(out, 0, 0x10B);  // PE32 magic (two bytes) and linker version
  put_u32(out, 28, file.image_base);
  put_u32(out, 32, 0x1000);  // section alignment
  put_u32(out, 36, 0x200);   // file alignment
  put_u32(out, 56, file.size_of_image);
  put_u32(out, 92, 16);  // number of data directories
  return out;
}

}  // namespace

std::string build_pe(const PeFile& file) {
  std::string out(file.header_offset, '\0');
  out[0] = 'M';
  out[1] = 'Z';
  // The field takes bytes 60 to 63, so a shorter DOS header has no room for it and goes without.
  if (out.size() >= 64) put_u32(out, 60, file.header_offset);
  out += std::string("PE\0\0", 4);
  out += file_header(file);
  out += optional_header(file);

  // The first raw byte directly follows the section table: with the default header offset and one
  // section, 128 + 4 + 20 + 224 + 40 = 416.
  std::uint32_t raw_at = static_cast<std::uint32_t>(out.size() + 40 * file.sections.size());
  for (const PeSection& section : file.sections) {
    std::string header = section.name.substr(0, 8);
    header.resize(8, '\0');
    append_u32(header, section.virtual_size);
    append_u32(header, section.virtual_address);
    append_u32(header, section.raw_size.value_or(static_cast<std::uint32_t>(section.raw.size())));
    append_u32(header, section.raw_pointer.value_or(raw_at));
    header.resize(36, '\0');  // relocations and line numbers
    append_u32(header, section.characteristics);
    out += header;
    // Advances by the bytes really appended, so an overridden raw_size or raw_pointer leaves the
    // later sections' offsets correct.
    raw_at += static_cast<std::uint32_t>(section.raw.size());
  }
  for (const PeSection& section : file.sections) out += section.raw;
  return out;
}

}  // namespace plankrun::testing
