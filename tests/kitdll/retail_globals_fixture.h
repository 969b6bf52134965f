#pragma once
// Guest memory for the tests of the option hooks, the challenges and the
// player records: the retail data area, the HUD word area and a skater
// record, committed once and cleared before every test; the seam call-back
// records the calls by address.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kitdll/seams/seam_callback.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kRetailData = 0x500000;
inline constexpr std::uint32_t kRetailDataEnd = 0x6B0000;
inline constexpr std::uint32_t kHudWords = 0x29DA000;
inline constexpr std::uint32_t kSkater = 0x1000000;  // a gameplay skater record
inline constexpr std::uint32_t kSkaterBytes = 0x4000;

inline void poke_byte(std::uint32_t address, std::uint8_t value) { poke(address, &value, 1); }
inline std::uint8_t peek_byte(std::uint32_t address) { return static_cast<std::uint8_t>(test_arena()[address]); }
inline void poke_u16(std::uint32_t address, std::uint16_t value) { poke(address, &value, 2); }
inline std::uint16_t peek_u16(std::uint32_t address) {
  std::uint16_t value;
  std::memcpy(&value, test_arena() + address, 2);
  return value;
}

class RetailGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commit_guest(kRetailData, kRetailDataEnd - kRetailData);
    commit_guest(kHudWords, 0x1000);
    commit_guest(kSkater, kSkaterBytes);
    std::memset(test_arena() + kRetailData, 0, kRetailDataEnd - kRetailData);
    std::memset(test_arena() + kHudWords, 0, 0x1000);
    std::memset(test_arena() + kSkater, 0, kSkaterBytes);
    RetailCalls::made.clear();
    kitdll::set_seam_call(&RetailCalls::record);
  }
  void TearDown() override { kitdll::set_seam_call(nullptr); }
};

}  // namespace plankrun::testing
