#pragma once
// The guest words of the retail simulation clock that the frame clock keeps,
// and checked access to them.

#include <cstdint>

namespace plankrun::kitdll::clock_words {

inline constexpr std::uint32_t kSimulationTime = 0x6A0590;  // f64 T, ticks of 1/60 s
inline constexpr std::uint32_t kPlayTime = 0x6A0598;        // f64 U, ticks; stands still while held
inline constexpr std::uint32_t kSimulationTick = 0x56E31C;  // u32 T truncated
inline constexpr std::uint32_t kPlayTick = 0x56E320;        // u32 U truncated
inline constexpr std::uint32_t kTimerRecord = 0x6A05A0;     // u32 timer word (0: no timer), first word of the record
inline constexpr std::uint32_t kTimerPeriod = 0x6A05A4;     // u32 milliseconds
inline constexpr std::uint32_t kSceneTick = 0x56E840;       // u32 the tick the last scene start recorded
inline constexpr std::uint32_t kPlayHold = 0x561C04;        // u32; U holds while it is not 0
inline constexpr std::uint32_t kSecondPlayHold = 0x56A8E0;  // u32; likewise
inline constexpr std::uint32_t kSkaterWord = 0x56A960;      // u32 the logged skater's guest address

// 0x4DACE0 SimulationTimeTimerCallback, run once per delivered retail timer tick.
inline constexpr std::uint32_t kTimerCallback = 0x4DACE0;

// Checked guest access (MemoryFault when the range is not committed).
std::uint32_t word(std::uint32_t address);
void set_word(std::uint32_t address, std::uint32_t value);
double f64(std::uint32_t address);
void set_f64(std::uint32_t address, double value);

// The simulation tick the deliveries return.
inline std::uint32_t simulation_tick() { return word(kSimulationTick); }

// True when the play time may advance (both holds are 0).
bool play_time_runs();

// Adds `ticks` to T, and to U while it runs, and stores both truncated words.
void advance_simulation(double ticks);

// Stores T and U and their truncated words.
void store_times(double simulation, double play);

}  // namespace plankrun::kitdll::clock_words
