#pragma once
// Small helpers of the PNG codec's tests: byte strings from number lists and
// decoding a file held in a string.

#include <initializer_list>
#include <string>
#include <vector>

#include "shared/texture/png.h"
#include "tests/support/byte_fields.h"

namespace bowlside2::png::test {

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

inline std::vector<std::uint8_t> pixels(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int value : values) out.push_back(static_cast<std::uint8_t>(value));
  return out;
}

struct Decoded {
  bool ok = false;
  std::string error;
  Image image;
};

inline Decoded decode_file(const std::string& file) {
  Decoded decoded;
  decoded.error = "(untouched)";
  decoded.ok = decode(plankrun::testing::to_bytes(file), decoded.image, decoded.error);
  return decoded;
}

}  // namespace bowlside2::png::test
