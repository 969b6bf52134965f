#pragma once
// The whole Kits aggregate over a whole guest address space (MathArena),
// installed as the library's instance for the test's duration, with calls of
// natives by retail address through their entry thunks, as the game makes
// them. The arena's recording host answers the kits' service calls; `replay`
// switches the services to scripted replay (no host).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

class KitsArena : public ::testing::Test {
 protected:
  KitsArena() : kits(std::make_unique<kitdll::Kits>(a.memory, a.services)) { kitdll::g_kits = kits.get(); }
  ~KitsArena() override { kitdll::g_kits = nullptr; }

  // The native at the retail address; fails the test when there is none or
  // when its stack words are not the words given.
  template <typename... Words>
  std::uint32_t call(std::uint32_t address, Words... words) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    EXPECT_EQ(row->stack_words, sizeof...(Words)) << row->name;
    return row->thunk.as<sizeof...(Words)>()(static_cast<std::uint32_t>(words)...);
  }

  // A method native (convention 2) at the retail address, run on `object`
  // with the stack words given; fails the test as `call` does.
  template <typename... Words>
  std::uint32_t method(std::uint32_t address, std::uint32_t object, Words... words) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr || row->convention != 2) {
      ADD_FAILURE() << "no method native at 0x" << std::hex << address;
      return 0;
    }
    EXPECT_EQ(row->stack_words, sizeof...(Words)) << row->name;
    return row->thunk.as<sizeof...(Words) + 2>()(object, 0, static_cast<std::uint32_t>(words)...);
  }

  void replay() { a.services.host = nullptr; }

  // The Kit hook of that name (reached by name only when it has no retail
  // address), called with all its thunk's words: for a method, the object,
  // the unused second register slot, then the stack words. Fails the test
  // when there is no such hook.
  template <typename... Words>
  std::uint32_t hook(const std::string& name, Words... words) {
    for (std::size_t i = 0; i < kitdll::kEntryCount; ++i) {
      if (name == kitdll::kEntries[i].name) {
        return kitdll::kEntries[i].thunk.as<sizeof...(Words)>()(static_cast<std::uint32_t>(words)...);
      }
    }
    ADD_FAILURE() << "no Kit hook " << name;
    return 0;
  }

  // A member native (convention 2) at the retail address: the object word,
  // the unused second register slot, then the stack words; fails the test
  // when there is none or when its stack words are not the words given.
  template <typename... Words>
  std::uint32_t call_member(std::uint32_t address, std::uint32_t object, Words... words) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    EXPECT_EQ(row->convention, 2u) << row->name;
    EXPECT_EQ(row->stack_words, sizeof...(Words)) << row->name;
    return row->thunk.as<sizeof...(Words) + 2>()(object, 0u, static_cast<std::uint32_t>(words)...);
  }

  // The guest text at the address, up to its terminator (at most 255 characters).
  std::string text_at(std::uint32_t address) const { return a.memory.cstring(address, 255); }

  // The names of the calls the kits made, in order (the live host's, or the
  // replay log).
  std::vector<std::string> call_names() const {
    std::vector<std::string> names;
    if (a.services.host != nullptr) {
      for (const SeenCall& call : a.host.seen) names.push_back(call.name);
    } else {
      for (const auto& call : a.services.calls) names.push_back(call.name);
    }
    return names;
  }
  // The argument words of every call of that name, in order.
  std::vector<std::vector<std::uint32_t>> args_of(const std::string& name) const {
    std::vector<std::vector<std::uint32_t>> out;
    if (a.services.host != nullptr) {
      for (const SeenCall& call : a.host.seen) {
        if (call.name == name) out.push_back(call.args);
      }
    } else {
      for (const auto& call : a.services.calls) {
        if (call.name == name) out.push_back(call.args);
      }
    }
    return out;
  }
  // The guest text addresses of the failed retail assertions, in order.
  std::vector<std::uint32_t> assertions() const {
    std::vector<std::uint32_t> texts;
    for (const auto& args : args_of("assert")) texts.push_back(args.at(0));
    return texts;
  }
  void forget_calls() {
    a.host.seen.clear();
    a.services.calls.clear();
  }

  std::uint32_t u32(std::uint32_t address) const { return a.get<std::uint32_t>(address); }
  void put_u32(std::uint32_t address, std::uint32_t value) { a.put(address, value); }

  MathArena a;
  std::unique_ptr<kitdll::Kits> kits;
};

}  // namespace plankrun::testing
