#pragma once
// The entry thunks: the one way retail calls reach a kit. A thunk is a plain
// function of 32-bit words; EntryThunk<Target> is its body, made for each row
// of the declaration lists (the pn_define meaning of the row macros below).
// Around the target it keeps the caller's floating-point precision and the
// per-thread record of the running native, and it turns an escaping
// exception into the fatal stop.
//
// A Target names the native (`kName`, the retail name), its convention
// (`kConvention`) and its `invoke` (method words, precision flag) -> result.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <type_traits>

#include "kitdll/fatal/fatal.h"
#include "kitdll/kits/kits_instance.h"
#include "kitdll/kits/precision_flags.h"
#include "kitdll/natives/builtin_behaviours.h"
#include "kitdll/natives/list_macros.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/word_marshal.h"
#include "kitdll/natives/x87_control.h"

namespace plankrun::kitdll {

// The words a kit method receives from a thunk's words: all of them, except
// that convention 2 drops the second register slot.
template <unsigned Convention, std::size_t N>
std::array<std::uint32_t, (Convention == 2 ? N - 1 : N)> method_words(const std::array<std::uint32_t, N>& words) {
  if constexpr (Convention == 2) {
    static_assert(N >= 2, "a convention-2 thunk has the register word and the second register slot");
    std::array<std::uint32_t, N - 1> method{};
    method[0] = words[0];
    for (std::size_t i = 2; i < N; ++i) method[i - 1] = words[i];
    return method;
  } else {
    return words;
  }
}

// The native whose thunk makes both maths kits of the bit kit round to float.
inline constexpr std::string_view kFloatBitDisplayNative = "Bit_Display";

template <typename Target>
struct EntryThunk {
  static_assert(Target::kConvention <= 2, "convention codes are 0, 1 and 2");

  // Inlined into each thunk, so that its words stay in registers and a call
  // through the thunk has one frame.
  template <std::size_t N>
  [[gnu::always_inline]] static inline std::uint32_t run(const std::array<std::uint32_t, N>& words) {
    NativeThread& thread = t_native_thread;
    const std::uint16_t in_unit = read_x87_control();
    const std::uint16_t caller = take_caller_control_word(thread, in_unit);
    const __m128i saved = save_running(thread);
    thread.running.native = Target::kName;
    thread.running.caller_x87 = caller;
    if (in_unit != kNativeControlWord) load_x87_control(kNativeControlWord);

    const int flag = precision_flag(caller);
    Kits& kits = *g_kits;
    follow_caller_precision(kits, flag);
    if constexpr (std::string_view(Target::kName) == kFloatBitDisplayNative) round_bit_display_to_float(kits);

    std::uint32_t result = 0;
    try {
      result = Target::invoke(method_words<Target::kConvention>(words), flag);
    } catch (...) {
      stop_on_escaped_exception();
    }

    restore_running(thread, saved);
    if (read_x87_control() != in_unit) load_x87_control(in_unit);
    return result;
  }

 private:
  // The fatal stop for the exception being handled. Out of line, so that no
  // register of the thunk keeps the native's name across the call.
  [[noreturn, gnu::cold, gnu::noinline]] static void stop_on_escaped_exception() {
    try {
      throw;
    } catch (const std::exception& error) {
      fatal(Target::kName, error.what());
    } catch (...) {
      fatal(Target::kName, "unknown exception");
    }
  }
};

}  // namespace plankrun::kitdll

// pn_define: the row's target and its entry thunk (in namespace
// plankrun::kitdll::thunks).
#define PN_TARGET_HEAD(Name, convention)                 \
  namespace targets {                                    \
  struct Name {                                          \
    static constexpr const char* kName = #Name;          \
    static constexpr unsigned kConvention = convention;  \
    template <std::size_t M>                             \
    static std::uint32_t invoke(const std::array<std::uint32_t, M>& words, [[maybe_unused]] int precision) {

#define PN_TARGET_TAIL(Name, convention, stack_words)                                                  \
    }                                                                                                  \
  };                                                                                                   \
  }                                                                                                    \
  PN_THUNK_SIGNATURE(Name, convention, stack_words) {                                                  \
    return ::plankrun::kitdll::EntryThunk<targets::Name>::run(                                         \
        std::array<std::uint32_t, PN_WORDS(convention, stack_words)>{PN_ARGS(PN_WORDS(convention, stack_words))}); \
  }

#define PN_NATIVE_pn_define(address, Name, convention, stack_words, object, method)                \
  PN_TARGET_HEAD(Name, convention)                                                                 \
    ::plankrun::kitdll::Kits& kits = *::plankrun::kitdll::g_kits;                                  \
    return ::plankrun::kitdll::marshal::call<method>(kits.object, words, ::plankrun::kitdll::memory_of(kits)); \
  PN_TARGET_TAIL(Name, convention, stack_words)

#define PN_STATIC_NATIVE_pn_define(address, Name, convention, stack_words, function)                \
  PN_TARGET_HEAD(Name, convention)                                                                  \
    return ::plankrun::kitdll::marshal::call_static<function>(words,                                \
                                                              ::plankrun::kitdll::memory_of(*::plankrun::kitdll::g_kits)); \
  PN_TARGET_TAIL(Name, convention, stack_words)

#define PN_BUILTIN_pn_define(address, Name, convention, stack_words, behaviour)                     \
  PN_TARGET_HEAD(Name, convention)                                                                  \
    static_assert(::plankrun::kitdll::builtin::behaviour::accepts(M),                               \
                  "the declared argument words do not fit the built-in behaviour");                 \
    return ::plankrun::kitdll::builtin::behaviour::answer(words, precision);                        \
  PN_TARGET_TAIL(Name, convention, stack_words)

#define PN_BUILTIN_BY_NAME_pn_define(Name, convention, stack_words, behaviour)                       \
  static_assert(::std::is_same_v<::plankrun::kitdll::builtin::behaviour, ::plankrun::kitdll::builtin::Nothing>, \
                "a built-in native without a retail address must be a no-operation");           \
  PN_BUILTIN_pn_define(0, Name, convention, stack_words, behaviour)

#define PN_NATIVE_BY_NAME_pn_define(Name, convention, stack_words, object, method) \
  PN_NATIVE_pn_define(0, Name, convention, stack_words, object, method)
