#pragma once
// The PSX file as its readers see it: a view of the file's heap block that
// refuses every read or write past the block's end with PsxFileError, and
// the walk to the trailing tables after the chunk list.
//
// A file: u32 at +4 the chunk list's offset; i32 item count N at +8; N
// 36-byte items from +12; the model count M and M model offsets; the model
// records; the chunk list ({type, size S, S bytes}, ended by the type word
// 0xFFFFFFFF); then the trailing tables: M model checksums, the texture table
// (count, checksums), the 16- and 256-colour palette tables (count, records of
// 9 and 129 words), the texture reference table (count, offsets) and the
// relocation list (count, offsets from +8).

#include <cstdint>
#include <stdexcept>
#include <string>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::psx {

// A PSX file whose structure leaves its block; the message names the routine,
// the part of the file and the offsets.
class PsxFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::uint32_t kChunkListEnd = 0xFFFFFFFF;
inline constexpr std::uint32_t kItemRecordSize = 36;
inline constexpr std::uint32_t kMaxTextures = 1000;

class PsxFile {
 public:
  PsxFile(flat_memory::RetailMemory& memory, std::uint32_t base, std::uint32_t size, const char* routine)
      : memory_(memory), base_(base), size_(size), routine_(routine) {}

  // All of guest memory as one file at base 0: offsets are guest addresses
  // (the walks over files that a parse has already bounded).
  static PsxFile whole_memory(flat_memory::RetailMemory& memory, const char* routine) {
    return PsxFile(memory, 0, 0xFFFFFFFF, routine);
  }

  std::uint32_t base() const { return base_; }
  std::uint32_t size() const { return size_; }
  // The routine its errors name.
  const char* routine() const { return routine_; }
  std::uint32_t address(std::uint32_t offset) const { return base_ + offset; }

  // Throws PsxFileError unless [offset, offset + count) lies in the block.
  void require(std::uint64_t offset, std::uint64_t count, const char* what) const;
  // The file offset of a guest address inside the block; PsxFileError otherwise.
  std::uint32_t offset_of(std::uint32_t address, std::uint64_t count, const char* what) const;

  std::uint32_t word(std::uint64_t offset, const char* what) const;
  std::uint32_t half(std::uint64_t offset, const char* what) const;
  std::uint32_t byte(std::uint64_t offset, const char* what) const;
  void set_word(std::uint64_t offset, std::uint32_t value, const char* what) const;
  void set_half(std::uint64_t offset, std::uint32_t value, const char* what) const;
  void set_byte(std::uint64_t offset, std::uint32_t value, const char* what) const;

  // Calls visit(type, data offset, size) for each chunk of the chunk list in
  // order and returns the offset of the first trailing table, past the end
  // word. Every chunk lies in the block and advances the walk by at least 8
  // bytes, so the walk ends.
  template <typename Visit>
  std::uint32_t walk_chunks(Visit&& visit) const {
    std::uint64_t at = word(4, "the chunk list offset");
    for (;;) {
      const std::uint32_t type = word(at, "a chunk's type word");
      if (type == kChunkListEnd) return static_cast<std::uint32_t>(at + 4);
      const std::uint32_t size = word(at + 4, "a chunk's size word");
      require(at + 8, size, "a chunk's data");
      visit(type, static_cast<std::uint32_t>(at + 8), size);
      at += 8 + std::uint64_t{size};
    }
  }
  // The offset of the first trailing table.
  std::uint32_t trailing_offset() const {
    return walk_chunks([](std::uint32_t, std::uint32_t, std::uint32_t) {});
  }

  // Calls visit(face offset, face word) for each face of the model record at
  // file offset `model` (vertex, normal and face counts at +2, +4, +6; the
  // faces after 28 bytes and the 8-byte vertices and normals; a face's length
  // is its size field, the face word's upper half, without its two low bits).
  // False when a face's size field is below 4: the walk cannot go on and
  // stops there.
  template <typename Visit>
  bool walk_faces(std::uint32_t model, Visit&& visit) const {
    const std::uint64_t points = std::uint64_t{half(model + 2, "a model's vertex count")} + half(model + 4, "a model's normal count");
    const std::uint32_t faces = half(model + 6, "a model's face count");
    std::uint64_t at = model + 28 + 8 * points;
    for (std::uint32_t f = 0; f < faces; ++f) {
      const std::uint32_t face = word(at, "a face word");
      const std::uint32_t length = (face >> 16) & ~3u;
      if (length < 4) return false;
      require(at, length, "a face record");
      visit(static_cast<std::uint32_t>(at), face);
      at += length;
    }
    return true;
  }

  [[noreturn]] void fail(const std::string& what) const;

 private:
  flat_memory::RetailMemory& memory_;
  std::uint32_t base_;
  std::uint32_t size_;
  const char* routine_;
};

// Where the trailing tables' parts begin (file offsets) and their counts,
// read with `checksums` model checksums in front; every table lies inside
// the block.
struct TrailingTables {
  std::uint32_t checksums = 0;
  std::uint32_t textures = 0;  // the count word; the entries follow it
  std::uint32_t texture_count = 0;
  std::uint32_t palettes16 = 0;
  std::uint32_t palette16_count = 0;
  std::uint32_t palettes256 = 0;
  std::uint32_t palette256_count = 0;
  std::uint32_t references = 0;
  std::uint32_t reference_count = 0;
  std::uint32_t relocations = 0;
  std::uint32_t relocation_count = 0;
};

inline constexpr std::uint32_t kPalette16Words = 9;
inline constexpr std::uint32_t kPalette256Words = 129;

// The relocation list is read only when asked for (only an unparsed file's
// relocation uses it).
TrailingTables read_trailing_tables(const PsxFile& file, std::uint32_t trailing, std::uint32_t checksums,
                                    bool with_relocations = false);

}  // namespace plankrun::runtime::psx
