// PCinit: the cleared records, the three folder texts cut to their buffers,
// and the package preload by retail address.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/environment.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::peek_text;
using testing::peek_word;
using testing::RetailCalls;
using testing::seam;
using Call = std::pair<std::uint32_t, std::vector<std::uint32_t>>;

// Checks what the PCinit seam leaves in guest memory, taking the game folder from
// PLANKRUN_GAME_DIR. SetUp fills both ranges with 0xAA, so cleared bytes, copied text and
// untouched gaps can be told apart, and records calls into retail code instead of running them.
// The variable must be set before the seam is called, as each call reads it anew.
class PcInit : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::commit_guest(0x006A6000, 0x2000);
    testing::commit_guest(0x029DA000, 0x1000);
    std::memset(testing::test_arena() + 0x006A6000, 0xAA, 0x2000);
    std::memset(testing::test_arena() + 0x029DA000, 0xAA, 0x1000);
    RetailCalls::made.clear();
    set_seam_call(&RetailCalls::record);
  }

  static bool all_bytes(std::uint32_t address, std::uint32_t count, std::uint8_t value) {
    for (std::uint32_t i = 0; i < count; ++i) {
      if (static_cast<std::uint8_t>(testing::test_arena()[address + i]) != value) return false;
    }
    return true;
  }
};

TEST_F(PcInit, StoresTheFoldersAndPreloadsThePackage) {
  platform::set_env("PLANKRUN_GAME_DIR", "/games/deck 2");
  const std::string current = std::filesystem::current_path().string();
  CaptureStderr();
  EXPECT_EQ(seam(0x4E73F0), 0u);
  EXPECT_EQ(GetCapturedStderr(), "game: EXE RAN FROM: " + current + "\r\n");
  EXPECT_EQ(peek_text(0x6A71BC), current);
  EXPECT_STREQ(peek_text(0x29DA3C4), "/games/deck 2");
  EXPECT_STREQ(peek_text(0x6A72BC), "/games/deck 2/all.pkr");
  // The preload receives the guest address of the package path, so that text has to be in place
  // before the call.
  EXPECT_EQ(RetailCalls::made, (std::vector<Call>{{0x4E9780, {0x6A72BC}}}));

  EXPECT_TRUE(all_bytes(0x6A6D1C, 80, 0));
  EXPECT_TRUE(all_bytes(0x6A716C, 80, 0));
  EXPECT_TRUE(all_bytes(0x6A6D10, 10, 0));
  // The 10 cleared bytes end at 0x6A6D1A and the 80-byte record starts at 0x6A6D1C; the two bytes
  // between them must keep the filler, as must those after the record at 0x6A6D6C.
  EXPECT_TRUE(all_bytes(0x6A6D1A, 2, 0xAA));
  EXPECT_TRUE(all_bytes(0x6A6D6C, 4, 0xAA));

  platform::set_env("PLANKRUN_GAME_DIR", "");  // the current folder
  seam(0x4E73F0);
  EXPECT_EQ(peek_text(0x29DA3C4), current);
  EXPECT_EQ(peek_text(0x6A72BC), current + "/all.pkr");
}

TEST_F(PcInit, LongFoldersAreCutToTheirBuffersAndEndWithANul) {
  // 300 characters against buffers of 256 bytes: 255 characters and the NUL fit.
  const std::string folder = "/" + std::string(299, 'g');
  platform::set_env("PLANKRUN_GAME_DIR", folder);
  seam(0x4E73F0);
  EXPECT_EQ(peek_text(0x29DA3C4), folder.substr(0, 255));
  // The folder alone fills this buffer, so nothing of "/all.pkr" remains in the package path.
  EXPECT_EQ(peek_text(0x6A72BC), folder.substr(0, 255));
  EXPECT_EQ(static_cast<std::uint8_t>(testing::test_arena()[0x29DA3C4 + 256]), 0xAA);  // nothing written past the buffer
  EXPECT_EQ(peek_word(0x6A72BC + 256), 0xAAAAAAAAu);
}

}  // namespace
}  // namespace plankrun::kitdll
