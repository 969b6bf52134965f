#pragma once
// TRICKS.BIN images made in code: seven section offsets, the trick scripts
// right after them (so that a script's offset is known when it is added),
// then the character table, the grind and bail tables (script offsets, or a
// single 0 word), the two 1,024-byte player trick table buffers, the list of
// all tricks and section 6's key stream, each key list ended by a 0 count.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

struct TrickKey {
  std::vector<std::uint16_t> buttons;
  std::uint16_t source_key = 0;
  std::uint16_t extra_word = 0;
};

// Script commands: a name (opcode 11 or 80), a u16 command (81 cost, 88
// flags), and the script of a named trick at a cost.
std::vector<std::uint8_t> script_text(std::uint8_t opcode, const std::string& text);
std::vector<std::uint8_t> script_word(std::uint8_t opcode, std::uint16_t value);
std::vector<std::uint8_t> named_trick_script(const std::string& name, std::uint16_t cost);

class TricksBinBuilder {
 public:
  // Adds a script of these commands followed by the end command 7 and
  // returns its offset.
  std::uint16_t add_script(const std::vector<std::uint8_t>& commands);
  // Adds a script (named_trick_script) and its entry in the list of all
  // tricks; returns the script offset.
  std::uint16_t add_trick(std::vector<std::uint16_t> buttons, const std::string& name, std::uint16_t cost,
                          std::uint16_t extra_word = 0);
  void add_all_tricks_entry(TrickKey key) { all_tricks_.push_back(std::move(key)); }
  // Adds a character whose key stream lists these entries; returns its number.
  int add_character(std::vector<TrickKey> stream);
  void set_section6(std::vector<TrickKey> stream) { section6_ = std::move(stream); }
  // The grind tricks' and the bail scripts' tables of script offsets
  // (sections 1 and 2); each is a single 0 word while none is set.
  void set_grind_table(std::vector<std::uint16_t> offsets) { grind_table_ = std::move(offsets); }
  void set_bail_table(std::vector<std::uint16_t> offsets) { bail_table_ = std::move(offsets); }

  std::vector<std::uint8_t> build() const;

  // Byte offsets in the last image built.
  std::uint64_t section_offset(int section) const { return sections_[section]; }
  std::uint64_t character_stream_offset(int character) const { return streams_[character]; }

 private:
  std::vector<std::uint8_t> scripts_;
  std::vector<TrickKey> all_tricks_;
  std::vector<std::vector<TrickKey>> characters_;
  std::vector<TrickKey> section6_;
  std::vector<std::uint16_t> grind_table_;
  std::vector<std::uint16_t> bail_table_;
  mutable std::uint64_t sections_[7] = {};
  mutable std::vector<std::uint64_t> streams_;
};

void put_u16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);

}  // namespace plankrun::testing
