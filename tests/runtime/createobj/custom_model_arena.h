#pragma once
// The custom-model tests' arena: the whole Kits aggregate over a guest
// address space, a heap that answers "operator_new" and "alloc" with fresh
// zeroed blocks, queued answers per service name, and the definition-region
// builder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "runtime/create/custom_model_layout.h"
#include "tests/support/custom_model_builder.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

namespace model = runtime::create::model;

class CustomModelArena : public KitsArena {
 protected:
  CustomModelArena() : build(a.memory, 0x10000000) {
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "operator_new" || call.name == "alloc") {
        a.host.answers[call.name] = heap_full ? 0 : build.reserve(call.args.at(0));
      }
      if (call.name == engine(0x4B2030)) {  // PSX_FindSceneMaterial by checksum
        const auto found = materials.find(call.args.at(0));
        a.host.answers[call.name] = found == materials.end() ? 0 : found->second;
      }
      if (call.name == engine(0x4B4E00)) {  // PSX_ScoreMaterialPaletteUsage by checksum
        const auto found = scores.find(call.args.at(0));
        a.host.answers[call.name] = found == scores.end() ? 0 : found->second;
      }
      const auto queued = queues.find(call.name);
      if (queued != queues.end() && !queued->second.empty()) {
        a.host.answers[call.name] = queued->second.front();
        queued->second.pop_front();
      }
    };
  }

  // The next answers of a service, in order; afterwards the last one stays.
  void queue(const std::string& name, std::vector<std::uint32_t> values) {
    for (std::uint32_t v : values) queues[name].push_back(v);
  }
  static std::string engine(std::uint32_t address) {
    char name[32];
    std::snprintf(name, sizeof name, "engine_%08x", address);
    return name;
  }
  void answer(std::uint32_t address, std::uint32_t value) { a.host.answers[engine(address)] = value; }
  std::size_t count_of(const std::string& name) const { return args_of(name).size(); }
  void put_text(std::uint32_t address, const std::string& s) { a.memory.write(address, s.c_str(), s.size() + 1); }
  std::uint16_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }

  custom_model::Builder build;
  std::map<std::string, std::deque<std::uint32_t>> queues;
  bool heap_full = false;
  std::map<std::uint32_t, std::uint32_t> materials;  // checksum -> scene material
  std::map<std::uint32_t, std::uint32_t> scores;     // checksum -> palette score
};

}  // namespace plankrun::testing
