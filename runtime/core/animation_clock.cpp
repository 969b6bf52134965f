// The per-frame numbers the game steps by, from the frame clock's play time:
// a retail frame is two ticks of 1/60 s. Also the input update of the level
// loop and the end-of-run stop checks of the skaters.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/core/core_kit.h"
#include "runtime/core/game_globals.h"
#include "runtime/core/guest_words.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::core {

namespace {

namespace calls {
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kPadRestore = 0x489CD0;
constexpr std::uint32_t kUpdateActionStates = 0x489A10;
constexpr std::uint32_t kPadRemap = 0x489E70;
constexpr std::uint32_t kPadClearAllOne = 0x4895C0;
}  // namespace calls

// Play time: a double of ticks (read only), and its whole ticks.
constexpr std::uint32_t kPlayTime = 0x6A0598;
constexpr std::uint32_t kPlayTicks = 0x56E320;
constexpr std::uint32_t kPreviousTicks = 0x568604;
constexpr std::uint32_t kRing = 0x56868C;  // three 32-bit tick deltas
constexpr std::uint32_t kRingIndex = 0x56A934;
constexpr std::uint32_t kFrameTime = 0x56A93C;
// Holds the tick left over when a tick count is halved into retail frames.
constexpr std::uint32_t kOddTickCarry = 0x56A944;
constexpr std::uint32_t kFrameCount = 0x56A940;
constexpr std::uint32_t kFramesPerSecond = 0x568808;
constexpr std::uint32_t kFrameSpeed = 0x56865C;
constexpr std::uint32_t kFrameSpeedSquared = 0x568804;
constexpr std::uint32_t kClock = 0x568810;
constexpr std::uint32_t kClockTicks = 0x5685F4;
constexpr std::uint32_t kSpeedUp = 0x56A948;
constexpr std::uint32_t kClockStopped = 0x6A3D26;  // u8
constexpr std::uint32_t kTagHolder = 0x56DB60;
constexpr std::uint32_t kRunOver = 0x568658;
constexpr std::uint32_t kPadSilence[] = {0x568A58, 0x568A5C};

constexpr std::uint32_t kTagMode = 9;
constexpr std::uint32_t kSlowMotionCheat = 10;
// Applies to the sum of three frames, which is normally 6 ticks, so the frame speed tops out at 15
// * 256 / 6 = 640, two and a half times normal.
constexpr std::int32_t kSpeedCapTicks = 15;

// Skater object fields.
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kSkaterBusy = 0x2DD4;
constexpr std::uint32_t kHeldTime = 0x2CC8;

// A pad's byte kept across its clear, and its stop byte.
struct PadStop {
  std::uint32_t pad;
  std::uint32_t kept;
  std::uint32_t stopped;
};
constexpr PadStop kPadStops[] = {{0, 0x56B018, 0x56B0A8}, {1, 0x56B184, 0x56B214}};

// Copies the bytes instead of casting a pointer, which avoids alignment and aliasing trouble with
// guest memory.
double read_double(flat_memory::RetailMemory& memory, std::uint32_t address) {
  const std::vector<std::uint8_t> bytes = memory.bytes(address, sizeof(double));
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// Callers add or multiply in 64 bits and narrow here, which gives 32-bit wraparound without signed
// overflow, undefined in C++.
std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// Sub-tick frames: the measured length of this frame (the nominal tick step
// on the first one and when the play time went backwards), kept in the
// history unless paused.
double measure_sub_tick_frame(double clock, bool paused) {
  framepacing::SubTickState& state = framepacing::sub_tick_state();
  double dt = framepacing::pacing().tick_step;
  if (state.have_previous == 1 && clock >= state.previous_play_time) dt = clock - state.previous_play_time;
  state.have_previous = 1;
  // Updated during a pause as well, so the first frame afterwards is not measured as long as the
  // whole pause.
  state.previous_play_time = clock;
  if (!paused) {
    state.history[state.history_index % 3] = dt;
    state.history_index = (state.history_index + 1) % 3;
  }
  return dt;
}

// The frame speed: the recent frames' length, 256 per retail frame, capped at 15 ticks.
std::int32_t frame_speed(std::int32_t ring_sum) {
  if (framepacing::pacing().sub_ticks) {
    const double* history = framepacing::sub_tick_state().history;
    const double ticks = history[0] + history[1] + history[2];
    const long speed = std::lround(std::min(15.0, ticks) * 256.0 / 6.0);
    // Keeps the speed at 1 or more, so very short frames still move the world. Three frames of one
    // tick each give 3 * 256 / 6 = 128, half the normal speed.
    return speed < 2 ? 1 : static_cast<std::int32_t>(speed);
  }
  // The caller has already raised a zero sum to 1, so the lowest result is 42. A sum of 6 gives
  // 256, and 7 gives 298 after truncation.
  return std::min(ring_sum, kSpeedCapTicks) * 256 / 6;
}

// A skater at rest: a physics state of 0 or 7 and nothing under way.
bool at_rest(const GuestWords& g, std::uint32_t skater) {
  const std::uint32_t state = g.u32(skater + kPhysicsState);
  return (state == 7 || state == 0) && g.u32(skater + kSkaterBusy) == 0;
}

}  // namespace

// Turns the ticks since the last call into frame time, whole frames, frame rate and frame speed,
// then advances the game clock by that speed. A pause freezes the delta history, speed and clock,
// but the previous tick count still moves on, so paused time is not made up later. The cheat and
// the speed-up must be applied before the square and the clock are computed from the speed.
void CoreKit::animation_clock_update() {
  GuestWords g(bridge.memory);
  const bool sub_ticks = framepacing::pacing().sub_ticks;
  const bool paused = g.u32(globals::kGamePause) != 0;
  const std::int32_t previous = g.i32(kPreviousTicks);

  double dt = 0;
  if (sub_ticks) dt = measure_sub_tick_frame(read_double(bridge.memory, kPlayTime), paused);
  if (!paused) {
    const std::uint32_t index = g.u32(kRingIndex);
    // Must use the tick count read at the top, before kPreviousTicks is overwritten below.
    g.set_u32(kRing + 4 * index, g.u32(kPlayTicks) - static_cast<std::uint32_t>(previous));
    g.set_u32(kRingIndex, index + 1 == 3 ? 0 : index + 1);
  }
  const std::int32_t delta = wrap(std::int64_t{g.i32(kPlayTicks)} - previous);
  // One retail frame is 4096 in this word: two ticks shifted left by 11, or 2.0 * 2048. Sub-tick
  // pacing can express half a tick as 1024.
  g.set_u32(kFrameTime, sub_ticks ? static_cast<std::uint32_t>(std::lround(dt * 2048))
                                  : static_cast<std::uint32_t>(delta) << 11);
  // The carry keeps odd ticks from being lost: two deltas of 3 give 1 frame with carry 1, then 2
  // frames with carry 0, so six ticks make three frames.
  const std::int32_t frames = wrap(std::int64_t{delta} + g.i32(kOddTickCarry));
  g.set_u32(kOddTickCarry, static_cast<std::uint32_t>(frames) & 1);
  g.set_u32(kFrameCount, static_cast<std::uint32_t>(frames / 2));
  g.set_u32(kPreviousTicks, g.u32(kPlayTicks));

  std::int32_t sum = wrap(std::int64_t{g.i32(kRing)} + g.i32(kRing + 4) + g.i32(kRing + 8));
  // Prevents a division by zero on the next line when no whole tick has passed in the last three
  // frames, which sub-tick pacing can produce.
  if (sum == 0) sum = 1;
  // Three frames in sum ticks of 1/60 s are 180 / sum frames per second: the normal 6 ticks give
  // 30.
  g.set_u32(kFramesPerSecond, static_cast<std::uint32_t>(180 / sum));
  if (paused) return;

  g.set_u32(kFrameSpeed, static_cast<std::uint32_t>(frame_speed(sum)));
  // Cheat 10 runs the world at a quarter of its speed while the skater is busy.
  const std::uint32_t skater = first_player("AnimationClock_Update");
  // The cheat is looked up only while the skater is busy. This test is looser than at_rest:
  // physics state 7 counts as busy here.
  if (g.u32(skater + kPhysicsState) != 0 || g.u32(skater + kSkaterBusy) != 0) {
    if (static_cast<std::uint8_t>(bridge.engine_value(calls::kGetCheat, {kSlowMotionCheat})) != 0) {
      // The speed and the frame time are cut together, 256 to 64 and 4096 to 1024, so code
      // stepping by either slows alike. The whole-frame count is not reduced.
      g.set_u32(kFrameSpeed, static_cast<std::uint32_t>(g.i32(kFrameSpeed) / 4));
      g.set_u32(kFrameTime, static_cast<std::uint32_t>(g.i32(kFrameTime) / 4));
    }
  }
  std::int32_t speed = g.i32(kFrameSpeed);
  if (g.u32(kSpeedUp) != 0) {
    // A quarter faster: 256 becomes 320.
    speed = wrap(std::int64_t{speed} * 125) / 100;
    g.set_u32(kFrameSpeed, static_cast<std::uint32_t>(speed));
  }
  // Shifted back so that 256 still means one: a speed of 320 gives 102400 >> 8 = 400.
  g.set_u32(kFrameSpeedSquared, static_cast<std::uint32_t>(wrap(std::int64_t{speed} * speed) >> 8));

  std::int32_t clock = g.i32(kClock);
  if (g.u8(kClockStopped) == 0) {
    // The clock counts ticks with 8 fraction bits. A normal frame adds 2 * 256 = 512, which is two
    // whole ticks.
    clock = wrap(std::int64_t{clock} + 2 * std::int64_t{speed});
    g.set_u32(kClock, static_cast<std::uint32_t>(clock));
  }
  if (g.u32(globals::kGameMode) == kTagMode) {
    const std::uint32_t holder = g.u32(kTagHolder);
    // Adds the whole clock ticks gained since the last update, so the held time follows slow
    // motion and speed-up and does not grow while the clock is stopped.
    g.set_u32(holder + kHeldTime, g.u32(holder + kHeldTime) + static_cast<std::uint32_t>(clock >> 8) -
                                      g.u32(kClockTicks));
  }
  // Stored after the held time has used the old value, and in every game mode, so a tag game does
  // not start with ticks from earlier play.
  g.set_u32(kClockTicks, static_cast<std::uint32_t>(clock >> 8));
}

// Sets up a history of three normal frames, so the sum starts at 6, the speed at 256 and the rate
// at 30. The previous times are put one frame or step back, giving the first update a normal
// length if play time has not moved. The ring index can stay as it is because the slots are equal.
void CoreKit::fps_init() {
  GuestWords g(bridge.memory);
  for (std::uint32_t slot = 0; slot < 3; ++slot) g.set_u32(kRing + 4 * slot, 2);
  g.set_u32(kPreviousTicks, g.u32(kPlayTicks) - 2);
  if (!framepacing::pacing().sub_ticks) return;
  const double step = framepacing::pacing().tick_step;
  framepacing::SubTickState& state = framepacing::sub_tick_state();
  std::fill(std::begin(state.history), std::end(state.history), step);
  state.history_index = 0;
  state.have_previous = 1;
  state.previous_play_time = read_double(bridge.memory, kPlayTime) - step;
}

// The clears come after the three pad calls, so a silenced pad is cleared of what those calls
// leave. Each pad has its own silence word.
void CoreKit::game_input_update() {
  const GuestWords g(bridge.memory);
  bridge.engine(calls::kPadRestore);
  bridge.engine(calls::kUpdateActionStates);
  bridge.engine(calls::kPadRemap);
  for (std::uint32_t pad = 0; pad < 2; ++pad) {
    if (g.u32(kPadSilence[pad]) != 0) bridge.engine(calls::kPadClearAllOne, {pad});
  }
}

// Acts only while the run-over word is exactly 1 and the game is not paused. Each skater is tested
// separately, so one pad can be stopped while the other skater is still moving.
void CoreKit::check_skaters_stop() {
  GuestWords g(bridge.memory);
  if (g.u32(kRunOver) != 1 || g.u32(globals::kGamePause) != 0) return;
  const auto stop = [this, &g](const PadStop& pad) {
    // Has to be read before the clear, and is written back after it together with the stop byte.
    const std::uint8_t kept = g.u8(pad.kept);
    bridge.engine(calls::kPadClearAllOne, {pad.pad});
    g.set_u8(pad.kept, kept);
    g.set_u8(pad.stopped, 1);
  };
  if (at_rest(g, first_player("CheckSkatersStop"))) stop(kPadStops[0]);
  const std::uint32_t second = g.u32(globals::kSecondPlayer);
  // The pointer is tested before at_rest reads through it, and the player count must be 2 as well.
  if (g.u32(globals::kPlayerCount) == 2 && second != 0 && at_rest(g, second)) stop(kPadStops[1]);
}

}  // namespace plankrun::runtime::core
