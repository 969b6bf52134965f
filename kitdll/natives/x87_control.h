#pragma once
// The x87 control word of the calling thread: its precision bits decide
// whether retail floating point rounds to float or to double, so the entry
// thunks read it, run natives under their own word and give the caller's
// back.

#include <cstdint>

namespace plankrun::kitdll {

// The control word natives run under: 64-bit precision, round to nearest,
// every exception masked.
inline constexpr std::uint16_t kNativeControlWord = 0x037F;

// The control word of a thread that has not called a native yet.
inline constexpr std::uint16_t kInitialCallerControlWord = 0x027F;

// The precision-control bits; 00 means single precision.
inline constexpr std::uint16_t kPrecisionBits = 0x0300;

// The current x87 control word (fnstcw).
inline std::uint16_t read_x87_control() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

// Loads a control word (fldcw). The memory clobber keeps the compiler from
// moving memory-backed floating-point work across the switch.
inline void load_x87_control(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word) : "memory"); }

// The maths precision flag of a caller's control word: 1 (round to double)
// when it computes at double or extended precision, 0 (round to float) at
// single precision.
inline int precision_flag(std::uint16_t control_word) { return (control_word & kPrecisionBits) != 0 ? 1 : 0; }

}  // namespace plankrun::kitdll
