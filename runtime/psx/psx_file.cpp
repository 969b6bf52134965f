// The bounded view of a PSX file and the walks over its chunk list and
// trailing tables.

#include "runtime/psx/psx_file.h"

#include <cstdio>

#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::psx {

namespace views = core::views;

// Never returns: the exception text puts the routine's name, then the file's base and size, before
// `what`.
void PsxFile::fail(const std::string& what) const {
  char head[96];
  std::snprintf(head, sizeof head, "the PSX file at 0x%08x (%u bytes): ", base_, size_);
  throw PsxFileError(std::string(routine_) + ": " + head + what);
}

// The sum is taken in 64 bits, so a huge count read from the file cannot wrap round to a small
// one: offset 0xFFFFFFF8 with count 16 gives 0x100000008 and is refused. A count of 0 passes even
// at offset == size_.
void PsxFile::require(std::uint64_t offset, std::uint64_t count, const char* what) const {
  if (offset + count <= size_) [[likely]] return;
  char text[160];
  std::snprintf(text, sizeof text, "%s at offset %llu (%llu bytes) runs past the end of the file", what,
                static_cast<unsigned long long>(offset), static_cast<unsigned long long>(count));
  fail(text);
}

std::uint32_t PsxFile::offset_of(std::uint32_t address, std::uint64_t count, const char* what) const {
  // This test must come before the subtraction below, which is unsigned and would turn an address
  // under the base into a large offset.
  if (address < base_) {
    char text[160];
    std::snprintf(text, sizeof text, "%s at 0x%08x lies before the file", what, address);
    fail(text);
  }
  require(address - base_, count, what);
  return address - base_;
}

std::uint32_t PsxFile::word(std::uint64_t offset, const char* what) const {
  require(offset, 4, what);
  return views::word_at(memory_, static_cast<std::uint32_t>(base_ + offset));
}

std::uint32_t PsxFile::half(std::uint64_t offset, const char* what) const {
  require(offset, 2, what);
  return views::half_at(memory_, static_cast<std::uint32_t>(base_ + offset));
}

std::uint32_t PsxFile::byte(std::uint64_t offset, const char* what) const {
  require(offset, 1, what);
  return views::byte_at(memory_, static_cast<std::uint32_t>(base_ + offset));
}

// Const covers the view only; the write changes guest memory.
void PsxFile::set_word(std::uint64_t offset, std::uint32_t value, const char* what) const {
  require(offset, 4, what);
  views::set_word_at(memory_, static_cast<std::uint32_t>(base_ + offset), value);
}

void PsxFile::set_half(std::uint64_t offset, std::uint32_t value, const char* what) const {
  require(offset, 2, what);
  views::set_half_at(memory_, static_cast<std::uint32_t>(base_ + offset), value);
}

void PsxFile::set_byte(std::uint64_t offset, std::uint32_t value, const char* what) const {
  require(offset, 1, what);
  views::set_byte_at(memory_, static_cast<std::uint32_t>(base_ + offset), value);
}

// The tables carry no directory: each begins where the one before it ends, so they must be read in
// this order.
TrailingTables read_trailing_tables(const PsxFile& file, std::uint32_t trailing, std::uint32_t checksums,
                                    bool with_relocations) {
  TrailingTables t;
  t.checksums = trailing;
  std::uint64_t at = trailing;
  // This table has no count word in the file, so its length rests on the caller's `checksums`.
  file.require(at, 4 * std::uint64_t{checksums}, "the model checksum table");
  at += 4 * std::uint64_t{checksums};
  // `words` is the record length in 32-bit words. Two 16-colour palettes take 4 + 4 * 9 * 2 = 76
  // bytes, count word included, and `at` moves on by that much.
  const auto table = [&](std::uint32_t& start, std::uint32_t& count, std::uint64_t words, const char* what) {
    count = file.word(at, what);
    start = static_cast<std::uint32_t>(at);
    file.require(at + 4, 4 * words * count, what);
    at += 4 + 4 * words * count;
  };
  table(t.textures, t.texture_count, 1, "the texture table");
  table(t.palettes16, t.palette16_count, kPalette16Words, "the 16-colour palette table");
  table(t.palettes256, t.palette256_count, kPalette256Words, "the 256-colour palette table");
  table(t.references, t.reference_count, 1, "the texture reference table");
  // When skipped, the relocation offset and count both stay 0.
  if (with_relocations) table(t.relocations, t.relocation_count, 1, "the relocation list");
  return t;
}

}  // namespace plankrun::runtime::psx
