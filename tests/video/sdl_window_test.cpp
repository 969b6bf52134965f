// The window table and its event pump on SDL's dummy video driver (no
// display needed). Events are fed through SDL2, which the test links: it is
// the library the table loads. Each case runs in a process of its own.
#include "video/sdl_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/shared_memory.h"
#include "shared/heartbeat/heartbeat.h"
#include "tests/support/temp_dir.h"
#include "video/input_log.h"
#include "video/sdl_api.h"

namespace plankrun::video {
namespace {

// Pushes SDL2 events and checks what comes out of the window table's pump. An event first moves
// from SDL's queue into a short queue of the table's own, filtered by window, and then into the
// caller's array; pn_hal_sdl_process_events does only the first step. The input log and the
// heartbeat are side effects of that step, switched on by environment variables that the cases set
// before their first pump. The last two cases check the key and blend mappings, which need no
// window.
const PnHalWindow& window = pn_hal_sdl_window;

// TearDown destroys the window before SDL quits, and does so even for cases that never opened one.
class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(pn_sdl_load(nullptr, nullptr), 1);
    ASSERT_TRUE(pn_sdl_api.SDL_Init(sdl::kInitVideo | sdl::kInitGamepad | sdl::kInitEvents));
  }
  void TearDown() override {
    window.destroy();
    pn_sdl_api.SDL_Quit();
  }

  void open_window() {
    const PnHalWindowDesc desc{"test", 320, 240, PN_WINDOW_HIDDEN};
    ASSERT_EQ(window.create(&desc), 1) << pn_sdl_api.SDL_GetError();
    // Creating a window can queue events of its own, which would otherwise be counted with those a
    // case pushes.
    drain();
  }
  std::vector<PnHalWindowEvent> drain(std::uint32_t capacity = 200) {
    std::vector<PnHalWindowEvent> out(capacity);
    // The pump returns how many events it wrote, and the vector is cut to that number.
    out.resize(window.pump(out.data(), capacity));
    return out;
  }
  static void push_window_event(Uint8 sub_code, Uint32 window_id, Sint32 a = 0, Sint32 b = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = sub_code;
    event.window.windowID = window_id;
    event.window.data1 = a;
    event.window.data2 = b;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static Uint32 our_id() { return SDL_GetWindowID(pn_hal_sdl_window_get()); }
};

TEST_F(SdlWindow, SeventyEventsBetweenPumpsLeaveTheNewest64AndAPumpStaysWithinItsCapacity) {
  open_window();
  for (int i = 0; i < 70; ++i) push_window_event(SDL_WINDOWEVENT_RESIZED, our_id(), i, 1000 + i);
  // Of the events numbered 0 to 69 the oldest six are dropped, so the first one left is 6. Taking
  // 16 leaves 48, which the second pump returns up to 69.
  std::vector<PnHalWindowEvent> first = drain(16);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first[0].kind, static_cast<std::uint32_t>(PN_WINDOW_EVENT_RESIZED));
  EXPECT_EQ(first[0].a, 6);
  EXPECT_EQ(first[0].b, 1006);
  std::vector<PnHalWindowEvent> rest = drain();
  ASSERT_EQ(rest.size(), 48u);
  EXPECT_EQ(rest.back().a, 69);
}

TEST_F(SdlWindow, QuitIsQueuedWithoutAWindowAndOtherWindowsEventsAreIgnored) {
  // There is no window yet, so this close matches none and is dropped, while the quit belongs to
  // no window and is kept.
  push_window_event(SDL_WINDOWEVENT_CLOSE, 1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  std::vector<PnHalWindowEvent> events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, static_cast<std::uint32_t>(PN_WINDOW_EVENT_QUIT));

  open_window();
  struct Case {
    Uint8 sub_code;
    std::uint32_t kind;
  };
  const Case cases[] = {{SDL_WINDOWEVENT_CLOSE, PN_WINDOW_EVENT_CLOSE},
                        {SDL_WINDOWEVENT_FOCUS_GAINED, PN_WINDOW_EVENT_FOCUS_GAINED},
                        {SDL_WINDOWEVENT_FOCUS_LOST, PN_WINDOW_EVENT_FOCUS_LOST},
                        {SDL_WINDOWEVENT_MINIMIZED, PN_WINDOW_EVENT_MINIMIZED},
                        {SDL_WINDOWEVENT_RESTORED, PN_WINDOW_EVENT_RESTORED}};
  for (const Case& c : cases) {
    // Each event goes to a foreign id first and then to ours, so a missing filter would double the
    // count.
    push_window_event(c.sub_code, our_id() + 1, 5, 5);
    push_window_event(c.sub_code, our_id(), 5, 5);
  }
  // A move has no matching kind in the table and must add nothing.
  push_window_event(SDL_WINDOWEVENT_MOVED, our_id(), 5, 5);
  events = drain();
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, cases[i].kind) << i;
    EXPECT_EQ(events[i].a, 0) << "only a resize carries words";
    EXPECT_EQ(events[i].b, 0);
  }
  // Destroying the window drops what was queued.
  push_window_event(SDL_WINDOWEVENT_CLOSE, our_id());
  // This brings the close into the table's own queue before the window goes, so the empty result
  // shows that destroying clears that queue.
  pn_hal_sdl_process_events();
  window.destroy();
  EXPECT_TRUE(drain().empty());
}

TEST_F(SdlWindow, TheInputLogHasOneLinePerKeyPressAndPerAxisZone) {
  testing::TempDir dir;
  const std::string path = (dir / "input.txt").string();
  setenv("PLANKRUN_INPUT_LOG", path.c_str(), 1);
  open_window();
  // Sets the poll number that the log lines below must carry.
  pn_hal_sdl_log_poll(7);
  auto key = [](Uint32 type, Uint8 repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  };
  key(SDL_KEYDOWN, 0);
  // Held-key repeats must not add lines, so five key events leave two.
  for (int i = 0; i < 3; ++i) key(SDL_KEYDOWN, 1);
  key(SDL_KEYUP, 0);
  // Full left to full right in one event is one line; a move within a zone none.
  for (Sint16 value : {Sint16(-32768), Sint16(32767), Sint16(20000), Sint16(5000), Sint16(-10000)}) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = 2;
    event.caxis.value = value;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = 9;
  button.cbutton.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&button), 1);
  drain();

  // The log is read while the process that writes it is still running, so its lines must have
  // reached the file by the end of the pump.
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const std::vector<std::string> messages = {"key down A (scancode 4)", "key up   A (scancode 4)", "pad axis 2 -> -",
                                             "pad axis 2 -> +", "pad axis 2 -> rest", "pad button down LShoulder (9)"};
  ASSERT_EQ(lines.size(), messages.size());
  // "%8.3f" seconds, "  poll %-6u  ", the message.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    ASSERT_GT(line.size(), 23u) << line;
    const std::string time = line.substr(0, 8);
    char* end = nullptr;
    const double seconds = std::strtod(time.c_str(), &end);
    EXPECT_EQ(*end, '\0') << line;
    EXPECT_GE(seconds, 0.0);
    // The time takes eight columns with three decimals, which puts the point at index 4. The poll
    // text fills the next 15, so the message starts at 23.
    EXPECT_EQ(line[4], '.') << line;
    EXPECT_EQ(line.substr(8, 15), "  poll 7       ");
    EXPECT_EQ(line.substr(23), messages[i]);
  }
}

TEST_F(SdlWindow, EveryPumpRaisesTheHeartbeatWordAndLeavesTheOtherWordAlone) {
  // The process id keeps test runs at the same time from sharing one mapping.
  const std::string name = "PlankRunHeartbeat-test" + std::to_string(getpid());
  platform::SharedMemory mapping = platform::SharedMemory::create(name, heartbeat::kSize);
  ASSERT_TRUE(mapping.valid());
  auto* words = static_cast<std::uint32_t*>(mapping.data());
  // The pump may only write the first word, so this pattern has to survive.
  words[1] = 0xAABBCCDDu;
  setenv("PN_HEARTBEAT", name.c_str(), 1);
  for (int i = 0; i < 3; ++i) pn_hal_sdl_process_events();
  drain();  // the window table's pump counts too, with or without a window
  // Three direct calls and the one inside drain make four.
  EXPECT_EQ(heartbeat::read_pump_count(mapping.data()), 4u);
  EXPECT_EQ(words[1], 0xAABBCCDDu);
}

TEST_F(SdlWindow, SizeTitleAndFullScreenNeedAWindow) {
  // Starting from -1 shows that the zeros are written and not just left over.
  std::int32_t w = -1;
  std::int32_t h = -1;
  window.get_size(&w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(window.set_fullscreen(1), 0);
  EXPECT_EQ(window.native_handle(), nullptr);
  EXPECT_EQ(window.adopt(nullptr), 0);
  open_window();
  const PnHalWindowDesc second{"again", 10, 10, 0};
  // A second create is refused while a window is open, and the size read next is still the first
  // window's.
  EXPECT_EQ(window.create(&second), 0);
  window.get_size(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  window.set_title("renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(pn_hal_sdl_window_get()), "renamed");
}

TEST(SdlKeys, ScancodesMapToTheGamesKeyCodes) {
  // Scancodes 49 and 50 share one key code. A scancode without a key, or a negative one, gives 0.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},     {102, 0},    {224, 0x1D}, {49, 0x2B},
                                                         {50, 0x2B}, {4, 0x1E},   {231, 0xDC}, {-1, 0}};
  for (const auto& [scancode, key] : cases) EXPECT_EQ(pn_hal_key_from_usb(scancode), key) << scancode;
}

TEST(BlendPresets, FillTheBlendFieldsAndTheBlendFlag) {
  struct Case {
    std::uint32_t preset;
    std::uint8_t src, dst, op;
    bool blend;
  };
  const Case cases[] = {{1, 4, 5, 0, true}, {5, 4, 5, 0, true}, {2, 1, 1, 0, true},
                        {3, 1, 1, 2, true}, {4, 4, 1, 0, true}, {9, 1, 0, 0, false}};
  for (const Case& c : cases) {
    PnHalDrawState state{};
    // The blend flag starts as the opposite of what is expected, so the preset has to both set and
    // clear it. The depth flag must come through unchanged.
    state.flags = PN_DRAW_DEPTH_TEST | (c.blend ? 0u : static_cast<std::uint32_t>(PN_DRAW_BLEND));
    // No preset expects 7, so an operation left unwritten would show.
    state.blend_op = 7;
    pn_hal_blend_preset(&state, c.preset);
    EXPECT_EQ(state.src_blend, c.src) << c.preset;
    EXPECT_EQ(state.dst_blend, c.dst) << c.preset;
    EXPECT_EQ(state.blend_op, c.op) << c.preset;
    EXPECT_EQ((state.flags & PN_DRAW_BLEND) != 0, c.blend) << c.preset;
    EXPECT_NE(state.flags & PN_DRAW_DEPTH_TEST, 0u);
  }
}

}  // namespace
}  // namespace plankrun::video
