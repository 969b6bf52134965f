/*
 * Checks and repairs UTF-8 for texts and paths, and encodes single code points. Both path
 * conversions go through valid_utf8, which walks the bytes and asks valid_sequence_length at each
 * stop whether a well-formed sequence begins there. append_utf8 stands apart: it only splits bits
 * into bytes and validates nothing.
 */
#include "shared/process/text_paths.h"

#include <cstdint>

namespace bowlside2 {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence that starts at `at`, or 0.
std::size_t valid_sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Narrowing the range for some lead bytes refuses E0 80 80, which has a shorter spelling, and F4
  // 90 80 80, which would lie above U+10FFFF.
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;  // no surrogates
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else return 0;
  // Has to precede the reads below, which index up to at + length - 1.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_invalid_run = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = valid_sequence_length(text, at);
    if (length == 0) {
      if (!in_invalid_run) out += kReplacement;
      in_invalid_run = true;
      // Moving on by a single byte keeps a valid character that follows a broken sequence: "a",
      // E2, 82, "b" becomes "a", one U+FFFD, "b".
      ++at;
      continue;
    }
    in_invalid_run = false;
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

void append_utf8(std::string& text, std::uint32_t code_point) {
  const auto put = [&text](std::uint32_t byte) { text.push_back(static_cast<char>(byte)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | code_point >> 6);
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits go here, then two groups of 6 bits follow.
    put(0xE0 | code_point >> 12);
    put(0x80 | (code_point >> 6 & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | code_point >> 18);
    put(0x80 | (code_point >> 12 & 0x3F));
    put(0x80 | (code_point >> 6 & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(valid_utf8(text)); }

std::string utf8_of(const std::filesystem::path& path) { return valid_utf8(path.native()); }

}  // namespace bowlside2
