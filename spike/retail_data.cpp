/*
 * Turns the bytes of a retail file into parts at guest offsets, or into a rejection line with no
 * parts. read_retail_data chooses the form: the static-image magic is tried first, then the NT
 * headers. Both readers check the identity of the build before they look at blocks or sections,
 * and drop the parts gathered so far as soon as one lies outside the retail image. No block bytes
 * are copied; lay_retail_data does that later from the same buffer.
 */
#include "spike/retail_data.h"

#include <algorithm>

#include "shared/static_image/pe_file.h"
#include "shared/static_image/static_image_reader.h"
#include "spike/guest_layout.h"
#include "shared/text_format/text_format.h"

namespace plankrun::spike {

namespace si = plankrun::static_image;

namespace {

constexpr std::uint64_t kSmallestInput = 64;
constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint64_t kMachineField = 4;  // from the NT headers' start
constexpr std::size_t kSectionNameSize = 8;

std::string not_the_retail_build(const std::string& path, std::uint32_t time_stamp, std::uint32_t size_of_image) {
  return text::format("rejected: %s is not the retail build the natives target (timestamp %08x, size of image %08x)\n",
                path.c_str(), time_stamp, size_of_image);
}

std::string outside(const std::string& path) {
  return text::format("rejected: %s has a section outside the retail image\n", path.c_str());
}

// The sum is taken in 64 bits, so the 32-bit address and length of a section cannot wrap around
// and pass. A part that ends exactly at kRetailEnd is accepted.
bool ends_inside_retail_range(std::uint64_t address, std::uint64_t length) {
  return address >= kImageBase && address + length <= kRetailEnd;
}

RetailData read_static_image(const si::ByteView file, const std::string& path) {
  RetailData data;
  data.form = RetailForm::kStaticImage;
  const auto header = si::read_static_image_header(file);  // the file holds at least 64 bytes
  if (!header || !si::is_retail_layout(*header)) {
    // A header that could not be read at all is reported with zeros for both values.
    data.rejection = not_the_retail_build(path, header ? header->time_stamp : 0, header ? header->size_of_image : 0);
    return data;
  }
  // The whole table is read before any block's bytes, so a table cut short
  // is told apart from block bytes that run past the end.
  const si::StaticImageBlocks blocks = si::read_static_image_blocks(file, *header);
  if (blocks.status == si::BlockStatus::kTableTruncated) {
    data.rejection = text::format("rejected: %s is a truncated static-data image\n", path.c_str());
    return data;
  }
  if (blocks.status == si::BlockStatus::kDataTruncated) {
    data.rejection = outside(path);
    return data;
  }
  for (const si::Part& block : blocks.blocks) {
    if (!si::inside_retail_image(block)) {
      data.rejection = outside(path);
      data.parts.clear();
      return data;
    }
    main::Part part;
    // Blocks carry absolute guest addresses while parts hold offsets; lay_retail_data adds the
    // base back.
    part.offset = block.address - kImageBase;
    part.data = block.data;
    part.length = block.size;
    // A block has only one size, so all three fields get it, and the name stays empty.
    part.virtual_size = block.size;
    part.raw_size = block.size;
    data.parts.push_back(part);
  }
  return data;
}

std::string section_name(const si::ByteView file, std::uint64_t header_at) {
  std::string name(reinterpret_cast<const char*>(file.data() + header_at), kSectionNameSize);
  // Short names are padded with NULs and full ones have none. ".text" followed by three NULs is
  // cut to 5 characters; for an 8-character name find gives npos, and min keeps all 8.
  name.resize(std::min(name.find('\0'), name.size()));
  return name;
}

RetailData read_executable(const si::ByteView file, const si::NtHeaders& nt, const std::string& path) {
  RetailData data;
  data.form = RetailForm::kExecutable;
  const auto machine = si::read_u16(file, nt.offset + kMachineField);  // inside the checked headers
  if (!nt.has_signature || machine != kMachineI386 || nt.time_stamp != retail_build::kTimeStamp ||
      nt.size_of_image != kSizeOfImage || nt.image_base != kImageBase) {
    data.rejection = not_the_retail_build(path, nt.time_stamp, nt.size_of_image);
    return data;
  }
  const std::uint64_t table = si::section_table_offset(nt);
  // section_name reads from the table without a bounds check of its own, so the whole table must
  // be known to fit before the loop starts.
  if (!si::fits(file, table, si::kSectionHeaderSize * nt.section_count)) {
    data.rejection = text::format("rejected: %s is a truncated executable: its section table runs past the end of the file\n",
                            path.c_str());
    return data;
  }
  const std::vector<si::SectionHeader> headers = si::section_headers(file, nt);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const si::SectionHeader& header = headers[i];
    main::Part part;
    part.offset = header.virtual_address;
    // Only bytes that are both in the file and in the section are copied. Virtual size 0x3000 with
    // raw size 0x1200 gives 0x1200, and the rest gets no file bytes; virtual size 0x1100 with raw
    // size 0x1200 gives 0x1100, which leaves out the file padding.
    part.length = std::min(header.virtual_size, header.size_of_raw_data);
    part.name = section_name(file, table + si::kSectionHeaderSize * i);
    part.virtual_size = header.virtual_size;
    part.raw_size = header.size_of_raw_data;
    part.code = (header.characteristics & si::kCodeSectionFlag) != 0;
    if (!ends_inside_retail_range(kImageBase + part.offset, part.length)) {
      data.rejection = outside(path);
      data.parts.clear();
      return data;
    }
    // The natives replace all retail code; data whose bytes are not all in
    // the file stays zero.
    if (!part.code && si::fits(file, header.pointer_to_raw_data, part.length)) {
      part.data = file.data() + header.pointer_to_raw_data;
    }
    // Code sections are kept in the list with null data, so they are still printed when the parts
    // are laid out.
    data.parts.push_back(std::move(part));
  }
  return data;
}

}  // namespace

RetailData read_retail_data(const std::vector<std::uint8_t>& bytes, const std::string& path) {
  const si::ByteView file(bytes);
  RetailData data;
  // An empty buffer is turned away here too, before any header is read.
  if (file.size() < kSmallestInput) {
    data.rejection = text::format("rejected: %s is not readable\n", path.c_str());
    return data;
  }
  if (si::has_static_image_magic(file)) return read_static_image(file, path);
  const auto nt = si::read_nt_headers(file);
  if (!nt) {
    data.rejection = text::format("rejected: %s is not a PE file\n", path.c_str());
    return data;
  }
  return read_executable(file, *nt, path);
}

}  // namespace plankrun::spike
