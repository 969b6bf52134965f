// The movie loop of the start-up and game movies, over the recording host:
// the order of the seams and services, the end of a movie, a skip that needs
// a fresh press, the message pump and the display check at the end.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kPlay = 0x4E5EC0, kPlayGame = 0x4E7090;
constexpr std::uint32_t kName = 0x500000, kDevice = 0x500100, kDeviceTable = 0x500200, kHandle = 0x6A6CE4;
constexpr std::uint32_t kControlMode = 0x6A6964;
constexpr char kOpen[] = "engine_004e6590";
constexpr char kSurface[] = "engine_004e6020";
constexpr char kClose[] = "engine_004e6da0";
constexpr char kNext[] = "engine_004e6890";
constexpr char kKey[] = "engine_004e41d0";
constexpr char kButton[] = "engine_004e4260";
constexpr char kPeek[] = "win32_PeekMessageA";
constexpr char kWait[] = "win32_BinkWait";
constexpr char kCheck[] = "vcall_0000d3d7";

// A movie that opens, with answers scripted per service (each call takes the
// front of its queue; an empty queue answers as the answers table says).
struct StartupMedia : KitsArena {
  StartupMedia() {
    a.put_text(kName, "MOVIES\\LOGO.BIK");
    put_u32(kHandle, 7);
    put_u32(0x29DA3C0, kDevice);
    put_u32(kDevice, kDeviceTable);
    put_u32(kDeviceTable + 4 * 35, 0xD3D7);
    a.host.answers[kOpen] = 1;
    a.host.answers[kSurface] = 1;
    a.host.answers[kNext] = 1;
    a.host.answers[kButton] = 0xFFFFFFFF;
    a.host.during = [this](const SeenCall& seen) {
      auto queue = scripted.find(seen.name);
      if (queue == scripted.end() || queue->second.empty()) return;
      a.host.answers[seen.name] = queue->second.front();
      queue->second.pop_front();
    };
  }
  int count(const std::string& name) const { return static_cast<int>(args_of(name).size()); }
  std::map<std::string, std::deque<std::uint32_t>> scripted;
};

TEST_F(StartupMedia, AFullScreenMoviePlaysToItsEndInTheRetailOrder) {
  scripted[kNext] = {1, 0};
  EXPECT_EQ(call(kPlay, kName), 1u);
  const std::vector<std::string> frame = {kPeek,           "win32_BinkService", kWait,   kNext, "engine_004e5a80",
                                          "engine_00489a10", kKey,               kButton};
  std::vector<std::string> expected = {kOpen, kSurface, "engine_004f7ce0", "engine_004e5720"};
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), {kCheck, kClose, "engine_004e4290"});
  EXPECT_EQ(call_names(), expected);
  EXPECT_EQ(a.host.seen[0].args, (Words{kName, 0, 1}));
  EXPECT_EQ(a.host.seen[0].text, "MOVIES\\LOGO.BIK");
  EXPECT_EQ(args_of(kPeek)[0], (Words{0x7FF00700, 0, 0, 0, 1}));
  EXPECT_EQ(args_of(kWait)[0], (Words{7}));
  EXPECT_EQ(args_of(kKey)[0], (Words{0}));
  EXPECT_EQ(args_of(kCheck)[0], (Words{kDevice, 0, 0}));
}

TEST_F(StartupMedia, AMovieThatDoesNotOpenPlaysNothing) {
  a.host.answers[kOpen] = 0x100;  // only the low byte counts
  EXPECT_EQ(call(kPlay, kName), 0u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{kOpen})) << "no frame tick";
  forget_calls();
  a.host.answers[kOpen] = 1;
  a.host.answers[kSurface] = 0;
  EXPECT_EQ(call(kPlay, kName), 0u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{kOpen, kSurface, kClose}));
}

TEST_F(StartupMedia, AKeyHeldAtTheStartMustBeReleasedBeforeAPressSkips) {
  scripted[kKey] = {1, 1, 0, 1};  // held for two frames, released, pressed again
  put_u32(kControlMode, 1);       // windowed: no full-screen seams and no display check
  EXPECT_EQ(call(kPlay, kName), 1u);
  EXPECT_EQ(count(kNext), 4);
  EXPECT_EQ(count("engine_004e5720") + count("engine_004e5a80") + count(kCheck), 0);
  EXPECT_EQ(call_names().back(), "engine_004e4290");
  // A pad button counts as a press too: pressed at the start, then again.
  forget_calls();
  scripted[kKey] = {};
  a.host.answers[kKey] = 0;
  scripted[kButton] = {3, 0xFFFFFFFF, 0};
  EXPECT_EQ(call(kPlay, kName), 1u);
  EXPECT_EQ(count(kNext), 3);
}

TEST_F(StartupMedia, MessagesArePumpedAndAQuitOrKeyMessageEndsTheMovie) {
  scripted[kPeek] = {0x200, 0, 0x100};  // another message, none, a key-down
  scripted[kWait] = {1};                // the first frame is not due yet
  EXPECT_EQ(call(kPlay, kName), 1u);
  EXPECT_EQ(count("win32_TranslateMessage"), 2);
  EXPECT_EQ(count("win32_DispatchMessageA"), 2);
  EXPECT_EQ(args_of("win32_TranslateMessage")[0], (Words{0x7FF00700}));
  EXPECT_EQ(count(kWait), 1);
  EXPECT_EQ(count(kNext), 0);
  forget_calls();
  scripted[kPeek] = {0x12};
  EXPECT_EQ(call(kPlay, kName), 1u);
  EXPECT_EQ(count(kNext), 0);
}

TEST_F(StartupMedia, AFailedDisplayCheckEndsThroughTheRetailExit) {
  scripted[kNext] = {0};
  a.host.answers[kCheck] = 0x8876;
  call(kPlay, kName);
  EXPECT_EQ(args_of("engine_004cfb60"), (std::vector<Words>{{0x8876, 0x54B198, 1179}}));
  EXPECT_EQ(args_of("engine_004d0f80"), (std::vector<Words>{{1}}));
  EXPECT_EQ(args_of("engine_00501439"), (std::vector<Words>{{0x8876}}));
}

TEST_F(StartupMedia, AGameMoviePlaysTheCurrentMovieAfterTheStreamStopsAndTheScreenClears) {
  put_u32(0x52D4A8, 0x510000);
  a.put<std::uint8_t>(0x561D36, 2);
  put_u32(0x510000 + 36 * 2, kName);
  scripted[kNext] = {0};
  a.host.answers[kOpen] = 0;
  EXPECT_EQ(call(kPlayGame), 0u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"printf_log", "engine_004d0ec0", kOpen}))
      << "no stream plays: the stop closes nothing";
  EXPECT_EQ(args_of("printf_log")[0], (Words{0x54B254}));
  EXPECT_EQ(a.host.seen.back().text, "MOVIES\\LOGO.BIK");
}

}  // namespace
}  // namespace plankrun::testing
