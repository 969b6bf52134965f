/*
 * Collects scripts, key lists and tables, then lays them out as one image addressed by 16-bit
 * offsets. Scripts sit straight after the fixed-size header, so add_script can give a final offset
 * before the rest is known. build leaves the collected data alone but records section and stream
 * offsets in mutable members, so the offset getters describe an image only after it has run.
 */
#include "tests/support/tricks_bin_builder.h"

#include <stdexcept>

namespace plankrun::testing {
namespace {

// Seven u16 section offsets.
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kPlayerTableBytes = 1024;

void append_word(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Each key is its button count, the buttons, the source key and the extra word, so one button
// takes 8 bytes. A key without buttons would write a 0 count and read as the end of the list.
void append_stream(std::vector<std::uint8_t>& out, const std::vector<TrickKey>& stream) {
  for (const TrickKey& key : stream) {
    append_word(out, static_cast<std::uint16_t>(key.buttons.size()));
    for (std::uint16_t button : key.buttons) append_word(out, button);
    append_word(out, key.source_key);
    append_word(out, key.extra_word);
  }
  append_word(out, 0);
}

// A table of script offsets, or a single 0 word when it is empty.
void append_table(std::vector<std::uint8_t>& out, const std::vector<std::uint16_t>& offsets) {
  // A table with entries gets no closing word.
  if (offsets.empty()) append_word(out, 0);
  for (std::uint16_t offset : offsets) append_word(out, offset);
}

}  // namespace

// at() throws std::out_of_range when either byte lies outside the vector.
void put_u16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> script_text(std::uint8_t opcode, const std::string& text) {
  std::vector<std::uint8_t> out;
  out.push_back(opcode);
  for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
  out.push_back(0);
  return out;
}

std::vector<std::uint8_t> script_word(std::uint8_t opcode, std::uint16_t value) {
  return {opcode, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

std::vector<std::uint8_t> named_trick_script(const std::string& name, std::uint16_t cost) {
  std::vector<std::uint8_t> out = script_text(80, name);
  for (std::uint8_t byte : script_word(81, cost)) out.push_back(byte);
  return out;
}

std::uint16_t TricksBinBuilder::add_script(const std::vector<std::uint8_t>& commands) {
  // The first script is at 14. If it is a named trick with a five-letter name, it takes 11 bytes
  // with its end command, and the next is at 25.
  const std::size_t offset = kHeaderSize + scripts_.size();
  if (offset >= 0x8000) throw std::length_error("TRICKS.BIN scripts past 0x7fff");
  scripts_.insert(scripts_.end(), commands.begin(), commands.end());
  scripts_.push_back(7);
  return static_cast<std::uint16_t>(offset);
}

std::uint16_t TricksBinBuilder::add_trick(std::vector<std::uint16_t> buttons, const std::string& name,
                                          std::uint16_t cost, std::uint16_t extra_word) {
  const std::uint16_t key = add_script(named_trick_script(name, cost));
  all_tricks_.push_back({std::move(buttons), key, extra_word});
  return key;
}

int TricksBinBuilder::add_character(std::vector<TrickKey> stream) {
  characters_.push_back(std::move(stream));
  return static_cast<int>(characters_.size()) - 1;
}

std::vector<std::uint8_t> TricksBinBuilder::build() const {
  std::vector<std::uint8_t> out(kHeaderSize, 0);
  out.insert(out.end(), scripts_.begin(), scripts_.end());
  // Scripts may have odd lengths; what follows is made of words or of even-sized buffers, so one
  // byte here keeps it all on even offsets.
  if (out.size() % 2) out.push_back(0);

  sections_[0] = out.size();
  // Reserves one word per character, filled below once the place of its stream is known.
  out.resize(out.size() + 2 * characters_.size());
  streams_.clear();
  for (std::size_t c = 0; c < characters_.size(); ++c) {
    streams_.push_back(out.size());
    put_u16(out, sections_[0] + 2 * c, static_cast<std::uint16_t>(out.size()));
    append_stream(out, characters_[c]);
  }
  sections_[1] = out.size();
  append_table(out, grind_table_);
  sections_[2] = out.size();
  append_table(out, bail_table_);
  sections_[3] = out.size();
  out.resize(out.size() + kPlayerTableBytes);
  sections_[4] = out.size();
  out.resize(out.size() + kPlayerTableBytes);
  sections_[5] = out.size();
  append_stream(out, all_tricks_);
  sections_[6] = out.size();
  append_stream(out, section6_);
  // Bounding the whole image keeps each offset in it within 15 bits, so the narrowing to u16 loses
  // nothing.
  if (out.size() > 0x8000) throw std::length_error("TRICKS.BIN image past 0x7fff");
  for (int i = 0; i < 7; ++i) put_u16(out, 2 * i, static_cast<std::uint16_t>(sections_[i]));
  return out;
}

}  // namespace plankrun::testing
