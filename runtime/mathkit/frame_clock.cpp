// The retail frame clock: the frame-tick word and the frame counter (which
// stands still while the game is paused), advanced either from the
// millisecond clock once per frame or from the simulation clocks once per
// delivered timer tick.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/mathkit/x87.h"

namespace plankrun::runtime::mathkit {

namespace {

constexpr std::uint32_t kFrameTickWord = 0x56E31C;
constexpr std::uint32_t kFrameCounter = 0x56E320;
constexpr std::uint32_t kPauseWord = 0x561C04;
constexpr std::uint32_t kSecondPauseWord = 0x56A8E0;
constexpr std::uint32_t kLastClockReading = 0x29D836C;
constexpr std::uint32_t kSimulationClock = 0x6A0590;          // double
constexpr std::uint32_t kUnpausedSimulationClock = 0x6A0598;  // double
constexpr std::uint32_t kLastStep = 0x6A05B8;                 // double
constexpr std::uint32_t kFirstTickFactor = 0x519980;          // double, retail data
constexpr std::uint32_t kSecondTickFactor = 0x519978;         // double, retail data

// Timer record fields.
constexpr std::uint32_t kTimerTickLength = 4;        // u32
constexpr std::uint32_t kTimerAccumulated = 12;      // i32

// Retail routines called by address.
constexpr std::uint32_t kTimerIsActive = 0x4DAB30;  // D3DTIMER_IsActive
constexpr std::uint32_t kClockSeam = 0x502CCB;      // the C runtime's millisecond clock

bool unpaused(const flat_memory::RetailMemory& memory) {
  return core::views::global_word(memory, kPauseWord) == 0 && core::views::global_word(memory, kSecondPauseWord) == 0;
}

void add_to_word(flat_memory::RetailMemory& memory, std::uint32_t address, std::int32_t amount) {
  core::views::set_global_word(memory, address,
                               static_cast<std::uint32_t>(gte::wrap_add(core::views::global_int(memory, address), amount)));
}

double read_double(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<double>(memory, address);
}

}  // namespace

// 0x4F5FF0 Timer_UpdateFrameClock
// Only while the retail timer is stopped: counts whole 1/60-second steps of
// the millisecond clock since the previous call; the leftover fraction is
// dropped (kept as retail had it).
void MathKit::update_frame_clock() {
  auto& memory = bridge.memory;
  if ((bridge.engine_value(kTimerIsActive) & 0xFF) != 0) return;

  const auto now = static_cast<std::int32_t>(bridge.engine_value(kClockSeam));
  const std::int32_t last = core::views::global_int(memory, kLastClockReading);
  const std::int32_t d = last != 0 ? gte::wrap_mul(gte::wrap_sub(now, last), 60) : 0;
  if (d > 999) {
    const std::int32_t steps = d / 1000;
    add_to_word(memory, kFrameTickWord, steps);
    if (unpaused(memory)) add_to_word(memory, kFrameCounter, steps);
  }
  core::views::set_global_word(memory, kLastClockReading, static_cast<std::uint32_t>(now));
}

// One delivered tick of the retail timer whose record is at `timer`. Always
// rounds to double, whatever `precision` holds.
void MathKit::timer_callback(std::uint32_t timer) {
  auto& memory = bridge.memory;
  const std::uint32_t tick_length = core::views::word_at(memory, timer + kTimerTickLength);

  x87::Extended step = x87::round_double(static_cast<x87::Extended>(tick_length) *
                                         static_cast<x87::Extended>(read_double(memory, kFirstTickFactor)));
  step = x87::round_double(step * static_cast<x87::Extended>(read_double(memory, kSecondTickFactor)));
  guest::write_scalar(memory, kLastStep, static_cast<double>(step));

  add_to_word(memory, timer + kTimerAccumulated, static_cast<std::int32_t>(tick_length));

  const x87::Extended clock =
      x87::round_double(step + static_cast<x87::Extended>(read_double(memory, kSimulationClock)));
  guest::write_scalar(memory, kSimulationClock, static_cast<double>(clock));
  if (unpaused(memory)) {
    const x87::Extended unpaused_clock =
        x87::round_double(static_cast<x87::Extended>(read_double(memory, kUnpausedSimulationClock)) + step);
    guest::write_scalar(memory, kUnpausedSimulationClock, static_cast<double>(unpaused_clock));
  }

  core::views::set_global_word(memory, kFrameTickWord,
                               static_cast<std::uint32_t>(x87::truncate(read_double(memory, kSimulationClock))));
  core::views::set_global_word(
      memory, kFrameCounter, static_cast<std::uint32_t>(x87::truncate(read_double(memory, kUnpausedSimulationClock))));
}

// 0x4DACE0 SimulationTimeTimerCallback
// A multimedia-timer callback: of its five words only the third, the timer
// record, is used.
void MathKit::timer_callback_entry(std::uint32_t /*timer_id*/, std::uint32_t /*message*/, std::uint32_t timer,
                                   std::uint32_t /*data1*/, std::uint32_t /*data2*/) {
  timer_callback(timer);
}

}  // namespace plankrun::runtime::mathkit
