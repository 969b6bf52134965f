/*
 * Checks the pair of display buffers: sizing and allocating their storage, releasing it, swapping
 * them each frame and setting them up for a screen. Initialisation allocates one block for both
 * buffers plus two ordering tables, from a heap chosen by the host's size factor, and keeps that
 * factor in force until a reset. Flips exchange the two pointers that say which buffer is being
 * filled. The host options are shared by the whole process, so the fixture restores them after
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

// The two buffer records lie 180 bytes apart. Tests reach their fields by offset, such as the
// storage address at +176.
constexpr std::uint32_t kFirst = 0x560FE0, kSecond = 0x561094;
constexpr std::uint32_t kInit = 0x4301F0, kReset = 0x4301B0, kFlipClear = 0x4304B0, kFlip = 0x4305B0;

struct DisplayBuffers : RenderNatives {
  DisplayBuffers() {
    a.put(0x56A898, std::uint32_t{2});                     // level 2
    a.put(0x533F3C, std::uint32_t{1});                     // one player
    a.put(0x53C27C + 428 * 2 + 4, std::uint32_t{68800});  // its extra size: S = 1,400,000
    // The two allocators answer different addresses, so a test can tell from the stored pointer
    // which heap was used. Repeated calls to one of them get the same address.
    a.host.answers["alloc"] = 0x700000;
    a.host.answers["crt_new"] = 0x800000;
  }
  // Without this, the factor set by one test would change the sizes expected in the next.
  ~DisplayBuffers() override {
    runtime::host_options().poly_buffer_factor = 1;
    runtime::host_options().poly_buffer_in_use = 0;
  }
  void init(std::uint32_t extra) { native(kInit).thunk.words3(40000, 1, extra); }
};

TEST_F(DisplayBuffers, InitSizesAndAllocatesFromTheRetailHeapForFactorOne) {
  init(0x100);  // only the low byte of the extra flag counts
  // The table length is 4098 entries, or 4298 once the low byte of the extra argument is nonzero;
  // 0x100 has a low byte of zero.
  EXPECT_EQ(u32(0x561154), 4098u);
  EXPECT_EQ(u32(0x561150), 1400000u);
  // One block holds both buffers of S bytes and 256 more, so the second starts S bytes after the
  // first. The two following requests are the tables, 8 * 4098 + 2 = 32786 bytes each.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"alloc", {2 * 1400000 + 256, 1, 1, 0}, ""},
                                                {"alloc", {8 * 4098 + 2, 1, 1, 0}, ""},
                                                {"alloc", {8 * 4098 + 2, 1, 1, 0}, ""}}));
  EXPECT_EQ(u32(kFirst + 176), 0x700000u);
  EXPECT_EQ(u32(kSecond + 176), 0x700000u + 1400000);
  EXPECT_EQ(u32(kFirst + 136), 0x700010u);
  EXPECT_EQ(native(0x42FC60).thunk.words0(), 4098u);

  // Allocated already: only the sizes change.
  a.host.seen.clear();
  init(1);
  EXPECT_EQ(u32(0x561154), 4298u);
  EXPECT_TRUE(a.host.seen.empty());

  native(kReset).thunk.words0();
  // All three addresses are equal because the fake heap always answers 0x700000; they stand for
  // the shared block and the two tables.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004e8740", {0}, ""},
                                                {"mem_delete", {0x700000}, ""},
                                                {"mem_delete", {0x700000}, ""},
                                                {"mem_delete", {0x700000}, ""}}));
  EXPECT_EQ(u32(kFirst + 176), 0u);
  a.host.seen.clear();
  // The first reset cleared the pointers, so a second one makes only the opening call and frees
  // nothing twice.
  native(kReset).thunk.words0();
  EXPECT_EQ(a.host.seen.size(), 1u) << "nothing to free";
}

TEST_F(DisplayBuffers, ALargerFactorAllocatesFromTheHostAndIsKeptUntilTheReset) {
  runtime::host_options().poly_buffer_factor = 3;
  init(0);
  EXPECT_EQ(u32(0x561150), 3u * 1400000);
  // Only the factor's share is multiplied: 2 * 1400000 * 3 + 256 = 8400256 bytes, and the second
  // buffer starts 4200000 bytes in.
  EXPECT_EQ(a.host.seen.at(0), (SeenCall{"crt_new", {2 * 1400000 * 3 + 256}, ""}));
  EXPECT_EQ(runtime::host_options().poly_buffer_in_use, 3);
  EXPECT_EQ(u32(kSecond + 176), 0x800000u + 3 * 1400000);

  // The factor in force sizes the buffers while they exist.
  runtime::host_options().poly_buffer_factor = 5;
  init(0);
  EXPECT_EQ(u32(0x561150), 3u * 1400000);

  a.host.seen.clear();
  native(kReset).thunk.words0();
  // The block has to return to the heap it came from, so the reset calls crt_delete instead of
  // mem_delete. Position 0 is the reset's opening call.
  EXPECT_EQ(a.host.seen.at(1), (SeenCall{"crt_delete", {0x800000}, ""}));
  EXPECT_EQ(runtime::host_options().poly_buffer_in_use, 0);
}

// The exception must come before any address is stored, or later code would take the buffers for
// allocated.
TEST_F(DisplayBuffers, AFullHeapIsARuntimeErrorNotStorageAtZero) {
  a.host.answers["alloc"] = 0;
  try {
    kits->render_kit.db_init(0, 0, 0);
    ADD_FAILURE() << "no runtime error";
  } catch (const runtime::RetailFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("Db_Init"), std::string::npos) << failure.what();
  }
  EXPECT_EQ(u32(kFirst + 176), 0u);
}

TEST_F(DisplayBuffers, FlipsSwapTheBufferBeingFilled) {
  a.put(kFirst + 132, std::uint32_t{0x710000});
  a.put(kSecond + 132, std::uint32_t{0x720000});
  a.put(kFirst + 176, std::uint32_t{0x730000});
  a.put(0x561154, std::uint32_t{4098});
  // Starts with the second buffer current, so the first flip must select the first buffer. It also
  // publishes that buffer's storage start at 0x560FD0 and clears its table of 4098 entries.
  a.put(0x560FD4, kSecond);
  native(kFlipClear).thunk.words0();
  EXPECT_EQ(u32(0x560FD4), kFirst);
  EXPECT_EQ(u32(0x560FD8), kSecond);
  EXPECT_EQ(u32(0x560FD0), 0x730000u);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004d3b00", {0x710000, 4098}, ""},
                                                {"engine_00466be0", {}, ""},
                                                {"engine_004dbea0", {}, ""}}));
  a.host.seen.clear();
  native(kFlip).thunk.words0();
  EXPECT_EQ(u32(0x560FD4), kSecond);
  EXPECT_EQ(u32(0x560FD8), kFirst);
  // 0x5610F0 is kSecond + 92, the display settings of the buffer that has just become current.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004e86f0", {0x5610F0}, ""}}));
}

TEST_F(DisplayBuffers, ClearOTagReinitialisesBothBuffersForTheScreen) {
  a.put(0x527D50, std::uint32_t{640});
  a.put(0x527D54, std::uint32_t{480});
  a.put(0x56114C, std::uint32_t{0x123456});
  a.host.during = [this](const SeenCall& call) {
    // This call returns the screen size through two pointers, so the hook writes 640 and 480 to
    // the addresses passed as arguments.
    if (call.name != "engine_004f6d00") return;
    a.put(call.args.at(0), std::uint32_t{640});
    a.put(call.args.at(1), std::uint32_t{480});
  };
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    // Sets the four words to 1 beforehand, as zeros left from the start would prove nothing.
    for (std::uint32_t field : {112u, 116u, 120u, 124u}) a.put(buffer + field, std::uint32_t{1});
  }
  native(0x4302C0).thunk.words4(0, 0, 0x101, 0);

  std::vector<std::string> names;
  for (const SeenCall& call : a.host.seen) names.push_back(call.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "engine_004e8a00", "engine_004e8850", "engine_004e8740", "alloc", "alloc", "alloc",
                       "engine_004e8720", "engine_004e8720", "engine_004e8710", "engine_004e8710",
                       "engine_004e8700", "engine_004e86f0", "engine_004d3b00", "engine_004d3b00",
                       "engine_004e8840", "engine_004e8740", "engine_004e8840", "engine_004e8740",
                       "engine_004e8850", "engine_004f6d00", "engine_004e89f0"}));
  // The second buffer draws at row 256 while the first one displays row 256, so each shows what
  // the other has drawn.
  EXPECT_EQ(a.host.seen.at(7).args, (std::vector<std::uint32_t>{kSecond, 0, 256, 640, 480}));
  EXPECT_EQ(a.host.seen.at(8).args, (std::vector<std::uint32_t>{kFirst + 92, 0, 256, 640, 480}));
  // Read as 16-bit values with the low byte first, this is x 0, y 511, width 640 and height 1.
  EXPECT_EQ(a.host.seen.at(16).text, std::string("\x00\x00\xFF\x01\x80\x02\x01\x00", 8));
  // The flag was passed as 0x101 but arrives as 1, so only its low byte is used.
  EXPECT_EQ(a.host.seen.at(18).args, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(u32(0x56114C), 0u);
  EXPECT_EQ(u32(0x560FD4), kSecond);
  EXPECT_EQ(u32(0x560FD8), kFirst);
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    EXPECT_EQ(u32(buffer + 112) | u32(buffer + 116) | u32(buffer + 120) | u32(buffer + 124), 0u);
    EXPECT_EQ(u8(buffer + 24), 1) << "the sky of colour 0 clears the background";
  }
  EXPECT_EQ(a.i16s(kSecond + 148, 4), (std::vector<int>{0, 256, 512, 480}));
  EXPECT_EQ(u32(0x563A70), 4096u);

  // Without the display flag: no video-memory clear and no display calls.
  a.host.seen.clear();
  native(0x4302C0).thunk.words4(40000, 1, 0, 0);
  for (const SeenCall& call : a.host.seen) {
    EXPECT_NE(call.name, "engine_004e8840");
    EXPECT_NE(call.name, "engine_004e8850");
  }
  EXPECT_EQ(a.host.seen.back().name, "engine_004e89f0");
}

// Only the outer colour bytes change places, 0x11 with 0x33; the middle byte 0x22 and the top byte
// 0x80 stay where they are.
TEST_F(DisplayBuffers, TheDisplayColourSwapsRedAndBlue) {
  a.put(0x563A60, std::uint32_t{0x80112233});
  EXPECT_EQ(kits->render_kit.display_colour(), 0x80332211u);
}

}  // namespace
}  // namespace plankrun::testing
