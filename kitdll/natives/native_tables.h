#pragma once
// The natives table, the Kit hooks and the retail jump thunks: the constant
// tables that tie retail addresses and names to the entry thunks. They are
// made at build time from the kits' declaration lists (see list_macros.h).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace plankrun::kitdll {

// Entry thunks take 0 to kMaxThunkWords words: the stack words, and for
// convention 2 the register word and the second register slot before them.
inline constexpr std::size_t kMaxThunkWords = 15;
inline constexpr std::uint8_t kMaxStackWords = 13;

namespace detail {
template <std::size_t>
using Word = std::uint32_t;
template <typename Sequence>
struct ThunkSignature;
template <std::size_t... I>
struct ThunkSignature<std::index_sequence<I...>> {
  using Type = std::uint32_t (*)(Word<I>...);
};
}  // namespace detail

// An entry thunk of N words: std::uint32_t (std::uint32_t w0, ..., wN-1).
template <std::size_t N>
using ThunkFunction = typename detail::ThunkSignature<std::make_index_sequence<N>>::Type;

// An entry thunk of any word count. It holds the function under its own
// type; a caller that knows the count takes it back with `as<N>()`. One
// pointer wide, so table rows keep the plain C layout {name, function}.
union Thunk {
  constexpr Thunk() : words0(nullptr) {}
  constexpr Thunk(ThunkFunction<0> function) : words0(function) {}
  constexpr Thunk(ThunkFunction<1> function) : words1(function) {}
  constexpr Thunk(ThunkFunction<2> function) : words2(function) {}
  constexpr Thunk(ThunkFunction<3> function) : words3(function) {}
  constexpr Thunk(ThunkFunction<4> function) : words4(function) {}
  constexpr Thunk(ThunkFunction<5> function) : words5(function) {}
  constexpr Thunk(ThunkFunction<6> function) : words6(function) {}
  constexpr Thunk(ThunkFunction<7> function) : words7(function) {}
  constexpr Thunk(ThunkFunction<8> function) : words8(function) {}
  constexpr Thunk(ThunkFunction<9> function) : words9(function) {}
  constexpr Thunk(ThunkFunction<10> function) : words10(function) {}
  constexpr Thunk(ThunkFunction<11> function) : words11(function) {}
  constexpr Thunk(ThunkFunction<12> function) : words12(function) {}
  constexpr Thunk(ThunkFunction<13> function) : words13(function) {}
  constexpr Thunk(ThunkFunction<14> function) : words14(function) {}
  constexpr Thunk(ThunkFunction<15> function) : words15(function) {}

  template <std::size_t N>
  ThunkFunction<N> as() const {
    static_assert(N <= kMaxThunkWords);
    if constexpr (N == 0) {
      return words0;
    } else if constexpr (N == 1) {
      return words1;
    } else if constexpr (N == 2) {
      return words2;
    } else if constexpr (N == 3) {
      return words3;
    } else if constexpr (N == 4) {
      return words4;
    } else if constexpr (N == 5) {
      return words5;
    } else if constexpr (N == 6) {
      return words6;
    } else if constexpr (N == 7) {
      return words7;
    } else if constexpr (N == 8) {
      return words8;
    } else if constexpr (N == 9) {
      return words9;
    } else if constexpr (N == 10) {
      return words10;
    } else if constexpr (N == 11) {
      return words11;
    } else if constexpr (N == 12) {
      return words12;
    } else if constexpr (N == 13) {
      return words13;
    } else if constexpr (N == 14) {
      return words14;
    } else if constexpr (N == 15) {
      return words15;
    }
  }

  // The function's address, for comparing thunks of unknown word count.
  std::uintptr_t address() const { return std::bit_cast<std::uintptr_t>(*this); }

  ThunkFunction<0> words0;
  ThunkFunction<1> words1;
  ThunkFunction<2> words2;
  ThunkFunction<3> words3;
  ThunkFunction<4> words4;
  ThunkFunction<5> words5;
  ThunkFunction<6> words6;
  ThunkFunction<7> words7;
  ThunkFunction<8> words8;
  ThunkFunction<9> words9;
  ThunkFunction<10> words10;
  ThunkFunction<11> words11;
  ThunkFunction<12> words12;
  ThunkFunction<13> words13;
  ThunkFunction<14> words14;
  ThunkFunction<15> words15;
};
static_assert(sizeof(Thunk) == sizeof(void*));

// One row of the natives table.
struct Native {
  std::uint32_t address;      // the retail function's entry address
  const char* name;           // its retail name
  std::uint8_t convention;    // 0, 1 or 2 (below)
  std::uint8_t stack_words;   // the 32-bit words it takes on the stack (0 .. 13)
  Thunk thunk;                // its entry thunk
};

// Convention codes: 0 all arguments on the stack, removed by the caller;
// 1 stack arguments removed by the callee and no register argument used;
// 2 a this (or first argument) in the register, a second register slot, then
// stack arguments removed by the callee.
inline constexpr std::uint8_t kCallerCleans = 0;
inline constexpr std::uint8_t kCalleeCleans = 1;
inline constexpr std::uint8_t kRegisterThis = 2;

// The words of a convention's entry thunk.
constexpr std::size_t thunk_words(std::uint8_t convention, std::uint8_t stack_words) {
  return stack_words + (convention == kRegisterThis ? 2u : 0u);
}

// One Kit hook: a native that a host may call by retail name.
struct KitEntry {
  const char* name;
  Thunk thunk;
};

// A retail jump thunk: a call to `from` is a call to `to`.
struct JumpThunk {
  std::uint32_t from;
  std::uint32_t to;
};

// The natives, sorted by retail address in strictly increasing order.
extern const Native* const kNatives;
extern const std::size_t kNativeCount;

// The no-operation natives whose retail addresses are not known, with 0 as
// their address. They have no row in kNatives; those that are Kit hooks are
// reached by name through kEntries, the others not at all.
extern const Native* const kNameOnlyNatives;
extern const std::size_t kNameOnlyCount;

// The kit natives whose retail addresses are not known, with 0 as their
// address: like the no-operations above, no row in kNatives, and those that
// are Kit hooks reached by name through kEntries.
extern const Native* const kNameOnlyKitNatives;
extern const std::size_t kNameOnlyKitCount;

// The Kit hooks whose natives are built, in the published order; each with
// its native's own thunk (its natives row's, or for a native reached by name
// only, its row's in kNameOnlyNatives or kNameOnlyKitNatives).
extern const KitEntry* const kEntries;
extern const std::size_t kEntryCount;

// The three retail jump thunks, sorted by `from`.
inline constexpr std::array<JumpThunk, 3> kThunks{{
    {0x454E60, 0x4E7140},  // to the native PCMOVIE_StopFMV
    {0x489CC0, 0x4E4A90},  // to the host's PCInput_Poll seam
    {0x4AD9E0, 0x4F38D0},  // to the native Audio_StopAll
}};

// The natives row at a retail address, or null (constant time).
const Native* find_native(std::uint32_t address);

}  // namespace plankrun::kitdll
