#pragma once
// The registers of a stopped or faulting thread, in one fixed order.

#include <cstddef>
#include <cstdint>

namespace plankrun::platform {

struct MachineContext {
  static constexpr std::size_t kRegisterCount = 18;
  // The order of `registers`: instruction and stack pointer first.
  static constexpr const char* kRegisterNames[kRegisterCount] = {
      "rip", "rsp", "rbp", "rax", "rbx", "rcx", "rdx", "rsi", "rdi",
      "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rflags"};

  std::uint64_t registers[kRegisterCount] = {};

  std::uint64_t instruction_pointer() const { return registers[0]; }
  std::uint64_t stack_pointer() const { return registers[1]; }
};

}  // namespace plankrun::platform
