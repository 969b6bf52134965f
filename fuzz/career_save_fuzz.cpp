// A loaded career save image, which comes from a save file the user can
// copy: arbitrary 7,620-byte images are applied in a guest arena that holds
// only the retail ranges the career touches. Every access must stay in those
// ranges (checked mode refuses the rest as a memory fault), and the live
// selection and texts must come out within their fields.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/career/career.h"
#include "tests/support/tricks_bin_builder.h"

namespace {

using plankrun::runtime::career::Career;

using Guest = plankrun::fuzz::GuestWindow<0x520000, 0x50000>;
constexpr std::uint32_t kImage = 0x568A68;
constexpr std::uint32_t kImageSize = 7620;

std::vector<std::uint8_t> trick_file() {
  plankrun::testing::TricksBinBuilder builder;
  const std::uint16_t grab = builder.add_trick({1, 12}, "Grab", 50);
  for (int c = 0; c < 20; ++c) builder.add_character({{{1, 12}, grab, 0}});
  builder.set_section6({{{1, 12}, grab, 0}});
  return builder.build();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Guest guest;
  static const Career::ResetSource source{trick_file()};
  guest.clear();
  // Character 0 playable, one default initials text, the image as loaded.
  guest.put_u32(0x53A510, 1);
  guest.put_u32(0x55FD84, 1);
  guest.put_u32(0x524ED8, 0x524F00);
  guest.put(0x524F00, "ABC", 4);
  guest.put(kImage, data, std::min<std::size_t>(size, kImageSize));

  plankrun::runtime::RetailServices services;
  plankrun::runtime::skater::SkaterManager skaters(guest.memory, services);
  Career career(guest.memory, services, &skaters);
  try {
    career.apply_loaded_save(source);
    career.apply_serialized_state();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    FUZZ_REQUIRE(!"a loaded image stops the game");
  }
  FUZZ_REQUIRE(guest.byte(0x55FAF8) < 20 && guest.byte(0x55FAF9) < 20);
  FUZZ_REQUIRE(std::memchr(guest.at(0x55FCCC), 0, 11) != nullptr);
  FUZZ_REQUIRE(std::memchr(guest.at(0x55FC5C), 0, 4) != nullptr);
  FUZZ_REQUIRE(guest.u32(0x55FCC8) <= 10);
  return 0;
}
