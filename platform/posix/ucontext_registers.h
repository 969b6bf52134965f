#pragma once
// Registers of a signal's saved context (x86-64 Linux), in MachineContext order.

#include <ucontext.h>

#include "platform/machine_context.h"

namespace plankrun::platform::posix {

inline void fill_machine_context(const ucontext_t& uc, MachineContext& out) {
  static constexpr int kOrder[MachineContext::kRegisterCount] = {
      REG_RIP, REG_RSP, REG_RBP, REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI,
      REG_R8,  REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_EFL};
  for (std::size_t i = 0; i < MachineContext::kRegisterCount; ++i) {
    out.registers[i] = static_cast<std::uint64_t>(uc.uc_mcontext.gregs[kOrder[i]]);
  }
}

}  // namespace plankrun::platform::posix
