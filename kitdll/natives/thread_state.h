#pragma once
// Per-thread state of the entry thunks, in one record that a thunk reaches
// once: the running native and its caller's x87 control word (saved and
// restored like a stack by nested natives), and whether that word is handed
// to the next thunk.

#include <emmintrin.h>

#include <cstdint>

#include "kitdll/natives/x87_control.h"

// The entry thunks reach this record on every call: in the game library,
// which is loaded at start-up, it takes the initial-exec model (one load from
// the thread pointer) instead of a call to the dynamic TLS lookup.
#define PN_THUNK_TLS __attribute__((tls_model("initial-exec")))

namespace plankrun::kitdll {

struct NativeThread {
  // What a thunk saves on entry and gives back on its way out.
  struct Running {
    // The retail name of the running native; null when none runs.
    const char* native = nullptr;
    // The caller's x87 control word; 0x027F on a thread that has run no native.
    std::uint16_t caller_x87 = kInitialCallerControlWord;
    // Spelled out, so that the 16 bytes a thunk saves and restores at once
    // are all defined.
    std::uint16_t unused_16 = 0;
    std::uint32_t unused_32 = 0;
  };
  static_assert(sizeof(Running) == 16, "a thunk saves and restores the running record as one 16-byte word");
  Running running;
  // Set when the resolver hands the running native's caller word
  // (running.caller_x87) to the entry thunk it calls next, in place of
  // loading it into the unit only for the thunk to read it back (a control
  // word load costs more than the call itself).
  bool caller_x87_handed = false;
};

extern thread_local constinit NativeThread t_native_thread PN_THUNK_TLS;

// The retail name of the running native on this thread (null when none runs).
inline const char*& running_native() { return t_native_thread.running.native; }

// The x87 control word of the running native's caller on this thread.
inline std::uint16_t& caller_x87() { return t_native_thread.running.caller_x87; }

// Whether the next entry thunk takes caller_x87 as its caller's word.
inline bool& caller_x87_handed() { return t_native_thread.caller_x87_handed; }

// The running record as one 16-byte word, which a thunk keeps in its frame
// while its native runs (two separate words would take two of the registers
// that a call must keep, each saved and restored by the thunk).
inline __m128i save_running(const NativeThread& thread) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&thread.running));
}
inline void restore_running(NativeThread& thread, __m128i saved) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&thread.running), saved);
}

// The control word of the native's caller, as an entry thunk takes it: the
// handed one (no longer handed then), else the word the unit holds.
inline std::uint16_t take_caller_control_word(NativeThread& thread, std::uint16_t in_unit) {
  if (!thread.caller_x87_handed) return in_unit;
  thread.caller_x87_handed = false;
  return thread.running.caller_x87;
}

}  // namespace plankrun::kitdll
