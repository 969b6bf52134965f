#pragma once
// The park arena for the editor kit: the kit itself, the engine hook as a
// test seam (every call by retail address recorded, answered from a table,
// or run by the native at that address when it is one of `run_natives`),
// and guest texts laid in the arena.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "runtime/leveleditor/level_editor.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {

struct HookCall {
  std::uint32_t address;
  std::vector<std::uint32_t> words;
  bool operator==(const HookCall&) const = default;
};

class EditorArena : public ParkArena {
 protected:
  runtime::leveleditor::LevelEditor& editor() { return kits->level_editor; }

  // Takes every call by retail address through the engine hook.
  void hook_calls() {
    editor().engine_hook = [this](std::uint32_t address, std::vector<std::uint32_t> words) -> std::uint32_t {
      hooked.push_back({address, words});
      if (const auto work = hook_work.find(address); work != hook_work.end()) return work->second(words);
      if (run_natives.count(address) != 0) return run_native(address, words);
      if (const auto answer = hook_answers.find(address); answer != hook_answers.end()) {
        std::vector<std::uint32_t>& queue = answer->second;
        if (queue.empty()) return 0;
        const std::uint32_t value = queue.front();
        if (queue.size() > 1) queue.erase(queue.begin());
        return value;
      }
      return 0;
    };
  }
  std::uint32_t run_native(std::uint32_t address, const std::vector<std::uint32_t>& w) {
    const kitdll::Native* row = kitdll::find_native(address);
    if (row == nullptr) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address;
      return 0;
    }
    switch (w.size()) {
      case 0: return row->thunk.as<0>()();
      case 1: return row->thunk.as<1>()(w[0]);
      case 2: return row->thunk.as<2>()(w[0], w[1]);
      case 3: return row->thunk.as<3>()(w[0], w[1], w[2]);
      case 4: return row->thunk.as<4>()(w[0], w[1], w[2], w[3]);
      default: ADD_FAILURE() << "too many words"; return 0;
    }
  }
  // The hooked calls of one address, by their words.
  std::vector<std::vector<std::uint32_t>> hooked_words(std::uint32_t address) const {
    std::vector<std::vector<std::uint32_t>> out;
    for (const HookCall& c : hooked) {
      if (c.address == address) out.push_back(c.words);
    }
    return out;
  }
  // The hooked addresses in order, only those in `of`.
  std::vector<std::uint32_t> hooked_order(const std::set<std::uint32_t>& of) const {
    std::vector<std::uint32_t> out;
    for (const HookCall& c : hooked) {
      if (of.count(c.address) != 0) out.push_back(c.address);
    }
    return out;
  }

  // A guest text with its NUL in a fresh block.
  std::uint32_t text(const std::string& s) {
    const std::uint32_t at = block(static_cast<std::uint32_t>(s.size() + 1));
    a.memory.write(at, s.c_str(), s.size() + 1);
    return at;
  }
  // The guest bytes as lower-case hexadecimal.
  std::string hex(std::uint32_t address, std::uint32_t count) const {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto byte = a.get<std::uint8_t>(address + i);
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
    return out;
  }
  void put_text(std::uint32_t at, const std::string& s) { a.memory.write(at, s.c_str(), s.size() + 1); }

  std::vector<HookCall> hooked;
  std::map<std::uint32_t, std::vector<std::uint32_t>> hook_answers;  // the last value repeats
  std::set<std::uint32_t> run_natives;
  // Stand-ins for routines not built here, by address.
  std::map<std::uint32_t, std::function<std::uint32_t(const std::vector<std::uint32_t>&)>> hook_work;
};

}  // namespace plankrun::testing
