// The PSX file, named resource tag and part manifest builders.

#include "tests/support/psx_file_builder.h"

#include <algorithm>

namespace plankrun::testing {

namespace {

// A growing byte buffer that writes multi-byte values low byte first. Nothing aligns or pads by
// itself, so size() is also the file offset of whatever is written next.
class Bytes {
 public:
  std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
  void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
  // u8 keeps only the low eight bits, so 0x1234 goes out as 34 12; u32 builds on the same order.
  void u16(std::uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v);
    u16(v >> 16);
  }
  // Overwrites four bytes that were already written, for offsets known only later. The index is
  // unchecked, so at + 3 must lie below size().
  void put32(std::uint32_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  void append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
  // Moves the buffer out, so this has to be the last use of the object.
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Each point takes 8 bytes. The casts keep the bit pattern of negative coordinates: -1 is written
// as FF FF.
void put_points(Bytes& b, const std::vector<PsxVertexSpec>& points) {
  for (const PsxVertexSpec& v : points) {
    b.u16(static_cast<std::uint16_t>(v.x));
    b.u16(static_cast<std::uint16_t>(v.y));
    b.u16(static_cast<std::uint16_t>(v.z));
    b.u8(v.flags);
    b.u8(0);
  }
}

}  // namespace

// Writes the file front to back in one pass. Offsets that point forward are first written as 0 and
// patched once their target's position is reached, so the order of the writes is the file format
// itself.
std::vector<std::uint8_t> build_psx_file(const PsxFileSpec& spec, PsxFileLayout* layout) {
  PsxFileLayout l;
  Bytes b;
  b.u32(0);
  b.u32(0);  // the chunk list offset, set below
  b.u32(static_cast<std::uint32_t>(spec.items.size()));
  for (const PsxItemSpec& item : spec.items) {
    b.u16(item.flags);
    b.u16(0);
    b.u32(item.word4);
    b.u32(item.word8);
    b.u32(item.word12);
    for (int i = 0; i < 6; ++i) b.u8(0);   // +16..+21
    b.u16(item.model);                     // +22
    for (int i = 0; i < 8; ++i) b.u8(0);   // +24..+31
    b.u32(item.word32);                    // +32
  }
  b.u32(static_cast<std::uint32_t>(spec.models.size()));
  l.model_table = b.size();
  for (std::size_t i = 0; i < spec.models.size(); ++i) b.u32(0);
  for (std::size_t i = 0; i < spec.models.size(); ++i) {
    const PsxModelSpec2& m = spec.models[i];
    l.models.push_back(b.size());
    // With two items the model count sits at 12 + 2 * 36 = 84 and the table at 88, so model 1's
    // offset goes to 92.
    b.put32(l.model_table + 4 * static_cast<std::uint32_t>(i), b.size());
    b.u8(m.flags);
    b.u8(0);
    b.u16(static_cast<std::uint16_t>(m.vertices.size()));
    b.u16(static_cast<std::uint16_t>(m.normals.size()));
    b.u16(static_cast<std::uint16_t>(m.faces.size()));
    b.u32(static_cast<std::uint32_t>(m.radius));
    for (std::int16_t bound : m.bounds) b.u16(static_cast<std::uint16_t>(bound));
    b.u16(m.half24);
    b.u16(m.half26);
    put_points(b, m.vertices);
    put_points(b, m.normals);
    // Recorded for a model without faces too; it then equals the offset of whatever follows the
    // model.
    l.faces.push_back(b.size());
    for (const PsxFaceSpec& f : m.faces) {
      // The fields below fill 20 bytes, and zeros pad the face to its size rounded down to a
      // multiple of 4: size 32 adds 12 bytes, size 30 ends at 28, and size 0 still leaves 20.
      const std::uint32_t start = b.size();
      b.u16(f.flags);
      b.u16(f.size);
      b.u8(f.corners[0]);
      b.u8(f.corners[1]);
      b.u8(f.byte6 != 0 ? f.byte6 : f.corners[2]);
      b.u8(f.corners[3]);
      b.u32(f.word8);
      b.u16(static_cast<std::uint16_t>(f.half12));
      b.u16(static_cast<std::uint16_t>(f.half14));
      b.u32(f.texture);
      // The rest of the face's length (at least up to +32 when it is that long).
      while (b.size() - start < std::max<std::uint32_t>(f.size & ~3u, 20)) b.u8(0);
    }
  }
  l.chunk_list = b.size();
  b.put32(4, l.chunk_list);
  for (const PsxChunkSpec& c : spec.chunks) {
    b.u32(c.type);
    b.u32(static_cast<std::uint32_t>(c.data.size()));
    // Taken after the type and size words, so it points at the data and not at the chunk's head.
    l.chunk_data.push_back(b.size());
    b.append(c.data);
  }
  b.u32(0xFFFFFFFF);
  l.trailing = b.size();
  for (std::size_t i = 0; i < spec.models.size(); ++i) {
    // A short checksum list is completed by index: one checksum for three models leaves 0x1001 and
    // 0x1002 for the last two. No count word precedes these.
    b.u32(i < spec.model_checksums.size() ? spec.model_checksums[i] : 0x1000 + static_cast<std::uint32_t>(i));
  }
  l.textures = b.size();
  b.u32(static_cast<std::uint32_t>(spec.textures.size()));
  for (std::uint32_t t : spec.textures) b.u32(t);
  l.palettes16 = b.size();
  b.u32(static_cast<std::uint32_t>(spec.palettes16.size()));
  for (std::uint32_t p : spec.palettes16) {
    b.u32(p);
    // 8 words hold 16 colours of two bytes each; the larger palettes below need 128 words for 256.
    for (int w = 0; w < 8; ++w) b.u32(0);
  }
  l.palettes256 = b.size();
  b.u32(static_cast<std::uint32_t>(spec.palettes256.size()));
  for (std::uint32_t p : spec.palettes256) {
    b.u32(p);
    for (int w = 0; w < 128; ++w) b.u32(0);
  }
  l.references = b.size();
  b.u32(static_cast<std::uint32_t>(spec.references.size()));
  for (std::size_t i = 0; i < spec.references.size(); ++i) b.u32(0);
  l.relocations = b.size();
  b.u32(static_cast<std::uint32_t>(spec.relocations.size()));
  for (std::uint32_t r : spec.relocations) b.u32(r);
  for (std::size_t i = 0; i < spec.references.size(); ++i) {
    const PsxTextureRefSpec& r = spec.references[i];
    // The 4 skips the count word in front of the offsets.
    b.put32(l.references + 4 + 4 * static_cast<std::uint32_t>(i), b.size());
    b.u32(r.flags);
    b.u32(r.colours);
    b.u32(r.palette);
    b.u32(r.texture);
    b.u16(r.width);
    b.u16(r.height);
    for (int k = 0; k < 8; ++k) b.u8(0);  // a few pixels
  }
  if (layout != nullptr) *layout = l;
  return b.take();
}

// Names are cut or zero-filled to exactly 8 bytes, so a name of 8 characters has no NUL after it.
std::vector<std::uint8_t> build_named_tag(const std::vector<NamedGroupSpec>& groups) {
  Bytes b;
  b.u32(static_cast<std::uint32_t>(groups.size()));
  for (const NamedGroupSpec& g : groups) {
    for (std::size_t i = 0; i < 8; ++i) b.u8(i < g.name.size() ? static_cast<std::uint8_t>(g.name[i]) : 0);
    b.u32(static_cast<std::uint32_t>(g.items.size()));
    for (const auto& [word, texture] : g.items) {
      b.u32(word);
      b.u32(texture);
    }
  }
  return b.take();
}

// Key "a_" with the entry {"x", "1"} gives "a_part_x_1 # a comment"; passing a newline as the end
// puts the comment on a line of its own.
std::string build_part_manifest(const std::string& key, const std::vector<std::pair<std::string, std::string>>& entries,
                                char end) {
  std::string text;
  for (const auto& [part, value] : entries) text += key + "part_" + part + "_" + value + end + "# a comment\n";
  return text;
}

}  // namespace plankrun::testing
