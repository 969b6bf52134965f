#pragma once
// Calls a function of 32-bit words at a known entry: an entry thunk of the
// natives table, or (in a live host) a retail function at its own address.
// A method (code 2) gets its object word and a zero word before the stack
// words; codes 0 and 1 get the stack words alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace plankrun::kitdll {

// The address of the function to call.
using CallEntry = std::uintptr_t;

struct CallTarget {
  CallEntry entry = 0;
  std::uint8_t code = 0;         // calling-convention code: 0, 1 or 2
  std::uint8_t stack_words = 0;  // stack words the function takes
};

// The most stack words a call passes.
inline constexpr std::size_t kMaxCallWords = 16;

namespace detail {

template <std::size_t>
using CallWord = std::uint32_t;

template <std::size_t... I>
std::uint32_t call_words(CallEntry entry, const std::uint32_t* words, std::index_sequence<I...>) {
  using Function = std::uint32_t (*)(CallWord<I>...);
  return reinterpret_cast<Function>(entry)(words[I]...);
}

template <std::size_t... I>
std::uint32_t call_method(CallEntry entry, std::uint32_t object, const std::uint32_t* words,
                          std::index_sequence<I...>) {
  using Function = std::uint32_t (*)(std::uint32_t, std::uint32_t, CallWord<I>...);
  return reinterpret_cast<Function>(entry)(object, 0, words[I]...);
}

}  // namespace detail

// Calls the target with N stack words (`words` may be null for N = 0); the
// object word is passed only for code 2. A code above 2 returns 0 without a
// call.
template <std::size_t N>
std::uint32_t call_n(const CallTarget& target, std::uint32_t object, const std::uint32_t* words) {
  switch (target.code) {
    case 0:
    case 1:
      return detail::call_words(target.entry, words, std::make_index_sequence<N>());
    case 2:
      return detail::call_method(target.entry, object, words, std::make_index_sequence<N>());
    default:
      return 0;
  }
}

using CallN = std::uint32_t (*)(const CallTarget& target, std::uint32_t object, const std::uint32_t* words);

// call_n for 0 to kMaxCallWords stack words, indexed by the count.
extern const std::array<CallN, kMaxCallWords + 1> call_any;

// call_any for the target's stack-word count; ServiceFault when it is above
// kMaxCallWords.
std::uint32_t call_target(const CallTarget& target, std::uint32_t object, const std::uint32_t* words);

// Calls over a caller's words as they are laid out, each word passed through
// Map on its way (no copy of the words is made): for codes 0 and 1 the N stack
// words; for code 2 the object word, a zero word and the N stack words after
// the object in `words`.
namespace detail {

template <auto Map, std::size_t... I>
std::uint32_t call_mapped_words(CallEntry entry, const std::uint32_t* words, std::index_sequence<I...>) {
  using Function = std::uint32_t (*)(CallWord<I>...);
  return reinterpret_cast<Function>(entry)(Map(words[I])...);
}

template <auto Map, std::size_t... I>
std::uint32_t call_mapped_method(CallEntry entry, const std::uint32_t* words, std::index_sequence<I...>) {
  using Function = std::uint32_t (*)(std::uint32_t, std::uint32_t, CallWord<I>...);
  return reinterpret_cast<Function>(entry)(Map(words[0]), 0, Map(words[I + 1])...);
}

}  // namespace detail

using CallMapped = std::uint32_t (*)(CallEntry entry, const std::uint32_t* words);

// call_mapped<Map>[method][N]: the call of N stack words, a plain one
// (codes 0 and 1) or a method's (code 2); `words` may be null for a plain
// call of 0 words. With `Enter`, each call runs Enter() first.
inline constexpr std::nullptr_t kNothingFirst = nullptr;

template <auto Map, auto Enter = kNothingFirst>
struct CallMappedTable {
  static void enter() {
    if constexpr (!std::is_null_pointer_v<decltype(Enter)>) Enter();
  }
  template <std::size_t... N>
  static constexpr std::array<std::array<CallMapped, kMaxCallWords + 1>, 2> make(std::index_sequence<N...>) {
    return {{{[](CallEntry entry, const std::uint32_t* words) {
                enter();
                return detail::call_mapped_words<Map>(entry, words, std::make_index_sequence<N>());
              }...},
             {[](CallEntry entry, const std::uint32_t* words) {
                enter();
                return detail::call_mapped_method<Map>(entry, words, std::make_index_sequence<N>());
              }...}}};
  }
  static constexpr auto kCalls = make(std::make_index_sequence<kMaxCallWords + 1>());
};

template <auto Map, auto Enter = kNothingFirst>
inline constexpr const std::array<std::array<CallMapped, kMaxCallWords + 1>, 2>& call_mapped =
    CallMappedTable<Map, Enter>::kCalls;

}  // namespace plankrun::kitdll
