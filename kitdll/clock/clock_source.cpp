/*
 * Serves wall time as microseconds since a shared epoch, and turns deadlines on that scale back
 * into the platform's nanoseconds.
 */
#include "kitdll/clock/clock_source.h"

#include "platform/clock.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint64_t kNsPerMicro = 1000;

class PlatformClockSource final : public ClockSource {
 public:
  std::uint64_t wall_micros() override {
    // The epoch is taken before the current time. In the other order, the first call could
    // subtract a later epoch from an earlier reading and wrap to a huge number.
    const std::uint64_t epoch = epoch_ns();
    return (platform::monotonic_ns() - epoch) / kNsPerMicro;
  }
  void sleep_ms(std::uint32_t ms) override { platform::sleep_for_ns(std::uint64_t{ms} * 1'000'000); }
  void sleep_until(std::uint64_t deadline) override { platform::sleep_until_ns(epoch_ns() + deadline * kNsPerMicro); }
  void yield() override { platform::yield_thread(); }

 private:
  static std::uint64_t epoch_ns() {
    // Set once, by whichever call comes first, even when several threads arrive together.
    static const std::uint64_t epoch = platform::monotonic_ns();
    return epoch;
  }
};

}  // namespace

ClockSource& platform_clock_source() {
  static PlatformClockSource source;
  return source;
}

}  // namespace plankrun::kitdll
