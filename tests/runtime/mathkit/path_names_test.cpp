/*
 * Exercises file-name handling over guest memory: a test puts text at fixed guest addresses, calls
 * the kit with those addresses, then reads raw bytes back, which also shows what lies after a
 * terminator. The park probe goes further, since the name it builds is handed to a recording host,
 * whose prepared answer to crt_fopen decides the result. The order of recorded calls is therefore
 * part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/bridge/faults.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kName = 0x500000;
constexpr std::uint32_t kExtension = 0x500100;
constexpr std::uint32_t kParkSuffix = 0x55BD08;
constexpr std::uint32_t kOpenMode = 0x549D3C;
constexpr std::uint32_t kHostPath = 0x7FF00700;

TEST(PathNames, ChangeExtensionCutsAtTheFirstDot) {
  MathArena a;
  // The extension is written over the name in place, so a longer tail survives behind the new NUL:
  // "a.b.c" with ".x" leaves "a.x", NUL, "c", NUL. The first dot counts even in a directory part,
  // which is why "saves.v2/park" loses "/park".
  const struct {
    std::string name;
    std::string extension;
    std::string stored;  // the bytes from the name's address on
  } cases[] = {
      {"PARK", ".PRK", std::string("PARK.PRK\0", 9)},
      {"park.bin", ".prk", std::string("park.prk\0", 9)},
      {"a.b.c", ".x", std::string("a.x\0c\0", 6)},
      {"saves.v2/park", ".prk", std::string("saves.prk\0", 10)},
      {"name.txt", "", std::string("name\0txt\0", 9)},
  };
  for (const auto& c : cases) {
    a.put_text(kName, c.name);
    a.put_text(kExtension, c.extension);
    EXPECT_EQ(a.kit.change_extension(kName, kExtension), kName);
    EXPECT_EQ(a.bytes(kName, c.stored.size()), c.stored) << c.name;
  }
}

TEST(PathNames, ChangeExtensionOfAnUnterminatedNameFaults) {
  MathArena a;
  const std::string long_name(5000, 'x');
  a.put_text(kName, long_name);
  // The 5000 characters also run over kExtension, but the fault names the address of the name.
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { a.kit.change_extension(kName, kExtension); }),
            "retail memory string at of 4096 bytes at 0x00500000 is outside every region");
}

TEST(PathNames, ParkFileExistsOpensTheNameWithTheParkSuffix) {
  MathArena a;
  a.put_text(kName, "MyPark.sav");
  a.put_text(kParkSuffix, "_park.prk");
  a.host.answers["crt_fopen"] = 0x4A0;
  EXPECT_EQ(a.kit.park_file_exists(kName), 1u);
  ASSERT_EQ(a.host.seen.size(), 2u);
  EXPECT_EQ(a.host.seen[0], (SeenCall{"crt_fopen", {kHostPath, kOpenMode}, "MyPark_park.prk"}));
  EXPECT_EQ(a.host.seen[1], (SeenCall{"crt_fclose", {0x4A0}, ""}));
  EXPECT_EQ(a.bytes(kHostPath, 16), std::string("MyPark_park.prk\0", 16)) << "the host finds the name in guest memory";
  EXPECT_EQ(a.bytes(kName, 11), std::string("MyPark.sav\0", 11)) << "the guest name keeps its extension";

  // Forget the first probe's calls, so that the size check below counts this probe alone.
  a.host.seen.clear();
  a.host.answers["crt_fopen"] = 0;
  EXPECT_EQ(a.kit.park_file_exists(kName), 0u);
  ASSERT_EQ(a.host.seen.size(), 1u) << "nothing to close";
  EXPECT_EQ(a.host.seen[0].name, "crt_fopen");
}

}  // namespace
}  // namespace plankrun::testing
