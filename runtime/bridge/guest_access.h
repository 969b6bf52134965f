#pragma once
// A run of guest reads and writes with the memory mode taken once, for a hot
// loop over many guest words.
//
// with_access(memory, body) calls body with a DirectAccess in direct mode and
// with a CheckedAccess otherwise. body is a generic lambda, so it is made once
// for each mode: in the direct one every access is base + address and the
// load or store, with no test left in the loop (the compiler may then
// vectorise it as it does a loop over host memory); in the checked one every
// access is resolved and checked exactly as read_scalar and write_scalar do
// it, asking the probe the same questions in the same order and faulting with
// the same sentence. The mode is read once, when body starts: it is set at
// attach and not changed while a native runs.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::guest {

// Direct mode: base + address, nothing else.
class DirectAccess {
 public:
  explicit DirectAccess(std::byte* base) : base_(base) {}

  template <typename T>
  [[gnu::always_inline]] T read(std::uint32_t address) const {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, at(address), sizeof(T));
    return value;
  }

  template <typename T>
  [[gnu::always_inline]] void write(std::uint32_t address, T value) const {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(at(address), &value, sizeof(T));
  }

  // Copies size guest bytes; the ranges may overlap.
  [[gnu::always_inline]] void copy(std::uint32_t to, std::uint32_t from, std::uint32_t size) const {
    std::memmove(at(to), at(from), size);
  }

  // Sets size guest bytes to value.
  [[gnu::always_inline]] void fill(std::uint32_t address, std::uint64_t size, std::uint8_t value) const {
    std::memset(at(address), value, static_cast<std::size_t>(size));
  }

 private:
  [[gnu::always_inline]] std::byte* at(std::uint32_t address) const {
    return reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(base_) + address);
  }

  std::byte* base_;
};

// Checked mode: each access as read_scalar / write_scalar make it.
class CheckedAccess {
 public:
  explicit CheckedAccess(flat_memory::RetailMemory& memory) : memory_(&memory) {}

  template <typename T>
  T read(std::uint32_t address) const {
    return read_scalar<T>(*memory_, address);
  }

  template <typename T>
  void write(std::uint32_t address, T value) const {
    write_scalar<T>(*memory_, address, value);
  }

  // The source range is resolved (for reading) before the destination (for
  // writing), then the bytes are moved.
  void copy(std::uint32_t to, std::uint32_t from, std::uint32_t size) const {
    const std::byte* source = memory_->resolve(from, size, false);
    std::memmove(memory_->resolve(to, size, true), source, size);
  }

  // The whole range is resolved for writing, as RetailMemory::write does,
  // before any byte is set.
  void fill(std::uint32_t address, std::uint64_t size, std::uint8_t value) const {
    std::memset(memory_->resolve(address, size, true), value, static_cast<std::size_t>(size));
  }

 private:
  flat_memory::RetailMemory* memory_;
};

namespace detail {
// The checked run, out of line and on a copy of body: body's own captures
// then never leave the caller, so in the direct run the compiler keeps them
// in registers (a guest store cannot reach them).
template <typename Body>
[[gnu::noinline]] decltype(auto) run_checked(flat_memory::RetailMemory& memory, Body body) {
  return std::move(body)(CheckedAccess(memory));
}
}  // namespace detail

// body(DirectAccess) in direct mode, else body(CheckedAccess); body's result.
// Always inline, so that the direct run is part of the caller's code.
template <typename Body>
[[gnu::always_inline]] inline decltype(auto) with_access(flat_memory::RetailMemory& memory, Body&& body) {
  if (memory.direct) [[likely]] return std::forward<Body>(body)(DirectAccess(memory.base));
  return detail::run_checked(memory, std::decay_t<Body>(body));
}

}  // namespace plankrun::runtime::guest
