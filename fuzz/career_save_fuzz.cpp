// A loaded career save image, which comes from a save file the user can
// copy: arbitrary 7,620-byte images are applied in a guest arena that holds
// only the retail ranges the career touches. Every access must stay in those
// ranges (checked mode refuses the rest as a memory fault), and the live
// selection and texts must come out within their fields.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/career/career.h"
#include "tests/support/tricks_bin_builder.h"

namespace {

using plankrun::runtime::career::Career;

constexpr std::uint32_t kFirst = 0x520000;
constexpr std::uint32_t kSpan = 0x50000;
constexpr std::uint32_t kImage = 0x568A68;
constexpr std::uint32_t kImageSize = 7620;

bool inside(std::uint32_t address, std::uint64_t size, bool /*write*/) {
  return address >= kFirst && std::uint64_t{address} + size <= std::uint64_t{kFirst} + kSpan;
}

std::vector<std::uint8_t> trick_file() {
  plankrun::testing::TricksBinBuilder builder;
  const std::uint16_t grab = builder.add_trick({1, 12}, "Grab", 50);
  for (int c = 0; c < 20; ++c) builder.add_character({{{1, 12}, grab, 0}});
  builder.set_section6({{{1, 12}, grab, 0}});
  return builder.build();
}

void put_u32(std::vector<std::byte>& guest, std::uint32_t address, std::uint32_t value) {
  std::memcpy(guest.data() + (address - kFirst), &value, 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<std::byte> guest(kSpan);
  static const Career::ResetSource source{trick_file()};
  std::memset(guest.data(), 0, guest.size());
  // Character 0 playable, one default initials text, the image as loaded.
  put_u32(guest, 0x53A510, 1);
  put_u32(guest, 0x55FD84, 1);
  put_u32(guest, 0x524ED8, 0x524F00);
  std::memcpy(guest.data() + (0x524F00 - kFirst), "ABC", 4);
  std::memcpy(guest.data() + (kImage - kFirst), data, std::min<std::size_t>(size, kImageSize));

  plankrun::runtime::flat_memory::RetailMemory memory;
  memory.direct = false;
  memory.probing = true;
  memory.probe = &inside;
  memory.base = guest.data() - kFirst;
  plankrun::runtime::RetailServices services;
  plankrun::runtime::skater::SkaterManager skaters(memory, services);
  Career career(memory, services, &skaters);
  try {
    career.apply_loaded_save(source);
    career.apply_serialized_state();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    FUZZ_REQUIRE(!"a loaded image stops the game");
  }
  const auto byte = [&](std::uint32_t address) { return static_cast<std::uint8_t>(guest[address - kFirst]); };
  FUZZ_REQUIRE(byte(0x55FAF8) < 20 && byte(0x55FAF9) < 20);
  FUZZ_REQUIRE(std::memchr(guest.data() + (0x55FCCC - kFirst), 0, 11) != nullptr);
  FUZZ_REQUIRE(std::memchr(guest.data() + (0x55FC5C - kFirst), 0, 4) != nullptr);
  std::uint32_t horse_length = 0;
  std::memcpy(&horse_length, guest.data() + (0x55FCC8 - kFirst), 4);
  FUZZ_REQUIRE(horse_length <= 10);
  return 0;
}
