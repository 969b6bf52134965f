/*
 * Tests the routines that open and close the frontend and level sound banks. An open routine looks
 * the asked name up in a name table, loads the bank found and stores its number in a guest word;
 * the close routine frees that bank and sets the word back to 0xFFFFFFFF, meaning none is open.
 * The fixture fills both name tables and starts both words at that value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kOpenFrontend = 0x4AD020, kCloseFrontend = 0x4ACFF0;
constexpr std::uint32_t kOpenLevel = 0x4AD180, kCloseLevel = 0x4AD5B0, kStopAllAndClose = 0x4ADA10;
constexpr std::uint32_t kFrontendBank = 0x537928, kLevelBank = 0x53792C;
constexpr std::uint32_t kAsked = 0x7FF00400;  // the caller's name
constexpr char kLoad[] = "engine_004f2960";
constexpr char kFree[] = "engine_004f2ad0";

// Invented bank names at the retail name addresses (the retail texts are the user's).
struct SoundBanks : KitsArena {
  SoundBanks() {
    const std::uint32_t frontend[] = {0x52CE64, 0x52CA64, 0x52CA7C, 0x52CA98};
    for (std::uint32_t i = 0; i < 4; ++i) a.put_text(frontend[i], "front" + std::to_string(i));
    // Highest address first: entry i in this order is bank 4 + i, following the frontend banks 0
    // to 3.
    const std::uint32_t level[] = {0x537A38, 0x537A30, 0x537A2C, 0x537A28, 0x537A20, 0x537A1C, 0x537A14,
                                   0x537A08, 0x537A04, 0x5379FC, 0x5379F4, 0x5379EC, 0x5379E4, 0x5379E0};
    // Each name fits before the next address (the tightest gap is four bytes).
    for (std::uint32_t i = 0; i < 14; ++i) a.put_text(level[i], std::string(1, static_cast<char>('A' + i)));
    put_u32(kFrontendBank, 0xFFFFFFFF);
    put_u32(kLevelBank, 0xFFFFFFFF);
  }
  // The routine takes the name by guest address, so the text has to be stored before the call.
  void ask(std::uint32_t routine, const std::string& name) {
    a.put_text(kAsked, name);
    call(routine, kAsked);
  }
  Words log_lines() const {
    Words lines;
    for (const auto& args : args_of("printf_log")) lines.push_back(args.at(0));
    return lines;
  }
};

TEST_F(SoundBanks, AFrontendNameLoadsItsBankAndAnUnknownOneLoadsTheOpenBankAgain) {
  ask(kOpenFrontend, "front2");
  EXPECT_EQ(u32(kFrontendBank), 2u);
  // Neither this name nor the next matches, so bank 2 from the first call is loaded again, until
  // front0 selects bank 0.
  ask(kOpenFrontend, "front");   // no prefix matches
  ask(kOpenFrontend, "FRONT3");  // case matters
  ask(kOpenFrontend, "front0");
  EXPECT_EQ(args_of(kLoad), (std::vector<Words>{{2}, {2}, {2}, {0}}));
  EXPECT_EQ(log_lines(), (Words{0x537968, 0x537968, 0x537968, 0x537968}));
  EXPECT_EQ(u32(kFrontendBank), 0u);
}

TEST_F(SoundBanks, UnknownNamesWithNoBankOpenLoadNothing) {
  ask(kOpenFrontend, "nothing");
  EXPECT_EQ(log_lines(), (Words{0x53794C}));
  forget_calls();
  ask(kOpenLevel, "nothing");
  // The first line reports the unknown name, the second that there is no open bank to load
  // instead.
  EXPECT_EQ(log_lines(), (Words{0x5379BC, 0x537980}));
  EXPECT_TRUE(args_of(kLoad).empty());
  EXPECT_EQ(u32(kFrontendBank), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kLevelBank), 0xFFFFFFFFu);
}

TEST_F(SoundBanks, LevelNamesPickTheirBanksInTableOrder) {
  for (std::uint32_t i = 0; i < 14; ++i) ask(kOpenLevel, std::string(1, static_cast<char>('A' + i)));
  std::vector<Words> loads;
  for (std::uint32_t bank = 4; bank <= 17; ++bank) loads.push_back({bank});
  EXPECT_EQ(args_of(kLoad), loads);
  forget_calls();
  // N is entry 13, so bank 4 + 13 = 17 is open, and the unknown name loads 17 again after one
  // extra log line.
  ask(kOpenLevel, "N");
  ask(kOpenLevel, "unknown");
  EXPECT_EQ(args_of(kLoad), (std::vector<Words>{{17}, {17}}));
  EXPECT_EQ(log_lines(), (Words{0x5379A0, 0x5379BC, 0x5379A0}));
}

TEST_F(SoundBanks, ClosingFreesTheOpenBankOnceAndStopAllLeavesTheLevelBankOpen) {
  call(kCloseFrontend);
  call(kCloseLevel);
  EXPECT_TRUE(call_names().empty());
  ask(kOpenFrontend, "front1");
  ask(kOpenLevel, "C");
  put_u32(0x29D8360, 1);                    // audio ready
  // The one busy slot accounts for the single engine_004f37c0 call, which comes before the bank is
  // freed.
  put_u32(0x29D6920 + 40 * 5, 1);           // slot 5 busy
  forget_calls();
  call(kStopAllAndClose);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004f37c0", "printf_log", kFree}));
  EXPECT_EQ(args_of(kFree), (std::vector<Words>{{1}}));
  EXPECT_EQ(log_lines(), (Words{0x537938}));
  EXPECT_EQ(u32(kFrontendBank), 0xFFFFFFFFu);
  // C is entry 2, so bank 4 + 2 = 6 stays open until the level close; closing again finds no bank
  // and frees nothing.
  EXPECT_EQ(u32(kLevelBank), 6u);
  call(kCloseLevel);
  call(kCloseLevel);
  EXPECT_EQ(args_of(kFree), (std::vector<Words>{{1}, {6}}));
  EXPECT_EQ(u32(kLevelBank), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace plankrun::testing
