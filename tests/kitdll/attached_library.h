#pragma once
// The game library attached to the test arena, as the game process attaches
// it, through pn_kit_attach_standalone, with every log line kept.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/kit_abi/kit_abi.h"
#include "tests/kitdll/arena_fixture.h"

extern "C" {
const PnKitEntry* pn_kit_attach_standalone(PnKitHost* host, std::uint32_t* count);
const PnKitEntry* pn_kit_attach(PnKitHost* host, std::uint32_t* count);
std::uint32_t pn_standalone_call(std::uint32_t address, const std::uint32_t* words, std::uint32_t count);
}

namespace plankrun::testing {

// Every line the library logged, in order.
inline std::vector<std::string>& host_lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void keep_host_line(const char* line) { host_lines().emplace_back(line); }

// An attach record for the test arena.
inline PnKitHost test_host_record(std::uint32_t check = 0) {
  return PnKitHost{kit_abi::kHostVersion, kit_abi::kCanonicalBuild, &keep_host_line, check,
                   reinterpret_cast<std::uintptr_t>(test_arena())};
}

// Records that live as long as the process (the library keeps a pointer to
// the last one attached).
inline PnKitHost& lasting_record(std::uint32_t check = 0) {
  static PnKitHost direct = test_host_record(0);
  static PnKitHost checked = test_host_record(1);
  return check != 0 ? checked : direct;
}

// Attaches with a lasting record: afterwards the library's memory is the test
// arena (in direct mode unless `check`), its services go to the standalone
// host and the scratch area is committed.
inline void attach_library(std::uint32_t check = 0) {
  std::uint32_t count = 0;
  if (pn_kit_attach_standalone(&lasting_record(check), &count) == nullptr) {
    throw std::runtime_error("the test attach failed");
  }
}

}  // namespace plankrun::testing
