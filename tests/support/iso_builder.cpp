/*
 * Turns a list of paths and contents into the bytes of a disc image, settling each position before
 * anything is written. The files become a tree of nodes; each volume asked for measures its
 * directories and takes sector numbers for them from a running counter, and the file contents take
 * the numbers after those. Then the descriptors, directory records and contents are put into a
 * list of sectors, which is padded and joined at the end. Joliet walks a second tree, whose file
 * nodes borrow the extents of the first.
 */
#include "tests/support/iso_builder.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace plankrun::testing::iso {

namespace {

// Lays the value in both byte orders, little-endian at `at` and big-endian in the four bytes after
// it: 18 gives 12 00 00 00 00 00 00 12 in hexadecimal.
void put_both32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out[at + i] = static_cast<char>(value >> (8 * i));
    out[at + 7 - i] = static_cast<char>(value >> (8 * i));
  }
}

// UTF-8 to big-endian UCS-2 (code points up to U+FFFF).
std::string ucs2_of(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t unit = lead;
    std::size_t length = 1;
    // The lead byte gives the sequence's length and its top bits, and each following byte adds six
    // more: C3 A9 starts as 3 and ends as 0xE9, stored as 00 E9. The text must hold whole
    // sequences.
    if (lead >= 0xE0)
      unit = lead & 0x0F, length = 3;
    else if (lead >= 0xC0)
      unit = lead & 0x1F, length = 2;
    for (std::size_t k = 1; k < length; ++k) unit = unit << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(static_cast<char>(unit >> 8));
    out.push_back(static_cast<char>(unit & 0xFF));
    i += length;
  }
  return out;
}

// A node is a folder until tree_of marks a path's last part as a file. `size` is set for folders
// alone, by `measure`; a file's size comes from its bytes.
struct Node {
  bool is_dir = true;
  std::string bytes;
  std::map<std::string, std::unique_ptr<Node>> children;  // by name
  std::uint32_t extent = 0;
  std::uint32_t size = 0;
};

std::uint32_t sectors_for(std::size_t bytes) { return static_cast<std::uint32_t>((bytes + kSector - 1) / kSector); }

// On one tree, `measure`, `place_directories` and `write` must run in that order: sector numbers
// follow from the sizes and are looked up by node address, so the nodes must not move in between.
class Volume {
 public:
  Volume(bool joliet, const std::string& version) : joliet_(joliet), version_(version) {}

  std::string identifier(const std::string& name, bool is_dir) const {
    if (joliet_) return ucs2_of(name);
    return is_dir ? name : name + version_;
  }

  // Directory sizes: records packed into sectors without spanning one.
  void measure(Node& dir) {
    std::size_t bytes = 0;
    const auto add = [&bytes](std::size_t length) {
      // A record that would cross a sector boundary starts the next sector: with 2040 bytes used,
      // a 40-byte record goes to 2048. `write` packs by the same rule, so the two must change
      // together.
      if (bytes % kSector + length > kSector) bytes += kSector - bytes % kSector;
      bytes += length;
    };
    // The folder's own record and its parent's: 33 bytes and a one-byte identifier each.
    add(34);
    add(34);
    for (auto& [name, child] : dir.children) {
      // Zero extent and size will do here, as a record's length depends on its identifier alone.
      add(directory_record(identifier(name, child->is_dir), 0, 0, child->is_dir).size());
      if (child->is_dir) measure(*child);
    }
    dir.size = sectors_for(bytes) * static_cast<std::uint32_t>(kSector);
  }

  void place_directories(Node& dir, std::uint32_t& next) {
    dirs_[&dir] = next;
    next += sectors_for(dir.size);
    for (auto& [name, child] : dir.children) {
      if (child->is_dir) place_directories(*child, next);
    }
  }

  void write(const Node& dir, const Node& parent, Sectors& sectors) const {
    std::string bytes;
    const auto add = [&bytes](const std::string& record) {
      if (bytes.size() % kSector + record.size() > kSector) bytes.append(kSector - bytes.size() % kSector, '\0');
      bytes += record;
    };
    add(directory_record(std::string(1, '\0'), dirs_.at(&dir), dir.size, true));
    add(directory_record(std::string(1, '\1'), dirs_.at(&parent), parent.size, true));
    for (const auto& [name, child] : dir.children) {
      const std::uint32_t extent = child->is_dir ? dirs_.at(child.get()) : child->extent;
      const std::uint32_t size = child->is_dir ? child->size : static_cast<std::uint32_t>(child->bytes.size());
      add(directory_record(identifier(name, child->is_dir), extent, size, child->is_dir));
    }
    for (std::uint32_t i = 0; i < sectors_for(dir.size); ++i) {
      sectors.put(dirs_.at(&dir) + i, bytes.substr(std::min(bytes.size(), i * kSector), kSector));
    }
    for (const auto& [name, child] : dir.children) {
      if (child->is_dir) write(*child, dir, sectors);
    }
  }

  std::uint32_t extent_of(const Node& dir) const { return dirs_.at(&dir); }

 private:
  bool joliet_;
  std::string version_;
  std::map<const Node*, std::uint32_t> dirs_;
};

void place_files(Node& dir, std::uint32_t& next) {
  for (auto& [name, child] : dir.children) {
    if (child->is_dir) {
      place_files(*child, next);
    } else {
      // An empty file takes no sectors, so a file placed right after it gets the same extent.
      child->extent = next;
      next += sectors_for(child->bytes.size());
    }
  }
}

void write_files(const Node& dir, Sectors& sectors) {
  for (const auto& [name, child] : dir.children) {
    if (child->is_dir) {
      write_files(*child, sectors);
      continue;
    }
    for (std::uint32_t i = 0; i < sectors_for(child->bytes.size()); ++i) {
      sectors.put(child->extent + i, child->bytes.substr(i * kSector, kSector));
    }
  }
}

void copy_extents(const Node& from, Node& to) {
  for (auto& [name, child] : to.children) {
    // `at` throws on a name the other tree lacks, so both trees must come from the same file list.
    const Node& same = *from.children.at(name);
    child->extent = same.extent;
    copy_extents(same, *child);
  }
}

Node tree_of(const std::vector<File>& files) {
  Node root;
  for (const File& file : files) {
    Node* at = &root;
    std::size_t start = 0;
    for (;;) {
      const std::size_t slash = file.path.find('/', start);
      const std::string name = file.path.substr(start, slash == std::string::npos ? slash : slash - start);
      // An empty part ends the walk, so "A/" leaves A as a folder and adds no file.
      if (name.empty()) break;
      auto& child = at->children[name];
      if (!child) child = std::make_unique<Node>();
      if (slash == std::string::npos) {
        child->is_dir = false;
        child->bytes = file.bytes;
        break;
      }
      at = child.get();
      start = slash + 1;
    }
  }
  return root;
}

}  // namespace

std::string directory_record(std::string_view identifier, std::uint32_t extent, std::uint32_t size, bool is_dir) {
  // Records have an even length: the identifier "A.TX;1" gives 39, padded to 40. The length is
  // stored in one byte, which limits identifiers to 221 bytes.
  std::size_t length = 33 + identifier.size();
  if (length % 2 != 0) ++length;
  std::string record(length, '\0');
  record[0] = static_cast<char>(length);
  put_both32(record, 2, extent);
  put_both32(record, 10, size);
  record[25] = is_dir ? 0x02 : 0x00;
  record[28] = 1;  // volume sequence number, little half
  record[32] = static_cast<char>(identifier.size());
  record.replace(33, identifier.size(), identifier);
  return record;
}

std::string volume_descriptor(std::uint8_t type, std::uint32_t root_extent, std::uint32_t root_size, bool joliet) {
  std::string descriptor(kSector, '\0');
  descriptor[0] = static_cast<char>(type);
  descriptor.replace(1, 5, "CD001");
  descriptor[6] = 1;
  if (joliet) descriptor.replace(88, 3, "\x25\x2F\x45");
  const std::string root = directory_record(std::string(1, '\0'), root_extent, root_size, true);
  descriptor.replace(156, root.size(), root);
  return descriptor;
}

void Sectors::put(std::uint32_t sector, const std::string& bytes) {
  if (bytes.size() > kSector) throw std::runtime_error("a sector holds at most 2048 bytes");
  // Sectors skipped over stay empty strings, which `bytes` turns into 2048 zeros each; sectors 0
  // to 15 of a built image come out that way.
  if (sectors_.size() <= sector) sectors_.resize(sector + 1);
  sectors_[sector] = bytes;
}

std::string Sectors::bytes() const {
  std::string out;
  for (const std::string& sector : sectors_) {
    out += sector;
    out.append(kSector - sector.size(), '\0');
  }
  return out;
}

std::string build(const std::vector<File>& files, const Options& options) {
  Node root = tree_of(files);
  Volume primary(false, options.version);
  Volume joliet(true, options.version);
  // The final 1 is the terminator. With both volumes and no boot record the sum is 3, so the
  // directories start at sector 19.
  const std::uint32_t descriptors =
      (options.boot_record ? 1 : 0) + (options.primary ? 1 : 0) + (options.joliet ? 1 : 0) + 1;
  std::uint32_t next = 16 + descriptors;
  if (options.primary) {
    primary.measure(root);
    primary.place_directories(root, next);
  }
  Node joliet_root = tree_of(files);  // the Joliet volume has directories of its own
  if (options.joliet) {
    joliet.measure(joliet_root);
    joliet.place_directories(joliet_root, next);
  }
  // Needed without a primary volume too, since write_files takes the contents and their extents
  // from this tree.
  place_files(root, next);
  copy_extents(root, joliet_root);  // both volumes point at the one copy of each file

  Sectors sectors;
  std::uint32_t at = 16;
  if (options.boot_record) {
    std::string boot(kSector, '\0');
    boot.replace(1, 5, "CD001");
    boot[6] = 1;
    sectors.put(at++, boot);
  }
  const auto put_primary = [&] { sectors.put(at++, volume_descriptor(1, primary.extent_of(root), root.size)); };
  const auto put_joliet = [&] {
    sectors.put(at++, volume_descriptor(2, joliet.extent_of(joliet_root), joliet_root.size, true));
  };
  if (options.joliet_first) {
    if (options.joliet) put_joliet();
    if (options.primary) put_primary();
  } else {
    if (options.primary) put_primary();
    if (options.joliet) put_joliet();
  }
  std::string terminator(kSector, '\0');
  terminator[0] = static_cast<char>(255);
  terminator.replace(1, 5, "CD001");
  sectors.put(at++, terminator);

  // The root is passed as its own parent, so its second record points back at itself.
  if (options.primary) primary.write(root, root, sectors);
  if (options.joliet) joliet.write(joliet_root, joliet_root, sectors);
  write_files(root, sectors);
  return sectors.bytes();
}

std::string raw(const std::string& image, std::size_t data_offset) {
  std::string out;
  for (std::size_t at = 0; at < image.size(); at += kSector) {
    std::string sector(2352, '\0');
    // The image must be whole sectors, as a short last piece would shrink this one below 2352
    // bytes. The bytes around the data stay zero.
    sector.replace(data_offset, kSector, image.substr(at, kSector));
    out += sector;
  }
  return out;
}

}  // namespace plankrun::testing::iso
