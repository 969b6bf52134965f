// The whole boot over the fake resolver: the replayed calls in their order,
// the command line, and the set-up blocks it leaves in guest memory.

#include "kitdll/arena/guest_arena.h"
#include "kitdll/boot/device_setup.h"
#include "kitdll/boot/standalone_boot.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/boot/boot_fixture.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using testing::BootCall;
using testing::BootTest;
using testing::FakeResolver;
using testing::kAfterInputMarker;
using testing::kAfterLoadMarker;
using testing::peek16;
using testing::peek64;
using testing::peek_text;
using testing::peek_word;
using testing::poke_text;
using testing::poke_word;

// Adds the inputs the whole boot reads on top of BootTest's 0xAA-filled image. The zero
// initializer slots and host hooks come from the base.
class BootSequence : public BootTest {
 protected:
  // The base SetUp has to run first: it commits the pages and fills them with 0xAA, which would
  // wipe out the words poked here.
  void SetUp() override {
    BootTest::SetUp();
    // The boot joins this text with the "/" and "debug.txt" below into "/games/deck/debug.txt",
    // which the first test reads back at 0x29D8378.
    poke_text(0x6A71BC, "/games/deck");  // what PCinit stores
    poke_text(0x540C34, "/");
    poke_text(0x55C344, "debug.txt");
    // A zero width makes the boot ask the display_size hook, which answers 800 by 600. The 0xAA
    // fill would look like a size that is already set.
    poke_word(0x29DA394, 0);
    poke_word(0x29DA398, 0);
    const double first = 0.0625, second = 60.0;  // the retail tick factors
    testing::poke(0x519980, &first, sizeof first);
    testing::poke(0x519978, &second, sizeof second);
  }
};

// Pins the order of the boot as one list. The option hooks push their markers into the same list
// as the retail calls, so their place between those calls is checked too.
TEST_F(BootSequence, ReplaysTheStartUpStepsAndCallsTheRetailMain) {
  CaptureStdout();
  // 0x1234 is the fake resolver's answer for 0x46A770, the last call in the list, so the boot
  // hands back what the retail main returned.
  EXPECT_EQ(standalone_boot(), 0x1234u);
  EXPECT_EQ(GetCapturedStdout(),
            "boot: static initializers: 0 natives, 0 transcribed, 0 constructor stubs\n"
            "boot: main\n");
  EXPECT_TRUE(standalone_booting());

  // The command line is allocated while the boot runs, so its address has to be read back
  // afterwards before the expected first call can be written down.
  const std::uint32_t command_line = peek_word(0x29D8370);
  EXPECT_TRUE(arena::heap_owns(command_line));
  EXPECT_STREQ(peek_text(command_line), "");
  // The 0x4D0A20 and 0x4D0A40 calls come in pairs, one pair per colour mask: bit count, then
  // lowest bit. For 0x7C00 the fake answers 5 and 10, numbers that turn up again in the pixel
  // format block.
  const std::vector<BootCall> expected = {
      {0x4F7D80, {command_line, 0x400000}},
      {0x4E73F0, {}},
      {0x4F6B90, {}},
      {0x4F6C60, {}},
      {kAfterLoadMarker, {}},
      {0x4F7CE0, {}},
      {0x413F30, {0}},
      {0x413F30, {1}},
      {0x4E3E80, {}},
      {0x4E4D10, {}},
      {0x4EC930, {0x6A3F20, 0, 0, 608, 448}},
      {kAfterInputMarker, {}},
      {0x4F27C0, {0}},
      {0x4F7CE0, {}},
      {0x4D0EC0, {}},
      {0x4D2DA0, {}},
      {0x4D7430, {}},
      {0x4D0A20, {0x7C00}},
      {0x4D0A40, {0x7C00}},
      {0x4D0A20, {0x3E0}},
      {0x4D0A40, {0x3E0}},
      {0x4D0A20, {0x1F}},
      {0x4D0A40, {0x1F}},
      {0x4D0A20, {0x8000}},
      {0x4D0A40, {0x8000}},
      {0x500260, {0x4DAB80}},
      {0x4DD890, {0x400000}},
      {0x4E3F80, {1}},
      {0x4F7CE0, {}},
      {0x5015A6, {0, 0}},
      {0x46A770, {}},
  };
  EXPECT_EQ(FakeResolver::calls, expected);

  EXPECT_STREQ(peek_text(0x29D8378), "/games/deck/debug.txt");
  EXPECT_EQ(peek_word(0x29D8374), 0u);
  // From 0x29D8478 to 0x29DA378 is 0x1F00 bytes, or 1984 words, plus the last one makes 1985. The
  // word after it must keep its 0xAA fill, which catches a clear that runs too far.
  EXPECT_EQ(peek_word(0x29D8478), 0u);  // the 1985 cleared words
  EXPECT_EQ(peek_word(0x29DA378), 0u);
  EXPECT_EQ(peek_word(0x29DA37C), 0xAAAAAAAAu);
  EXPECT_EQ(peek_word(0x29DA394), 800u);
  EXPECT_EQ(peek_word(0x29DA398), 600u);

  // Some entries link records both ways: 0x6A4508 and 0x6A450C point at the objects 0x6A43E0 and
  // 0x6A3F20, while 0x6A44E4 and 0x6A3F44 inside those objects point back to 0x6A4500. The
  // 0xAAAAAAAA entry marks a word the boot must leave alone.
  const std::pair<std::uint32_t, std::uint32_t> words[] = {
      {0x6A052C, 1},        {0x6A0530, 0},        {0x6A0534, 0x100},    {0x6A0538, 0x100},    {0x6A053C, 1},
      {0x6A0540, 1},        {0x6A4508, 0x6A43E0}, {0x6A450C, 0x6A3F20}, {0x6A4510, 0x400000}, {0x6A44E4, 0x6A4500},
      {0x6A3F44, 0x6A4500}, {0x6A3F2C, 0x80},     {0x54CA30, 0},        {0x29D68B0, 0},       {0x549DA0, 0xFFFFFFFF},
      {0x549DB8, 0xFFFFFFFF}, {0x549DBC, 0xAAAAAAAA}, {0x6A04C0, 0},    {0x6A04BC, 0},
  };
  for (const auto& [address, value] : words) EXPECT_EQ(peek_word(address), value) << std::hex << address;
  // Only the low byte is compared, so the check says nothing about the other three.
  EXPECT_EQ(peek_word(0x6A44EC) & 0xFF, 1u);
  // Guest words are little-endian, so 0xAAAA00AA means that just the byte at 0x29DA3A5 was
  // cleared.
  EXPECT_EQ(peek_word(0x29DA3A4), 0xAAAA00AAu);
}

TEST_F(BootSequence, LeavesTheTextureAndDeviceBlocks) {
  standalone_boot();
  // The texture record and its 64 by 64 texels.
  EXPECT_EQ(peek_word(0x6A9690), 0u);
  // The texels take 64 * 128 = 0x2000 bytes from 0x6A7690 and so end exactly where this record
  // starts, at 0x6A9690. One row too many would overwrite the record.
  EXPECT_EQ(peek_word(0x6A9698), 0x6A7690u);
  EXPECT_EQ(peek_word(0x6A96A0), 0x10u);
  EXPECT_EQ(peek16(0x6A96A8), 64);
  EXPECT_EQ(peek16(0x6A96AA), 64);
  EXPECT_EQ(peek_word(0x6A96B8), 0u);
  EXPECT_EQ(peek_word(0x6A96BC), 0xAAAAAAAAu);
  for (std::uint32_t row = 0; row < 64; ++row) {
    for (std::uint32_t column = 0; column < 64; ++column) {
      // A grid: texels on each fourth row or column are 0xFFFF, the rest 0x801F. Row 1, column 1
      // is 0x801F, while row 1, column 4 is 0xFFFF.
      const std::uint16_t expected = row % 4 == 0 || column % 4 == 0 ? 0xFFFF : 0x801F;
      // ASSERT stops at the first wrong texel, where EXPECT could print up to 4096 failures.
      ASSERT_EQ(peek16(0x6A7690 + 128 * row + 2 * column), expected) << row << " " << column;
    }
  }

  // The primitive dispatch table.
  const std::pair<std::uint32_t, std::uint32_t> dispatch[] = {
      {0x00, 0x4D7420}, {0x20, 0x4D42F0}, {0x2C, 0x4D4BF0}, {0x3C, 0x4D5960}, {0x48, 0x4D6120},
      {0x78, 0x4D60F0}, {0xB0, 0x4D68B0}, {0xB4, 0x4D7420}, {0xFF, 0x4D7420}};
  // The table has 256 words indexed by code, so code 0xFF sits at 0x65FC28 and the word at
  // 0x65FC2C must stay untouched.
  for (const auto& [code, routine] : dispatch) EXPECT_EQ(peek_word(0x65F82C + 4 * code), routine) << code;
  EXPECT_EQ(peek_word(0x65FC2C), 0xAAAAAAAAu);

  // The device description, the pixel format and its derived counts and shifts.
  for (std::uint32_t i = 0; i < 55; ++i) EXPECT_EQ(peek_word(0x61D740 + 4 * i), boot::kDeviceDescription[i]) << i;
  // The loop compares guest memory with the boot's own table, so a wrong table would still pass
  // it. These two literals check entries of the table itself, as float bits.
  EXPECT_EQ(peek_word(0x61D740 + 4 * 38), 0xC7000000u);  // -32768.0
  EXPECT_EQ(peek_word(0x61D740 + 4 * 48), 0x501502F9u);  // 1e10
  EXPECT_EQ(peek_word(0x61D81C), 0xAAAAAAAAu);
  EXPECT_EQ(peek_word(0x6A04D0), 14u);
  // After the four masks come their four bit counts and then their four shifts: 0x7C00 gives 5 and
  // 10, 0x8000 gives 1 and 15.
  const std::uint32_t format[] = {32, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, 5, 5, 5, 1, 10, 5, 0, 15};
  for (std::uint32_t i = 0; i < std::size(format); ++i) EXPECT_EQ(peek_word(0x6A04D8 + 4 * i), format[i]) << i;

  // The simulation timer record: period 16.
  const std::pair<std::uint32_t, std::uint32_t> timer[] = {{0x6A0588, 1},  {0x6A058C, 0xFFFF}, {0x6A05A0, 16},
                                                           {0x6A05A4, 16}, {0x6A05A8, 16},     {0x6A05AC, 0},
                                                           {0x6A05B0, 0x4DACE0}};
  for (const auto& [address, value] : timer) EXPECT_EQ(peek_word(address), value) << std::hex << address;
  EXPECT_EQ(peek64(0x6A05B8), 60.0);
}

// A width of 1024 is kept even though the height is still 0, so the height alone does not make the
// boot ask for a size.
TEST_F(BootSequence, KeepsAScreenSizeAlreadyThere) {
  poke_word(0x29DA394, 1024);
  connect_host_links({});  // the display record is not asked for
  // With an empty links record the boot stops with a fault at the first hook it needs. That hook
  // is options_after_load, which shows that the boot got that far without display_size.
  EXPECT_EQ(testing::fault_of<runtime::ServiceFault>([] { standalone_boot(); }),
            "boot: options_after_load: the host options record is not connected");
  EXPECT_EQ(peek_word(0x29DA394), 1024u);
  EXPECT_EQ(peek_word(0x29DA398), 0u);
}

}  // namespace
}  // namespace plankrun::kitdll
