#pragma once
// A whole 32-bit guest address space for the maths kit tests: 4 GiB plus
// 64 KiB reserved and committed (pages cost nothing until touched), used in
// direct mode as the arena base, so records sit at their retail addresses
// (the coprocessor block at 0x6A3E00, the scratch window at 0x7FF00000). A
// recording host answers service calls. `refuse` switches to checked mode
// with one guest range refused, for fault tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"
#include "tests/support/recording_host.h"

namespace plankrun::testing {

// One question the probe was asked.
struct AskedRange {
  std::uint32_t address;
  std::uint64_t size;
  bool write;
  bool operator==(const AskedRange&) const = default;
};

// The one refused guest range of a checked-mode arena; it records what it
// was asked.
struct RefusedRange {
  static inline std::uint32_t begin = 0;
  static inline std::uint32_t end = 0;
  static inline std::vector<AskedRange> asked;
  static bool probe(std::uint32_t address, std::uint64_t size, bool write) {
    asked.push_back({address, size, write});
    return size == 0 || address + size <= begin || address >= end;
  }
};

class MathArena {
 public:
  static constexpr std::size_t kSize = (std::size_t{1} << 32) + 0x10000;
  static constexpr std::uint32_t kGte = runtime::guest::RuntimeGteRegisterFileView::kAddress;

  MathArena() {
    base_ = platform::reserve(kSize);
    if (base_ == nullptr || !platform::commit(base_, kSize)) {
      ADD_FAILURE() << "cannot reserve a guest arena";
      return;
    }
    memory.base = base_;
    services.host = &host;
  }
  ~MathArena() {
    if (base_ != nullptr) platform::release(base_, kSize);
  }
  MathArena(const MathArena&) = delete;
  MathArena& operator=(const MathArena&) = delete;

  // Checked mode in which [begin, end) is refused and everything else passes.
  void refuse(std::uint32_t begin, std::uint32_t end) {
    RefusedRange::begin = begin;
    RefusedRange::end = end;
    RefusedRange::asked.clear();
    memory.direct = false;
    memory.probing = true;
    memory.probe = &RefusedRange::probe;
  }

  template <typename T>
  T get(std::uint32_t address) const {
    T value;
    std::memcpy(&value, base_ + address, sizeof value);
    return value;
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    std::memcpy(base_ + address, &value, sizeof value);
  }

  std::int16_t i16(std::uint32_t address) const { return get<std::int16_t>(address); }
  std::int32_t i32(std::uint32_t address) const { return get<std::int32_t>(address); }
  void put_i16s(std::uint32_t address, std::initializer_list<int> values) {
    for (int v : values) {
      put(address, static_cast<std::int16_t>(v));
      address += 2;
    }
  }
  void put_i32s(std::uint32_t address, std::initializer_list<int> values) {
    for (int v : values) {
      put(address, static_cast<std::int32_t>(v));
      address += 4;
    }
  }
  // `count` consecutive i16 or i32 values from a guest address.
  std::vector<int> i16s(std::uint32_t address, int count) const {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(i16(address + 2 * i));
    return out;
  }
  std::vector<int> i32s(std::uint32_t address, int count) const {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(i32(address + 4 * i));
    return out;
  }
  void put_text(std::uint32_t address, const std::string& text) {
    std::memcpy(base_ + address, text.c_str(), text.size() + 1);
  }
  std::string bytes(std::uint32_t address, std::size_t count) const {
    return std::string(reinterpret_cast<const char*>(base_ + address), count);
  }

  // Coprocessor registers by offset in the block.
  std::vector<int> reg16(std::uint32_t offset, int count) const { return i16s(kGte + offset, count); }
  std::vector<int> reg32(std::uint32_t offset, int count) const { return i32s(kGte + offset, count); }
  void set_reg16(std::uint32_t offset, std::initializer_list<int> values) { put_i16s(kGte + offset, values); }
  void set_reg32(std::uint32_t offset, std::initializer_list<int> values) { put_i32s(kGte + offset, values); }

  runtime::flat_memory::RetailMemory memory;
  RecordingHost host;
  runtime::RetailServices services;
  runtime::mathkit::MathKit kit{memory, services};

 private:
  std::byte* base_ = nullptr;
};

}  // namespace plankrun::testing
