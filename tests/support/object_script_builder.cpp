/*
 * Appends script data to one byte vector, low byte first on any host, and derives the current
 * guest address from the base plus the bytes so far. Calls return the builder so that they chain
 * in script order.
 */
#include "tests/support/object_script_builder.h"

namespace plankrun::testing {

ObjectScriptBuilder& ObjectScriptBuilder::words(std::initializer_list<std::uint16_t> words) {
  for (std::uint16_t word : words) {
    bytes_.push_back(static_cast<std::uint8_t>(word));
    bytes_.push_back(static_cast<std::uint8_t>(word >> 8));
  }
  return *this;
}

ObjectScriptBuilder& ObjectScriptBuilder::variable(std::uint16_t number,
                                                   std::initializer_list<std::uint16_t> operands) {
  words({number});
  return words(operands);
}

ObjectScriptBuilder& ObjectScriptBuilder::string(const std::string& text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
  // Tests the whole buffer: from an even start, "ab" and its NUL make 3 bytes, so one pad follows.
  if (bytes_.size() % 2 != 0) bytes_.push_back(0);
  return *this;
}

void ObjectScriptBuilder::put32(std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(word >> shift));
}

// Alignment follows the guest address, not the buffer offset: an empty script at base 0x1002 gets
// two zero bytes first.
ObjectScriptBuilder& ObjectScriptBuilder::aligned(std::uint32_t word) {
  while (here() % 4 != 0) bytes_.push_back(0);
  put32(word);
  return *this;
}

ObjectScriptBuilder& ObjectScriptBuilder::vector(std::array<std::int32_t, 3> vector) {
  aligned(static_cast<std::uint32_t>(vector[0]));
  put32(static_cast<std::uint32_t>(vector[1]));
  put32(static_cast<std::uint32_t>(vector[2]));
  return *this;
}

ObjectScriptBuilder& ObjectScriptBuilder::label(const std::string& name) {
  // Taken before any padding that a following aligned() adds; reusing a name replaces its address.
  labels_[name] = here();
  return *this;
}

ClassSlots baddy_class_slots() {
  return {0x4012D0, 0, 0x4013B0, 0, 0, 0, 0, 0x4015E0, 0x4027F0, 0x402BB0};
}

ClassSlots scripted_baddy_class_slots() {
  return {0x4030B0, 0, 0x4013B0, 0x4031A0, 0, 0, 0, 0x403410, 0x403400, 0x402BB0};
}

ClassSlots platform_class_slots() {
  return {0x49F340, 0, 0x4013B0, 0x49FEF0, 0, 0, 0x4A0360, 0x4A07E0, 0x4A1060, 0x4A1270};
}

ClassSlots traffic_class_slots() { return {0x4128A0, 0, 0x4013B0, 0x412960, 0, 0, 0, 0, 0, 0}; }

}  // namespace plankrun::testing
