#pragma once
// The trick database: the tricks of TRICKS.BIN's list of all tricks (section
// 5), each named and priced by its script, with the notes (warnings) raised
// while reading. Notes never stop anything by themselves; callers decide.
//
// TRICKS.BIN: seven s16 section offsets at bytes 0..13; section 0 the key
// stream offset of each character, 1 and 2 the grind and bail script tables,
// 3 and 4 the two players' trick table buffers, 5 the list of all tricks and
// 6 one further key stream. A key entry is a u16 count (1..4), that many u16
// button codes, the u16 source key (the script offset) and the u16 extra word.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/tricks/trick_database_fault.h"
#include "shared/tricks/trick_image_reads.h"

namespace plankrun::runtime {

inline constexpr std::size_t kMaxTrickRecords = 128;
inline constexpr std::size_t kMaxTrickNameLength = 31;
inline constexpr std::uint16_t kDefaultTrickCost = 123;
inline constexpr std::uint16_t kSpecialTrickFlag = 0x8000;

struct TrickRecord {
  std::string name;  // lower-cased, braces removed, at most 31 characters
  std::uint16_t source_key = 0;
  std::uint16_t cost = kDefaultTrickCost;
  std::uint16_t flags = 0;
  std::uint16_t extra_word = 0;
};

// A combination table entry: count (2 or 3), three button slots (0 past the
// count), a category mask and a combination group.
using TrickCombo = std::array<std::uint16_t, 6>;

// The 30 combinations of the binding block's button slots and the 36 of its
// special tricks; an entry's index is what the binding block stores.
std::span<const TrickCombo> builtin_combos();
std::span<const TrickCombo> special_combos();

class TrickDatabase {
 public:
  // Reads the list of all tricks of a whole image. The name texts read are
  // lower-cased in the image itself.
  static TrickDatabase build(std::span<std::uint8_t> image);

  const TrickRecord& record(std::int32_t index) const;
  const TrickRecord* find_by_source(std::uint16_t key) const;
  // The index of the record with that source key; -1 with the note "Trick
  // not found" when there is none.
  std::int32_t index_by_source(std::uint16_t key) const;
  std::int32_t find_button_combination(std::span<const std::uint16_t> buttons) const;
  std::int32_t find_special_combination(std::span<const std::uint16_t> buttons) const;
  TrickRecord& add_or_merge(std::string_view name, std::uint16_t flags, std::uint16_t cost, std::uint16_t key,
                            std::uint16_t extra_word);
  void note(std::string text) const;

  const std::vector<TrickRecord>& records() const { return records_; }
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  std::vector<TrickRecord> records_;
  mutable std::vector<std::string> notes_;  // read-only look-ups note too
};

// The offset just past the command at `offset` of a trick script. An unknown
// opcode counts one byte and adds "Script Error <opcode as s8>" to `notes`.
std::uint64_t trick_command_size(TrickImage image, std::uint64_t offset, std::vector<std::string>* notes = nullptr);

// Section i's offset (the s16 at byte 2i, sign-extended), i in 0..6.
std::int32_t trick_section_offset(TrickImage image, std::int32_t index);

// The offset of character c's key stream: the s16 at section 0 + 2c.
std::int32_t trick_character_key_stream(TrickImage image, std::int32_t character);

// Removes braces, and with `strip_prefix` a "fs " or "bs " at position 0 or 1.
void trick_clean_name(std::string& name, bool strip_prefix);

}  // namespace plankrun::runtime
