// The word-wrapping layout of the framed text box: words end at a space, at
// "&" or at the end of the text; "&" forces a line break; a line is at most
// 500 pixels wide; the box has eight lines of 128 bytes.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/create_spool.h"
#include "runtime/frontend/text/font_tools.h"

namespace plankrun::runtime::create {

namespace {

using core::views::byte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kBoxFont = 16, kBoxLines = 20, kBoxLineCount = 1044;
constexpr std::uint32_t kLineSize = 128, kLines = 8;
constexpr std::int32_t kLineWidth = 500;
constexpr std::uint64_t kLineReadLimit = 256;
constexpr std::uint32_t kAssertNoText = 0x526A70, kAssertTooManyLines = 0x526A50;

bool ends_word(std::uint32_t c) { return c == 0 || c == ' ' || c == '&'; }

// The word at `text` and where the next one starts (one space skipped).
struct Word {
  std::string text;
  std::uint32_t next;
};
Word read_word(const flat_memory::RetailMemory& memory, std::uint32_t text) {
  Word word;
  std::uint32_t at = text;
  for (std::uint32_t c = byte_at(memory, at); !ends_word(c); c = byte_at(memory, ++at)) {
    word.text.push_back(static_cast<char>(c));
  }
  word.next = at + (byte_at(memory, at) == ' ' ? 1 : 0);
  return word;
}

}  // namespace

std::uint32_t CreateSpool::next_word(std::uint32_t text, std::uint32_t buffer) {
  if (text == 0) bridge.services.assert_failed(kAssertNoText);
  const Word word = read_word(bridge.memory, text);
  bridge.set_string(buffer, word.text);
  return word.next;
}

void CreateSpool::layout(std::uint32_t box, std::uint32_t text) {
  if (bridge.services.host == nullptr) {
    layout(box, text, Measure{});
    return;
  }
  const std::uint32_t font = word_at(bridge.memory, box + kBoxFont);
  frontend::FontTools fonts(bridge.memory, bridge.services);
  layout(box, text, [&](const std::string& candidate) { return fonts.text_width_of(font, candidate); });
}

void CreateSpool::layout(std::uint32_t box, std::uint32_t text, const Measure& measure) {
  auto& memory = bridge.memory;
  std::uint32_t count = 0;
  set_word_at(memory, box + kBoxLineCount, 0);
  for (std::uint32_t k = 0; k < kLines; ++k) set_byte_at(memory, box + kBoxLines + kLineSize * k, 0);
  // A ninth line has no buffer: it is reported, and nothing is written past the eighth.
  const auto next_line = [&](bool reported) {
    if (reported && count > kLines - 2) bridge.services.assert_failed(kAssertTooManyLines);
    if (count < kLines) ++count;
    set_word_at(memory, box + kBoxLineCount, count);
  };
  const auto width_of = [&](const std::string& candidate) {
    if (measure) return measure(candidate);
    bridge.services.note("text_width", {}, candidate);
    return static_cast<std::int32_t>(bridge.services.value("text_width", 0));
  };

  std::uint32_t at = text;
  for (;;) {
    if (at == 0) bridge.services.assert_failed(kAssertNoText);
    const Word word = read_word(memory, at);
    const bool has_line = count < kLines;
    const std::uint32_t line = box + kBoxLines + kLineSize * count;
    const std::string current = has_line ? memory.cstring(line, kLineReadLimit) : std::string();
    const std::string candidate = current.empty() ? word.text : current + " " + word.text;
    const auto write_line = [&] {
      if (!has_line) return;
      bridge.set_string(line, candidate.substr(0, kLineSize - 1));
    };
    std::uint32_t resume = word.next;
    if (width_of(candidate) <= kLineWidth) {
      write_line();
    } else if (candidate.find(' ') == std::string::npos) {
      write_line();
      next_line(true);
    } else {
      next_line(true);
      resume = at;
    }
    if (byte_at(memory, resume) == '&') {
      next_line(true);
      ++resume;
    }
    if (byte_at(memory, resume) == 0) {
      next_line(false);
      return;
    }
    at = resume;
  }
}

}  // namespace plankrun::runtime::create
