#pragma once
// How the entry thunks hand argument words to a kit method: by the method's
// declared parameter types, in order, each taking its words from the front of
// the rest:
//
//   std::uint32_t, std::int32_t      one word, unchanged
//   bool                             one word; true when its low byte is non-zero
//   char, signed char, unsigned char one word; its low byte
//   std::array<W, k> (W a 32-bit     k consecutive words, in order
//     integer; by value or const&)
//   std::uint32_t&, std::int32_t&    one word, a guest address: the method gets a
//                                    local starting at 0, whose value is written
//                                    there as a u32 after the call
//   const Career::ResetSource&       no word; an empty record
//
// and how its result becomes the thunk's: none gives 0, bool gives 0 or 1, an
// integer of at most 32 bits gives its 32 bits. Any other type fails to
// compile, and so does a declaration whose word count differs from the
// method's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/career/career.h"

namespace plankrun::kitdll::marshal {

using runtime::flat_memory::RetailMemory;

template <typename T>
inline constexpr bool kWord = std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int32_t>;

template <typename T>
inline constexpr bool kByte = std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                              std::is_same_v<T, unsigned char>;

template <typename T>
struct WordArray : std::false_type {};
template <typename W, std::size_t K>
struct WordArray<std::array<W, K>> : std::bool_constant<kWord<W>> {};

template <typename T>
inline constexpr bool kDependentFalse = false;

// One parameter of declared type P, built from its words at `words`.
template <typename P>
struct Argument {
  static_assert(kDependentFalse<P>, "an entry thunk cannot take this parameter type from argument words");
};

template <typename P>
  requires kWord<P>
struct Argument<P> {
  static constexpr std::size_t kWords = 1;
  P value;
  explicit Argument(const std::uint32_t* words) : value(static_cast<P>(words[0])) {}
  P get() const { return value; }
  void finish(RetailMemory&) const {}
};

template <>
struct Argument<bool> {
  static constexpr std::size_t kWords = 1;
  bool value;
  explicit Argument(const std::uint32_t* words) : value((words[0] & 0xFFu) != 0) {}
  bool get() const { return value; }
  void finish(RetailMemory&) const {}
};

template <typename P>
  requires kByte<P>
struct Argument<P> {
  static constexpr std::size_t kWords = 1;
  P value;
  explicit Argument(const std::uint32_t* words) : value(static_cast<P>(words[0] & 0xFFu)) {}
  P get() const { return value; }
  void finish(RetailMemory&) const {}
};

template <typename P>
  requires WordArray<std::remove_cvref_t<P>>::value && (!std::is_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)
struct Argument<P> {
  using Array = std::remove_cvref_t<P>;
  static constexpr std::size_t kWords = std::tuple_size_v<Array>;
  Array value;
  explicit Argument(const std::uint32_t* words) : value{} {
    for (std::size_t i = 0; i < kWords; ++i) value[i] = static_cast<typename Array::value_type>(words[i]);
  }
  const Array& get() const { return value; }
  void finish(RetailMemory&) const {}
};

template <typename W>
  requires kWord<W>
struct Argument<W&> {
  static constexpr std::size_t kWords = 1;
  W local = 0;
  std::uint32_t address;
  explicit Argument(const std::uint32_t* words) : address(words[0]) {}
  W& get() { return local; }
  void finish(RetailMemory& memory) const {
    runtime::guest::write_scalar<std::uint32_t>(memory, address, static_cast<std::uint32_t>(local));
  }
};

template <>
struct Argument<const runtime::career::Career::ResetSource&> {
  static constexpr std::size_t kWords = 0;
  runtime::career::Career::ResetSource value;
  explicit Argument(const std::uint32_t*) {}
  const runtime::career::Career::ResetSource& get() const { return value; }
  void finish(RetailMemory&) const {}
};

// The words all of a method's parameters take.
template <typename... Ps>
inline constexpr std::size_t kWordsOf = (std::size_t{0} + ... + Argument<Ps>::kWords);

// The thunk's result for a method result of type R.
template <typename R>
std::uint32_t result_word(R value) {
  if constexpr (std::is_same_v<R, bool>) {
    return value ? 1u : 0u;
  } else {
    static_assert(std::is_integral_v<R> && sizeof(R) <= 4, "an entry thunk can only return an integer of at most 32 bits");
    return static_cast<std::uint32_t>(value);
  }
}

// The result and parameter types of a kit method (a member function, const
// or not, or a function without an instance), noexcept or not.
template <typename Method>
struct Signature;
template <typename R, typename C, typename... Ps>
struct Signature<R (C::*)(Ps...)> {
  using Class = C;
  using Result = R;
  using Parameters = std::tuple<Ps...>;
};
template <typename R, typename C, typename... Ps>
struct Signature<R (C::*)(Ps...) const> : Signature<R (C::*)(Ps...)> {};
template <typename R, typename C, typename... Ps>
struct Signature<R (C::*)(Ps...) noexcept> : Signature<R (C::*)(Ps...)> {};
template <typename R, typename C, typename... Ps>
struct Signature<R (C::*)(Ps...) const noexcept> : Signature<R (C::*)(Ps...)> {};
template <typename R, typename... Ps>
struct Signature<R (*)(Ps...)> {
  using Result = R;
  using Parameters = std::tuple<Ps...>;
};
template <typename R, typename... Ps>
struct Signature<R (*)(Ps...) noexcept> : Signature<R (*)(Ps...)> {};

template <typename R, typename Parameters>
struct Invocation;

template <typename R, typename... Ps>
struct Invocation<R, std::tuple<Ps...>> {
  // Builds the arguments from `words`, runs `invoke` on them (the object, if
  // any, already bound), then writes the out values to guest memory.
  template <std::size_t M, typename Invoke>
  static std::uint32_t run(const std::array<std::uint32_t, M>& words, RetailMemory& memory, Invoke&& invoke) {
    static_assert(kWordsOf<Ps...> == M, "the declared argument words differ from the words the kit method takes");
    return run_with(words, memory, invoke, std::index_sequence_for<Ps...>{});
  }

 private:
  static constexpr std::array<std::size_t, sizeof...(Ps) + 1> kOffsets = [] {
    std::array<std::size_t, sizeof...(Ps) + 1> at{};
    std::size_t i = 0;
    ((at[i + 1] = at[i] + Argument<Ps>::kWords, ++i), ...);
    return at;
  }();

  template <std::size_t M, typename Invoke, std::size_t... I>
  static std::uint32_t run_with(const std::array<std::uint32_t, M>& words, RetailMemory& memory, Invoke& invoke,
                                std::index_sequence<I...>) {
    std::tuple<Argument<Ps>...> arguments{Argument<Ps>(words.data() + kOffsets[I])...};
    std::uint32_t result = 0;
    if constexpr (std::is_void_v<R>) {
      invoke(std::get<I>(arguments).get()...);
    } else {
      result = result_word<R>(invoke(std::get<I>(arguments).get()...));
    }
    (std::get<I>(arguments).finish(memory), ...);
    return result;
  }
};

// Runs a kit method on `object` with all the words given. The method may
// belong to a kit that `object` begins with (a base class).
template <auto Method, typename Object, std::size_t M>
std::uint32_t call_on(Object& object, const std::array<std::uint32_t, M>& words, RetailMemory& memory) {
  using S = Signature<decltype(Method)>;
  typename S::Class& kit = object;
  return Invocation<typename S::Result, typename S::Parameters>::run(
      words, memory, [&](auto&&... arguments) -> decltype(auto) {
        return (kit.*Method)(std::forward<decltype(arguments)>(arguments)...);
      });
}

// A retail method of an object the kit keeps at a fixed address (such as the
// skater manager): the row names it as WithoutThis<&Class::method>{}, and the
// thunk drops the object word before the method's own words.
template <auto Method>
struct WithoutThis {};

template <typename T>
struct DropsThis : std::false_type {};
template <auto Method>
struct DropsThis<WithoutThis<Method>> : std::true_type {
  static constexpr auto kMethod = Method;
};

// Runs a kit method on `object` with the method's argument words.
template <auto Method, typename Object, std::size_t M>
std::uint32_t call(Object& object, const std::array<std::uint32_t, M>& words, RetailMemory& memory) {
  if constexpr (DropsThis<std::remove_cv_t<decltype(Method)>>::value) {
    static_assert(M >= 1, "a method without its object word still has the object word to drop");
    std::array<std::uint32_t, M - 1> rest{};
    for (std::size_t i = 1; i < M; ++i) rest[i - 1] = words[i];
    return call_on<DropsThis<std::remove_cv_t<decltype(Method)>>::kMethod>(object, rest, memory);
  } else {
    return call_on<Method>(object, words, memory);
  }
}

// Runs a kit method without an instance (a static one).
template <auto Function, std::size_t M>
std::uint32_t call_static(const std::array<std::uint32_t, M>& words, RetailMemory& memory) {
  using S = Signature<decltype(Function)>;
  return Invocation<typename S::Result, typename S::Parameters>::run(
      words, memory, [&](auto&&... arguments) -> decltype(auto) {
        return Function(std::forward<decltype(arguments)>(arguments)...);
      });
}

}  // namespace plankrun::kitdll::marshal
