#pragma once
// Per-thread state of the entry thunks, saved and restored like a stack by
// nested natives: the x87 control word of the code that called the running
// native, and the running native's retail name.

#include <cstdint>

// The entry thunks reach these words on every call: in the game library,
// which is loaded at start-up, they take the initial-exec model (one load
// from the thread pointer) instead of a call to the dynamic TLS lookup.
#define PN_THUNK_TLS __attribute__((tls_model("initial-exec")))

namespace plankrun::kitdll {

// The caller's x87 control word; 0x027F on a thread that has run no native.
extern thread_local constinit std::uint16_t t_caller_x87 PN_THUNK_TLS;

// The retail name of the running native; null when none runs.
extern thread_local constinit const char* t_native PN_THUNK_TLS;

// A caller's x87 control word that the resolver hands to the entry thunk it
// calls next, in place of loading it into the unit only for the thunk to read
// it back (a control word load costs more than the call itself); negative
// when none is handed.
extern thread_local constinit std::int32_t t_handed_x87 PN_THUNK_TLS;

// The control word of the native's caller, as an entry thunk takes it: the
// handed one (no longer handed then), else the word the unit holds.
inline std::uint16_t take_caller_control_word(std::uint16_t in_unit) {
  const std::int32_t handed = t_handed_x87;
  if (handed < 0) return in_unit;
  t_handed_x87 = -1;
  return static_cast<std::uint16_t>(handed);
}

}  // namespace plankrun::kitdll
