// The static-initializer walk: which slots run what, the count line, and the
// guest writes of the transcribed routines and the native constructors.

#include "kitdll/boot/static_initializers.h"
#include "tests/kitdll/boot/boot_fixture.h"

namespace plankrun::kitdll::boot {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using testing::BootCall;
using testing::BootTest;
using testing::FakeResolver;
using testing::peek16;
using testing::peek_word;
using testing::poke_word;

// Every retail word the transcribed routines copy holds its address plus 0x10000000.
std::uint32_t retail_value(std::uint32_t address) { return address + 0x10000000; }

// BootTest::SetUp has already zeroed the 69 slots, so the walk finds nothing to run but still
// prints its count line.
TEST_F(BootTest, EmptySlotsCountNowhere) {
  CaptureStdout();
  const InitializerCounts counts = run_static_initializers();
  EXPECT_EQ(GetCapturedStdout(), "boot: static initializers: 0 natives, 0 transcribed, 0 constructor stubs\n");
  EXPECT_EQ(counts.natives + counts.transcribed + counts.constructor_stubs, 0u);
  EXPECT_TRUE(FakeResolver::calls.empty());
}

// Fills one slot for each way an initializer can be handled. The slots start at 0x524004, four
// bytes apart, so slot 68, the last, is at 0x524114.
TEST_F(BootTest, SlotsRunTheirTranscribedRoutineStubOrNative) {
  poke_word(0x524004, 0x406010);  // transcribed
  // The same value in slot 0x524010 runs as a constructor stub. Here the slot belongs to a
  // transcribed routine, which is why the count line says 2 transcribed and 4 stubs.
  poke_word(0x524054, 0x40B560);  // a transcribed slot wins over a matching stub
  poke_word(0x524010, 0x40B560);  // stub without an object
  poke_word(0x524014, 0x4195A0);  // stub with its object
  poke_word(0x524018, 0x4E3DA0);  // stub with a native routine (the mouse)
  poke_word(0x52401C, 0x401000);  // any other initializer: called by address
  poke_word(0x524114, 0x40B560);  // the last slot, the same stub again
  CaptureStdout();
  run_static_initializers();
  EXPECT_EQ(GetCapturedStdout(), "boot: static initializers: 1 natives, 2 transcribed, 4 constructor stubs\n");
  // The calls follow slot order. A stub makes its constructor call, with the object if it has one,
  // and then calls 0x500260 with a second routine's address. The mouse is built natively, so only
  // its 0x4EC930 call shows before that. The transcribed slots leave no calls, and 0x401000 is
  // called alone.
  EXPECT_EQ(FakeResolver::calls, (std::vector<BootCall>{{0x40B570, {}},
                                                        {0x500260, {0x40B5A0}},
                                                        {0x41AD40, {0x55FE28}},
                                                        {0x500260, {0x4195D0}},
                                                        {0x4EC930, {0x6A3F20, 0, 0, 640, 480}},
                                                        {0x500260, {0x4E3DD0}},
                                                        {0x401000, {}},
                                                        {0x40B570, {}},
                                                        {0x500260, {0x40B5A0}}}));
  EXPECT_EQ(peek16(0x55F6C4), 0);  // init_00406020
  EXPECT_EQ(peek16(0x55F6C8), 0);
  // Still 0xAAAA, so the routine cleared 16 bits at 0x55F6C8 and not a whole word.
  EXPECT_EQ(peek16(0x55F6CA), 0xAAAA);
  // This write shows that the transcribed routine ran for slot 0x524054, since the stub would only
  // have made calls.
  EXPECT_EQ(peek_word(0x55F948), 0u);  // init_0040b480
  EXPECT_EQ(peek_word(0x6A3F20), 0x519A20u);  // the mouse
  EXPECT_EQ(peek_word(0x6A3F2C), 0x100u);
  EXPECT_EQ(peek_word(0x6A3F54), 0u);
  EXPECT_EQ(peek_word(0x6A3F6C), 0u);
  // Only the low byte is cleared; a word-sized store would have wiped the three 0xAA bytes above
  // it.
  EXPECT_EQ(peek_word(0x6A3F70), 0xAAAAAA00u);
  EXPECT_EQ(peek_word(0x6A3F34), 0xAAAAAAAAu);
}

// Runs the transcribed routines together and checks samples of what they write, with untouched
// 0xAA words as the borders of the records.
TEST_F(BootTest, TranscribedRoutinesWriteTheirRecords) {
  // The slots are filled from the table itself, so the count of 27 in the output is the number of
  // its rows.
  for (const TranscribedInitializer& row : kTranscribedInitializers) poke_word(row.slot, row.retail_initializer);
  // Giving each source word a value made from its own address shows where a copied word came from:
  // 0x1052EA58 can only have been read from 0x52EA58.
  for (std::uint32_t address = 0x52E740; address < 0x52EB10; address += 4) poke_word(address, retail_value(address));
  // An odd width makes the integer division visible: 301 / 2 is 150, with the half dropped. It has
  // to be set before the walk, which reads it.
  poke_word(0x527D54, 301);  // W: W / 2 is 150
  CaptureStdout();
  run_static_initializers();
  EXPECT_EQ(GetCapturedStdout(), "boot: static initializers: 0 natives, 27 transcribed, 0 constructor stubs\n");
  EXPECT_TRUE(FakeResolver::calls.empty());

  // Fifteen records of init_0041c050; record 14 has no word 4.
  const std::uint32_t record4[] = {retail_value(0x52EA58), 0x560090, 0x54AD9C, 0x6A6984, 0};
  // Records are 20 bytes apart, five words each. Record 4 is at 0x5600F4, so record 14 is 200
  // bytes on, at 0x5601BC.
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(peek_word(0x5600F4 + 4 * i), record4[i]) << i;
  EXPECT_EQ(peek_word(0x5601BC + 8), 0x54ADB0u);
  EXPECT_EQ(peek_word(0x5601BC + 12), 0u);
  // Record 14 is written only up to word 3, so its word 4 still holds the fill.
  EXPECT_EQ(peek_word(0x5601BC + 16), 0xAAAAAAAAu);
  EXPECT_EQ(peek_word(0x560090), retail_value(0x52EAFC));

  // View records: +2, +4, +6, then 10 and 30000, then two zero words.
  struct View {
    std::uint32_t record;
    std::uint16_t a, b, c;
  };
  // Several values follow from the poked width: 301 is the width, 150 its integer half, and 148
  // and 152 lie two below and two above that half. The record at 0x534050 is left out because its
  // words differ; it is checked after the loop.
  const View views[] = {{0x533FA8, 301, 0, 0},     {0x533FD8, 301, 0x102, 0}, {0x533FF0, 148, 0, 0},
                        {0x534008, 301, 0, 152},   {0x534020, 150, 0, 0},     {0x534038, 301, 0x100, 150},
                        {0x534068, 301, 0xD0, 119}};
  for (const View& view : views) {
    // The first halfword of a view is not written, so it keeps the fill.
    EXPECT_EQ(peek16(view.record), 0xAAAA) << std::hex << view.record;
    EXPECT_EQ(peek16(view.record + 2), view.a) << std::hex << view.record;
    EXPECT_EQ(peek16(view.record + 4), view.b) << std::hex << view.record;
    EXPECT_EQ(peek16(view.record + 6), view.c) << std::hex << view.record;
    EXPECT_EQ(peek16(view.record + 8), 10);
    EXPECT_EQ(peek16(view.record + 0xA), 30000);
    EXPECT_EQ(peek_word(view.record + 0xC), 0u);
    EXPECT_EQ(peek_word(view.record + 0x10), 0u);
  }
  EXPECT_EQ(peek16(0x534050 + 2), 182);
  EXPECT_EQ(peek_word(0x534050 + 0xC), 0xD55u);
  EXPECT_EQ(peek_word(0x534050 + 0x10), 0u);
  EXPECT_EQ(peek16(0x534050 + 0x14), 0xAAAA);

  // An entry list, closed by two zero words.
  const std::uint32_t list[] = {retail_value(0x52EAB4), 0, 0x50, 0, 5, 0, retail_value(0x52EAA0), 0, 0, 0, 2, 0,
                                retail_value(0x52EAB8), 0, 0, 0, 6, 0, 0, 0};
  // Three entries of six words plus the two closing zero words make 20 words, so the next line
  // expects the fill at 0x535970 + 80.
  for (std::uint32_t i = 0; i < std::size(list); ++i) EXPECT_EQ(peek_word(0x535970 + 4 * i), list[i]) << i;
  EXPECT_EQ(peek_word(0x535970 + 4 * std::size(list)), 0xAAAAAAAAu);
  // These lists use the same 24-byte entries; byte 16 of an entry is its word 4, the place that
  // holds 5, 2 and 6 in the list above.
  EXPECT_EQ(peek_word(0x56AD38 + 24 * 3), 0x55FE10u);
  EXPECT_EQ(peek_word(0x56AD38 + 24 * 9 + 16), 6u);
  EXPECT_EQ(peek_word(0x56AE40 + 24 * 2), 0x5252F0u);

  EXPECT_EQ(peek_word(0x5359D8), 0x53414Cu);  // init_0047cb60
  EXPECT_EQ(peek_word(0x5359E8), retail_value(0x52E764));
  EXPECT_EQ(peek_word(0x56B774), 0x8000u);  // init_0048eb20
  EXPECT_EQ(peek_word(0x5643A4), 0u);       // init_00462460
  EXPECT_EQ(peek_word(0x5643A8), 0xAAAAAAAAu);
}

// Calls the constructors directly, without the slot walk, on objects still filled with 0xAA, so
// each zero seen here was written by a constructor.
TEST_F(BootTest, NativeConstructorsOfTheInputObjects) {
  // Four different values, so that a copy in the wrong order or from the wrong place would show in
  // the devices' words from 0x18C on.
  for (std::uint32_t i = 0; i < 4; ++i) poke_word(0x51A4C8 + 4 * i, 0x100 + i);
  construct_keyboard();
  construct_input_device();
  construct_effect_devices();
  EXPECT_EQ(peek_word(0x6A43E0), 0x519A1Cu);
  EXPECT_EQ(peek_word(0x6A43E0 + 0x108), 0u);
  EXPECT_EQ(peek_word(0x6A43E0 + 0x10C), 0xAAAAAA00u);
  EXPECT_EQ(peek_word(0x6A42E8), 0x519A24u);
  EXPECT_EQ(peek_word(0x6A42E8 + 0x64), 0u);
  EXPECT_EQ(peek_word(0x6A42E8 + 0xE8), 0u);
  EXPECT_EQ(peek_word(0x6A42E8 + 0xEC), 0xAAAAAA00u);
  EXPECT_EQ(peek_word(0x6A42E8 + 0x5C), 0xAAAAAAAAu);
  // The two devices are 0x1B4 bytes apart, so the word at 0x1B0 is the last of its device. Both
  // must come out the same.
  for (std::uint32_t device : {0x6A3F78u, 0x6A412Cu}) {
    EXPECT_EQ(peek_word(device), 0x519A28u);
    EXPECT_EQ(peek_word(device + 4), 0u);
    EXPECT_EQ(peek_word(device + 0x130), 0u);
    EXPECT_EQ(peek_word(device + 0x188), 0u);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(peek_word(device + 0x18C + 4 * i), 0x100 + i);
    EXPECT_EQ(peek_word(device + 0x19C), 0u);
    EXPECT_EQ(peek_word(device + 0x1B0), 0xAAAAAA00u);
    EXPECT_EQ(peek_word(device + 0x12C), 0xAAAAAAAAu);
  }
  // The constructors make no calls by retail address; they only write guest memory.
  EXPECT_TRUE(FakeResolver::calls.empty());
}

}  // namespace
}  // namespace plankrun::kitdll::boot
