/*
 * Opening an image probes three places for a volume descriptor to learn the sector layout, then
 * walks the descriptors to choose one root directory. Path lookup descends from that root, listing
 * one directory at a time, and extraction copies a file's consecutive sectors. All reads move one
 * shared stream, and sector reads depend on the layout and name encoding settled while opening.
 * Nothing is cached, so each lookup reads its directories again.
 */
#include "launcher/import/disc_image.h"

#include <array>
#include <cstring>

#include "shared/ini/text.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

constexpr std::uint32_t kRawSectorBytes = 2352;
// The 33 fixed bytes of a directory record plus at least one identifier byte.
constexpr std::size_t kRecordMinimum = 34;
constexpr std::size_t kRootRecordOffset = 156;
constexpr std::uint32_t kFirstDescriptor = 16;
// Bounds the walk to 48 sectors when an image has no set terminator.
constexpr std::uint32_t kLastDescriptor = 63;

struct Probe {
  // Already includes `data_offset`, so the probe lands on the sector's data: 16 * 2352 + 24 =
  // 37656 for the last layout.
  std::uint64_t offset;  // of the first volume descriptor
  std::uint32_t sector_size;
  std::uint32_t data_offset;
};

// Where the first volume descriptor lies for each sector layout.
constexpr std::array<Probe, 3> kProbes{{
    {16 * 2048, 2048, 0},
    {16 * kRawSectorBytes + 16, kRawSectorBytes, 16},  // raw Mode 1
    {16 * kRawSectorBytes + 24, kRawSectorBytes, 24},  // raw Mode 2 Form 1
}};

// The identifier follows the type byte, so at least 6 bytes must be readable.
bool has_standard_identifier(const std::uint8_t* descriptor) { return std::memcmp(descriptor + 1, "CD001", 5) == 0; }

// Put together byte by byte, so neither the alignment of `p` nor the host's byte order matters.
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The escape sequences of the three Joliet levels.
bool is_joliet(const std::uint8_t* descriptor) {
  const std::uint8_t level = descriptor[90];
  return descriptor[88] == 0x25 && descriptor[89] == 0x2F && (level == 0x40 || level == 0x43 || level == 0x45);
}

// Big-endian UCS-2 units, each written as UTF-8 on its own; an odd last byte
// is ignored.
std::string from_ucs2(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) append_utf8(text, std::uint32_t{bytes[i]} << 8 | bytes[i + 1]);
  return text;
}

// The version suffix (";1") and one trailing dot go.
void clean_name(std::string& name) {
  // The version goes first because it hides the dot: "README.;1" becomes "README." and then
  // "README".
  const std::size_t version = name.find(';');
  if (version != std::string::npos) name.resize(version);
  if (!name.empty() && name.back() == '.') name.pop_back();
}

std::vector<std::string_view> path_components(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // Runs one step past the end so that the last component is stored too. Leading, doubled and
  // trailing separators add nothing: "/med//Movies/" gives "med" and "Movies".
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/' || path[i] == '\\') {
      if (i > start) components.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

// The extent, size and directory flag of a record of at least 34 bytes.
DiscImage::Entry fields_of(std::span<const std::uint8_t> record) {
  DiscImage::Entry entry;
  entry.extent = le32(&record[2]);
  entry.size = le32(&record[10]);
  entry.is_dir = (record[25] & 0x02) != 0;
  return entry;
}

}  // namespace

std::optional<DiscImage::Entry> DiscImage::entry_of(std::span<const std::uint8_t> record, bool joliet) {
  if (record.size() < kRecordMinimum) return std::nullopt;
  const std::size_t identifier_length = record[32];
  // A 34-byte record has room for a one-byte identifier (33 + 1); a length of 2 would need 35
  // bytes and is refused.
  if (33 + identifier_length > record.size()) return std::nullopt;
  Entry entry = fields_of(record);
  const std::span<const std::uint8_t> identifier = record.subspan(33, identifier_length);
  entry.name = joliet ? from_ucs2(identifier) : std::string(identifier.begin(), identifier.end());
  clean_name(entry.name);
  return entry;
}

bool DiscImage::read_at(std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
  // An earlier read past the end leaves the stream's error bits set, and without this every later
  // seek would fail.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  if (!in_) return false;
  in_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
  // A short read counts as failure, though the buffer may already be partly overwritten.
  return in_.gcount() == static_cast<std::streamsize>(count);
}

bool DiscImage::read_sector(std::uint32_t sector, std::uint8_t* buffer) {
  // Widened before multiplying: sector 2,000,000 of a raw image starts near byte 4,704,000,000,
  // beyond 32 bits.
  return read_at(std::uint64_t{sector} * sector_size_ + data_offset_, buffer, kSectorBytes);
}

std::unique_ptr<DiscImage> DiscImage::open(const std::filesystem::path& path, std::string& error) {
  std::unique_ptr<DiscImage> image(new DiscImage());
  image->in_.open(path, std::ios::binary);
  if (!image->in_) {
    error = "cannot open " + utf8_of(path);
    return nullptr;
  }
  const std::string file_name = utf8_of(path.filename());

  bool found = false;
  for (const Probe& probe : kProbes) {
    // Enough for the type byte and the identifier. A file too short for one probe simply moves on
    // to the next.
    std::uint8_t head[8];
    if (image->read_at(probe.offset, head, sizeof head) && has_standard_identifier(head)) {
      image->sector_size_ = probe.sector_size;
      image->data_offset_ = probe.data_offset;
      found = true;
      break;
    }
  }
  if (!found) {
    error = file_name + " is not an ISO 9660 disc image (no CD001 volume descriptor)";
    return nullptr;
  }
  if (!image->take_volume(error, file_name)) return nullptr;
  return image;
}

// Walks the volume descriptors up to the set terminator: a Joliet
// supplementary descriptor wins over the primary one in either order, and of
// several Joliet descriptors the last one.
bool DiscImage::take_volume(std::string& error, const std::string& file_name) {
  bool taken = false;
  std::array<std::uint8_t, kSectorBytes> descriptor{};
  for (std::uint32_t sector = kFirstDescriptor; sector <= kLastDescriptor; ++sector) {
    // An unreadable or foreign sector ends the walk, but a volume taken before it still counts.
    if (!read_sector(sector, descriptor.data()) || !has_standard_identifier(descriptor.data())) break;
    const std::uint8_t type = descriptor[0];
    if (type == 255) break;
    const bool joliet = type == 2 && is_joliet(descriptor.data());
    // A primary descriptor counts only while nothing is taken, so the first of several stays
    // unless a Joliet one replaces it.
    if (!joliet && !(type == 1 && !taken)) continue;
    const std::span<const std::uint8_t> record(descriptor.data() + kRootRecordOffset, kRecordMinimum);
    root_ = fields_of(record);  // the root's own identifier is never read: its name is empty
    root_.is_dir = true;        // whatever its flags say, or nothing below it could be found
    // Must change together with `root_`, since `list` decodes the names below the root by this
    // flag.
    joliet_ = joliet;
    taken = true;
  }
  if (!taken) {
    error = file_name + " has no primary volume descriptor";
    return false;
  }
  return true;
}

std::vector<DiscImage::Entry> DiscImage::list(const Entry& directory) {
  std::vector<Entry> children;
  // Rounds up in 64 bits: 2049 bytes take 2 sectors, an empty directory none, and a size near 4
  // GiB does not wrap.
  const std::uint64_t sectors = (std::uint64_t{directory.size} + kSectorBytes - 1) / kSectorBytes;
  std::array<std::uint8_t, kSectorBytes> sector{};
  for (std::uint64_t i = 0; i < sectors; ++i) {
    const std::uint64_t number = std::uint64_t{directory.extent} + i;
    if (number > UINT32_MAX || !read_sector(static_cast<std::uint32_t>(number), sector.data())) break;
    std::size_t offset = 0;
    while (offset < kSectorBytes) {
      const std::size_t length = sector[offset];
      // The minimum also rejects a zero length, which would otherwise keep `offset` in place and
      // loop forever.
      if (length < kRecordMinimum || offset + length > kSectorBytes) break;  // padding up to the next sector
      const std::span<const std::uint8_t> record(sector.data() + offset, length);
      // An identifier that runs past its record means the rest of the sector
      // cannot be trusted either.
      if (33 + std::size_t{record[32]} > length) break;
      // "." and ".." are recorded as one-byte identifiers with the values 0 and 1.
      const bool self_or_parent = record[32] == 1 && (record[33] == 0 || record[33] == 1);
      // The dereference relies on the length checks above, the same two that `entry_of` makes
      // before it returns an entry.
      if (!self_or_parent) children.push_back(*entry_of(record, joliet_));
      offset += length;
    }
  }
  return children;
}

std::optional<DiscImage::Entry> DiscImage::find(std::string_view path) {
  Entry current = root_;
  for (std::string_view component : path_components(path)) {
    // A file in the middle of a path ends the search; as the last component it is returned.
    if (!current.is_dir) return std::nullopt;
    bool found = false;
    for (Entry& child : list(current)) {
      // The first match in recorded order wins when names differ only in case.
      if (equal_nocase(child.name, component)) {
        current = std::move(child);
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return current;
}

// The destination name appears only through the final rename, after all bytes are written and the
// stream is closed, so a failed or cancelled copy never leaves a partial file under it.
bool DiscImage::extract(const Entry& file, const std::filesystem::path& destination, const Progress& progress) {
  std::error_code ignored;
  std::filesystem::create_directories(destination.parent_path(), ignored);
  std::filesystem::path part = destination;
  part += ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const auto give_up = [&] {
    // Closed before removal because Windows normally refuses to delete an open file.
    out.close();
    std::filesystem::remove(part, ignored);
    return false;
  };

  std::array<std::uint8_t, kSectorBytes> sector{};
  std::uint64_t remaining = file.size;
  // A file of size 0 skips the loop: nothing is read, `progress` is not called and an empty file
  // results.
  for (std::uint64_t number = file.extent; remaining > 0; ++number) {
    if (number > UINT32_MAX || !read_sector(static_cast<std::uint32_t>(number), sector.data())) return give_up();
    // The last sector is cut to the file's size: 5000 bytes are written as 2048, 2048 and 904.
    const std::uint64_t piece = std::min<std::uint64_t>(remaining, kSectorBytes);
    if (!out.write(reinterpret_cast<const char*>(sector.data()), static_cast<std::streamsize>(piece))) {
      return give_up();
    }
    remaining -= piece;
    // Asked after the write, so cancelling on the last piece still discards the whole copy.
    if (progress && !progress(piece)) return give_up();
  }
  // Closing flushes buffered bytes, so a full disk may show up only here.
  out.close();
  if (out.fail()) {
    std::filesystem::remove(part, ignored);
    return false;
  }
  std::error_code renamed;
  std::filesystem::rename(part, destination, renamed);
  return !renamed;
}

}  // namespace bowlside2
