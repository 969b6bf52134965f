#pragma once
// What the fuzz targets share: the input as bytes or text, and the check that
// ends a run as a finding when a reader breaks one of its promises (a round
// trip that differs, a result outside its bounds), with the promise in the
// report.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#define FUZZ_REQUIRE(condition) \
  ((condition) ? static_cast<void>(0) : ::plankrun::fuzz::broken(#condition, __FILE__, __LINE__))

namespace plankrun::fuzz {

[[noreturn]] inline void broken(const char* promise, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: the reader broke its promise: %s\n", file, line, promise);
  std::abort();
}

inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::vector<std::uint8_t> bytes_of(const std::uint8_t* data, std::size_t size) { return {data, data + size}; }

}  // namespace plankrun::fuzz
