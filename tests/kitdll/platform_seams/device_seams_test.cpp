// The display, shut-down, input device and network seams.

#include <gtest/gtest.h>

#include "kitdll/seams/host_links.h"
#include "kitdll/seams/host_seams.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using runtime::ServiceFault;
using testing::fault_of;
using testing::peek_word;
using testing::poke_word;
using testing::RetailCalls;
using testing::seam;
using Call = std::pair<std::uint32_t, std::vector<std::uint32_t>>;

// Calls the seams by retail address and checks their answers, the guest words they write, the text
// they print and the calls they make outward. SetUp commits the guest ranges, then connects host
// links whose lambdas hold no captures, so rumble requests land in static storage here. Calls into
// retail code and message drains share the list in RetailCalls, which SetUp empties before each
// test.
struct Options {
  static inline std::vector<std::uint32_t> rumbles;
  static inline int stops = 0;
};

class DeviceSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three ranges cover the addresses poked and peeked below: 0x29D8478 up to 0x29DA398, the
    // timer word and the made-up object at 0x6A0100, and the tick at 0x56E31C.
    testing::commit_guest(0x029D8000, 0x3000);
    testing::commit_guest(0x006A0000, 0x1000);
    testing::commit_guest(0x00560000, 0x10000);
    RetailCalls::made.clear();
    set_seam_call(&RetailCalls::record);
    HostLinks links;
    links.display_size = [](std::int32_t& width, std::int32_t& height) {
      width = 1280;
      height = 720;
    };
    links.options_rumble = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
      Options::rumbles.insert(Options::rumbles.end(), {a, b, c, d});
    };
    links.options_rumble_stop = [] { ++Options::stops; };
    // A drain is logged as a call to address 0 with no words, so one comparison covers drains and
    // retail calls alike.
    links.drain_messages = [] { RetailCalls::made.push_back({0, {}}); };
    connect_host_links(links);
  }
};

TEST_F(DeviceSeams, TheModeListHoldsOne640By480Mode) {
  // The filler covers the count word and the 124-byte entry behind it, so the zeros expected below
  // must have been written by the seam.
  std::memset(testing::test_arena() + 0x29D8478, 0xAA, 4 + 124);
  CaptureStderr();
  EXPECT_EQ(seam(0x4F7A70), 0u);
  EXPECT_EQ(GetCapturedStderr(), "game: Got Video Mode: 640x480x16bpp\n");
  EXPECT_EQ(peek_word(0x29D8478), 1u);
  const std::pair<std::uint32_t, std::uint32_t> set[] = {{0x00, 124}, {0x08, 480}, {0x0C, 640},
                                                         {0x48, 32},  {0x4C, 0x40}, {0x54, 16}};
  for (std::uint32_t offset = 0; offset < 124; offset += 4) {
    std::uint32_t expected = 0;
    // A word that matches no pair keeps the expected 0: offset 0x08 wants 480, offset 0x04 wants
    // 0.
    for (const auto& [at, value] : set) expected = at == offset ? value : expected;
    EXPECT_EQ(peek_word(0x29D847C + offset), expected) << offset;
  }
}

TEST_F(DeviceSeams, ResolutionRendererAndSleep) {
  EXPECT_EQ(seam(0x4F6E60), 0u);
  EXPECT_EQ(peek_word(0x29DA394), 1280u);
  EXPECT_EQ(peek_word(0x29DA398), 720u);

  CaptureStderr();
  // 0x103 is printed as 3, its low byte; the second call passes no words and both numbers print as
  // 0.
  seam(0x4F6D20, {0x103, 1});
  seam(0x4F6D20);
  EXPECT_EQ(GetCapturedStderr(), "game: \t\tD3D RENDERER: From 3 to 1\r\ngame: \t\tD3D RENDERER: From 0 to 0\r\n");

  poke_word(0x6A05A0, 0);  // no timer: the sleep only drains and answers the tick
  poke_word(0x56E31C, 42);
  EXPECT_EQ(seam(0x4F6550), 42u);
  EXPECT_EQ(RetailCalls::made, (std::vector<Call>{{0, {}}}));

  // Empty links replace the ones from SetUp, so the same seam that answered 0 above now faults.
  connect_host_links({});
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x4F6E60); }),
            "WINMAIN_SwitchResolution: the host options record is not connected");
}

TEST_F(DeviceSeams, ShutDownsRumbleAndTheMemberRelease) {
  poke_word(0x6A05A0, 16);
  EXPECT_EQ(seam(0x4DAB80), 0u);
  EXPECT_EQ(peek_word(0x6A05A0), 0u);
  EXPECT_EQ(seam(0x4F2700), 1u);
  for (std::uint32_t address : {0x4F6510u, 0x4D0F80u, 0x4F23D0u, 0x4E4A60u}) EXPECT_EQ(seam(address), 0u);

  EXPECT_EQ(seam(0x4E4C40, {1, 2, 3, 4}), 0u);
  // One word short: the answer is still 0, but the rumble link is not reached, so the list below
  // holds a single set of four.
  EXPECT_EQ(seam(0x4E4C40, {1, 2, 3}), 0u);
  EXPECT_EQ(seam(0x4E4CF0), 0u);
  EXPECT_EQ(Options::rumbles, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Options::stops, 1);

  // Object 0x6A0100 with member 0x6A0200, whose virtual table at 0x6A0300
  // has 0x4EC000 as its third entry.
  poke_word(0x6A0104, 0x6A0200);
  poke_word(0x6A0200, 0x6A0300);
  poke_word(0x6A0308, 0x4EC000);
  // The seam follows 0x6A0104 to the member, the member's first word to the table, and the table's
  // word at +8 to 0x4EC000, which gets the member as its only argument.
  EXPECT_EQ(seam(0x4EBFE0, {0x6A0100}), 0u);
  EXPECT_EQ(RetailCalls::made, (std::vector<Call>{{0x4EC000, {0x6A0200}}}));
  EXPECT_EQ(peek_word(0x6A0104), 0u);
  EXPECT_EQ(seam(0x4EBFE0, {0x6A0100}), 0u);  // no member: only the zero is written
  EXPECT_EQ(RetailCalls::made.size(), 1u);
  EXPECT_EQ(seam(0x4EBFE0), 0u);
}

TEST_F(DeviceSeams, TheNetworkAnswersWithoutATransport) {
  const std::uint32_t network[] = {0x4DB1A0, 0x4DB1C0, 0x4DB200, 0x4DB2D0, 0x4DB350, 0x4DBA20, 0x4DBCC0, 0x4DD980,
                                   0x4DDBF0, 0x4DDD60, 0x4DE6D0, 0x4DE790, 0x4DEA30, 0x4DEC50, 0x4DEFF0, 0x4DF170,
                                   0x4DF420, 0x4E00C0, 0x4E0120, 0x4E0180, 0x4E0210, 0x4E0DD0};
  for (std::uint32_t address : network) EXPECT_EQ(seam(address, {1, 2, 3}), 0u) << std::hex << address;
  EXPECT_EQ(seam(0x4DBC50, {1}), 0xFFFFFFFFu);
  // Adding or removing a host seam changes this total, so the number must move with the table.
  EXPECT_EQ(host_seams().size(), 73u);
  EXPECT_TRUE(RetailCalls::made.empty());
}

}  // namespace
}  // namespace plankrun::kitdll
