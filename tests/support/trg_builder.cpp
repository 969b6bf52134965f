/*
 * Turns node descriptions into the bytes of a trigger file and records where each part landed. The
 * trg_ helpers only fill a TrgNode; the type then picks the start of the record in build_trg_file,
 * and the optional fields that are set decide what follows. The node table is reserved first and
 * filled in as the records are written. trg_image_at and damaged_trg_file start from a finished
 * file and change its bytes.
 */
#include "tests/support/trg_builder.h"

#include <cstring>
#include <utility>

namespace plankrun::testing {

namespace {

constexpr std::uint8_t kPadding = 0xA5;  // what a writer leaves before aligned fields
constexpr std::uint16_t kStreamEnd = 0xFFFF;

// Appends little-endian values to a vector it does not own. It holds the vector itself, not a
// pointer into its data, so it stays valid while the vector grows.
class Bytes {
 public:
  explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}
  std::uint32_t at() const { return static_cast<std::uint32_t>(out_.size()); }
  void u8(std::uint32_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
  void u16(std::uint32_t v) {
    u8(v & 0xFF);
    u8((v >> 8) & 0xFF);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // The rest must be below mod, or the loop never ends.
  void pad_to(std::uint32_t mod, std::uint32_t rest) {
    while (at() % mod != rest) u8(kPadding);
  }
  void links(const std::vector<int>& links) {
    u16(static_cast<std::uint32_t>(links.size()));
    for (int link : links) u16(static_cast<std::uint32_t>(link));
  }
  // The position at the current, 4-aligned offset; returns it.
  std::uint32_t position(const TrgTriple& p) {
    const std::uint32_t here = at();
    for (int v : p) u32(static_cast<std::uint32_t>(v));
    return here;
  }
  // Returns the offset of the first word. An empty stream still writes its 0xFFFF.
  std::uint32_t stream(const std::vector<std::uint16_t>& words) {
    const std::uint32_t here = at();
    for (std::uint16_t w : words) u16(w);
    u16(kStreamEnd);
    return here;
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Overwrites four bytes that must already exist; it does not grow the vector.
void put32(std::vector<std::uint8_t>& bytes, std::uint32_t offset, std::uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

}  // namespace

// The stream is set even when empty, so a restart record carries at least the 0xFFFF word.
TrgNode trg_restart(TrgTriple position, TrgTriple angles, const std::string& name, std::vector<std::uint16_t> stream,
                    std::vector<int> links) {
  TrgNode node;
  node.type = 8;
  node.links = std::move(links);
  node.position = position;
  node.angles = angles;
  node.name = name;
  node.stream = std::move(stream);
  return node;
}

TrgNode trg_object(int type, int subtype, std::vector<std::uint8_t> preamble, TrgTriple position, TrgTriple angles,
                   std::vector<int> links, std::vector<std::uint8_t> data) {
  TrgNode node;
  node.type = type;
  node.subtype = subtype;
  node.preamble = std::move(preamble);
  node.position = position;
  node.angles = angles;
  node.links = std::move(links);
  node.tail = std::move(data);
  return node;
}

TrgNode trg_powerup(int kind, TrgTriple position, int create, int ground, int parameter, std::vector<int> links) {
  TrgNode node;
  node.type = 5;
  node.subtype = kind;
  node.position = position;
  node.links = std::move(links);
  std::vector<std::uint8_t> tail;
  // Low byte first; a negative value keeps its two's complement form, so -1 becomes FF FF.
  for (int v : {create, ground, parameter}) {
    tail.push_back(static_cast<std::uint8_t>(v & 0xFF));
    tail.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  node.tail = tail;
  return node;
}

TrgNode trg_positioned(int type, TrgTriple position, std::vector<int> links, std::vector<std::uint8_t> tail) {
  TrgNode node;
  node.type = type;
  node.position = position;
  node.links = std::move(links);
  node.tail = std::move(tail);
  return node;
}

// Without a stream nothing is written after the checksum, whereas an empty stream still writes
// 0xFFFF.
TrgNode trg_checksum_node(int type, std::uint32_t checksum, std::vector<int> links,
                          std::optional<std::vector<std::uint16_t>> stream) {
  TrgNode node;
  node.type = type;
  node.checksum = checksum;
  node.links = std::move(links);
  node.stream = std::move(stream);
  return node;
}

TrgNode trg_stream_node(int type, std::vector<std::uint16_t> stream) {
  TrgNode node;
  node.type = type;
  node.stream = std::move(stream);
  return node;
}

TrgNode trg_light(int type, TrgTriple position, std::array<std::uint16_t, 10> block) {
  TrgNode node;
  node.type = type;
  node.position = position;
  for (std::uint16_t v : block) {
    node.tail.push_back(static_cast<std::uint8_t>(v & 0xFF));
    node.tail.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return node;
}

TrgNode trg_end() {
  TrgNode node;
  node.type = 255;
  return node;
}

TrgFile build_trg_file(const std::vector<TrgNode>& nodes, TrgHeader header) {
  TrgFile file;
  Bytes b(file.bytes);
  b.u32(header.magic);
  b.u32(header.version);
  b.u16(static_cast<std::uint32_t>(nodes.size()));
  b.u16(0);
  // Room for the table, which begins at byte 12. The offsets are not known until each record is
  // placed.
  for (std::size_t i = 0; i < nodes.size(); ++i) b.u32(0);

  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TrgNode& n = nodes[i];
    // Pads before the start is taken, so the table entry points at the record and not at the
    // padding. Without a request the record starts at the even offset the previous one left.
    if (n.start_mod4 >= 0) b.pad_to(4, static_cast<std::uint32_t>(n.start_mod4));
    const std::uint32_t start = b.at();
    put32(file.bytes, 12 + 4 * static_cast<std::uint32_t>(i), start);
    file.nodes.push_back(start);
    // 0 can mean none because offset 0 belongs to the header.
    std::uint32_t position = 0, name = 0, stream = 0;
    b.u16(static_cast<std::uint32_t>(n.type));
    const bool object = n.type == 1 || n.type == 7;
    if (object) {
      b.u16(static_cast<std::uint32_t>(n.subtype));
      b.u16(0);  // the word at +4, which no reader uses
      b.links(n.links);
      for (std::uint8_t flag : n.preamble) b.u8(flag);
      // The 0xFF ends the flag bytes, then padding runs to the next multiple of 4 for the
      // position. With the flags ending at 21, the 0xFF goes to 21, padding to 22 and 23, and the
      // position to 24; ending at 23 needs no padding.
      const std::uint32_t end = b.at();
      b.u8(0xFF);
      while (b.at() < (end & ~3u) + 4) b.u8(kPadding);
    } else if (n.type == 5) {
      // Kind and a 0 byte fill one word, so the links start at +4 here.
      b.u8(static_cast<std::uint32_t>(n.subtype));
      b.u8(0);
      b.links(n.links);
      b.pad_to(4, 0);
    } else if (n.type == 500 || n.type == 501) {
      // This layout has no link block, so links given in the node are not written.
      b.pad_to(4, 0);
    } else if (n.type == 4 || n.type == 15) {
      // The stream follows the type word directly, with no links or alignment. The later stream
      // step skips these two types so that it is not written twice.
      stream = b.stream(n.stream.value_or(std::vector<std::uint16_t>{}));
    } else if (n.type != 255) {
      b.links(n.links);
      b.pad_to(4, 0);
    }
    // From here the order is common to the types: position, angles, checksum, name, stream, tail.
    if (n.position) position = b.position(*n.position);
    if (n.angles) {
      for (int v : *n.angles) b.u16(static_cast<std::uint32_t>(v) & 0xFFFF);
    }
    if (n.checksum) b.u32(*n.checksum);
    if (n.name) {
      name = b.at();
      for (char c : *n.name) b.u8(static_cast<std::uint8_t>(c));
      // Tested before the NUL goes in, so that name and NUL end on an even offset. "ack" from 42
      // ends at 45 and its NUL brings it to 46; a four-letter name would need one padding byte
      // more.
      const bool even = (b.at() & 1) == 0;
      b.u8(0);
      if (even) b.u8(kPadding);
    }
    if (n.stream && n.type != 4 && n.type != 15) stream = b.stream(*n.stream);
    for (std::uint8_t v : n.tail) b.u8(v);
    b.pad_to(2, 0);
    file.positions.push_back(position);
    file.names.push_back(name);
    file.streams.push_back(stream);
    // Overwritten on each pass, so the last record's start remains.
    file.end_offset = start;
  }
  return file;
}

// Works on a copy and shifts just the table entries: with block 0x700000, an entry of 20 becomes
// 0x700014.
std::vector<std::uint8_t> trg_image_at(const TrgFile& file, std::uint32_t block) {
  std::vector<std::uint8_t> image = file.bytes;
  for (std::size_t i = 0; i < file.nodes.size(); ++i) {
    put32(image, 12 + 4 * static_cast<std::uint32_t>(i), block + file.nodes[i]);
  }
  return image;
}

std::vector<std::uint8_t> damaged_trg_file(TrgDamage damage) {
  const std::vector<TrgNode> nodes = {trg_restart({1, 2, 3}, {0, 0, 0}, "ack"), trg_end()};
  TrgFile file = build_trg_file(nodes);
  switch (damage) {
    case TrgDamage::TooShortForHeader:
      // Keeps the magic, version and node count but cuts the last two bytes of the 12-byte header.
      file.bytes.resize(10);
      break;
    case TrgDamage::TableBeyondData:
      file.bytes[8] = 0xF0;  // 240 nodes: the table alone needs 972 bytes
      break;
    case TrgDamage::LastNodeOutside:
      // Byte 16 is the table entry of the second and last node, 12 + 4 x 1.
      put32(file.bytes, 16, static_cast<std::uint32_t>(file.bytes.size()) + 0x100);
      break;
    case TrgDamage::NoEndNodeLast:
      file = build_trg_file({trg_end(), trg_restart({1, 2, 3}, {0, 0, 0}, "ack")});
      break;
    case TrgDamage::WrongMagic:
      file = build_trg_file(nodes, TrgHeader{.magic = 0x4752545E});
      break;
    case TrgDamage::WrongVersion:
      file = build_trg_file(nodes, TrgHeader{.version = 3});
      break;
  }
  return file.bytes;
}

std::vector<std::int32_t> trg_words(const std::vector<std::uint8_t>& bytes) {
  // Rounds up, so a partial last word is filled with zeros: 50 bytes give 13 words.
  std::vector<std::int32_t> words((bytes.size() + 3) / 4, 0);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

}  // namespace plankrun::testing
