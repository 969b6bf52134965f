#pragma once
// Object scripts built word by word at a chosen guest address: command and
// field words, value and variable operands, strings with their pad, aligned
// 32-bit words and vectors, and named labels for the addresses that jumps
// and checks need. Beside them the fixture class tables of the scripted
// classes, whose slots name the natives that answer for each class.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace plankrun::testing {

class ObjectScriptBuilder {
 public:
  // A script that will be laid at the guest address `base` (even).
  explicit ObjectScriptBuilder(std::uint32_t base) : base_(base) {}

  // Words as they stand: commands, fields, raw and value operands.
  ObjectScriptBuilder& words(std::initializer_list<std::uint16_t> words);
  // A variable operand: the variable's number, then its own operand words.
  ObjectScriptBuilder& variable(std::uint16_t number, std::initializer_list<std::uint16_t> operands = {});
  // The bytes of the text and its NUL, then one pad byte when that count is odd.
  ObjectScriptBuilder& string(const std::string& text);
  // Pad words up to a multiple of 4 of the guest address, then the word(s).
  ObjectScriptBuilder& aligned(std::uint32_t word);
  ObjectScriptBuilder& vector(std::array<std::int32_t, 3> vector);
  // Names the address of the next word.
  ObjectScriptBuilder& label(const std::string& name);

  std::uint32_t at(const std::string& name) const { return labels_.at(name); }
  std::uint32_t base() const { return base_; }
  std::uint32_t here() const { return base_ + static_cast<std::uint32_t>(bytes_.size()); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void put32(std::uint32_t word);

  std::uint32_t base_;
  std::vector<std::uint8_t> bytes_;
  std::map<std::string, std::uint32_t> labels_;
};

// The slots 0..9 of the fixture class tables: slot 0 the scalar-deleting
// destructor, 2 die, 3 the per-frame update, 6 the hit, 7 the command, 8 the
// field and 9 the variable operation (0 where the class has none).
using ClassSlots = std::array<std::uint32_t, 10>;
ClassSlots baddy_class_slots();
ClassSlots scripted_baddy_class_slots();
ClassSlots platform_class_slots();
// The traffic car's class: its scalar-deleting destructor, the baddy's die
// and its per-frame update.
ClassSlots traffic_class_slots();

}  // namespace plankrun::testing
