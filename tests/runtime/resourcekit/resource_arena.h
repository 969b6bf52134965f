#pragma once
// The resource kits over a whole guest address space, with a recording host
// that answers the calls by address the way the game library would: the
// host's file seams over files held in memory, the staged-read routines of
// the other kit, the heap's block allocation (a bump allocator) and copy.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/fileio/file_loader.h"
#include "runtime/pre/pre_manager.h"
#include "runtime/resourcekit/resource_kit.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

using Words = std::vector<std::uint32_t>;

inline constexpr std::uint32_t kFailed = 0xFFFFFFFFu;
inline constexpr std::uint32_t kAssertName = 0x7000;  // names and texts of the tests live here

class ResourceArena : public MathArena {
 public:
  using Route = std::function<std::uint32_t(const Words&)>;

  ResourceArena() {
    route("engine_004e75b0", [this](const Words& w) { return open_file(w[0]); });
    route("engine_004e79f0", [this](const Words& w) { return seek_file(w[0], w[2]); });
    route("engine_004e7ad0", [this](const Words& w) { return read_file(w[0], w[1], w[2]); });
    route("engine_004e7bc0", [this](const Words& w) { return close_file(w[0]); });
    route("engine_004494b0", [this](const Words&) { return loader.file_continue(), 0u; });
    route("engine_00449030", [this](const Words& w) { return kit.open_resource(w[0]); });
    route("engine_00449230", [this](const Words& w) { return kit.load_resource(w[0]), 0u; });
    route("engine_00449660", [this](const Words&) { return kit.sync_resource(), 0u; });
    route("engine_0046f2e0", [this](const Words& w) { return memory.copy(w[0], w[1], w[2]), 0u; });
    route("engine_0046f490", [this](const Words& w) { return allocate(w[0]); });
    route("alloc", [this](const Words& w) { return allocate(w[0]); });
    route("engine_00466b70", [this](const Words& w) { return allocate(w[0]); });
    route("engine_00448f40", [this](const Words& w) { return put<std::uint32_t>(0x52B9EC, w[0]), 0u; });
    host.during = [this](const SeenCall& seen) {
      const SeenCall call = seen;  // nested calls may move the record
      const auto found = routes.find(call.name);
      if (found != routes.end()) host.answers[call.name] = found->second(call.args);
    };
    // The path template "?" (no folder prefix), initialised.
    put<std::uint32_t>(0x52B9E8, 0x6000);
    put_text(0x6000, "?");
    kit.file_init();
    host.seen.clear();
  }

  void route(const std::string& name, Route answer) { routes[name] = std::move(answer); }

  // A text laid in guest memory for a call; its address.
  std::uint32_t text(const std::string& value) {
    const std::uint32_t address = next_text_;
    put_text(address, value);
    next_text_ += static_cast<std::uint32_t>(value.size() + 16) & ~15u;
    return address;
  }
  // Bytes laid in a fresh block; its address.
  std::uint32_t block(const std::string& bytes) {
    const std::uint32_t address = allocate(static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(raw(address), bytes.data(), bytes.size());
    return address;
  }

  // The assertion texts reported, in order.
  std::vector<std::uint32_t> asserts() const { return args_of("assert", 0); }
  // The first word of each call of that name.
  std::vector<std::uint32_t> args_of(const std::string& name, std::size_t index) const {
    std::vector<std::uint32_t> out;
    for (const SeenCall& call : host.seen) {
      if (call.name == name && call.args.size() > index) out.push_back(call.args[index]);
    }
    return out;
  }
  std::size_t count(const std::string& name) const {
    std::size_t n = 0;
    for (const SeenCall& call : host.seen) n += call.name == name ? 1 : 0;
    return n;
  }
  std::uint32_t word(std::uint32_t address) const { return get<std::uint32_t>(address); }

  std::map<std::string, std::string> files;  // host path text -> bytes
  std::vector<std::string> open_names;        // the files opened, by handle
  std::vector<std::string> paths_tried;       // every path the open seam saw
  bool reads_fail = false;
  std::uint32_t next_block = 0x30000000;

  runtime::resourcekit::ResourceKit kit{memory, services};
  runtime::fileio::FileLoader loader{memory, services};
  runtime::pre::PreManager pre{memory, services};

 private:
  std::byte* raw(std::uint32_t address) { return reinterpret_cast<std::byte*>(memory.base) + address; }

  std::uint32_t allocate(std::uint32_t size) {
    if (size >= 0x10000000u) return 0;
    const std::uint32_t address = next_block;
    next_block += (size + 31) & ~15u;
    return address;
  }
  std::uint32_t open_file(std::uint32_t path) {
    const std::string name = memory.cstring(path, 64);
    paths_tried.push_back(name);
    if (!files.contains(name)) return kFailed;
    open_names.push_back(name);
    return static_cast<std::uint32_t>(open_names.size() - 1);
  }
  std::uint32_t close_file(std::uint32_t handle) {
    if (handle >= open_names.size() || open_names[handle].empty()) return kFailed;
    open_names[handle].clear();
    return 0;
  }
  std::uint32_t seek_file(std::uint32_t handle, std::uint32_t origin) {
    if (handle >= open_names.size() || open_names[handle].empty()) return kFailed;
    return origin == 2 ? static_cast<std::uint32_t>(files[open_names[handle]].size()) : 0;
  }
  std::uint32_t read_file(std::uint32_t handle, std::uint32_t destination, std::uint32_t count) {
    if (reads_fail || handle >= open_names.size() || open_names[handle].empty()) return kFailed;
    const std::string& bytes = files[open_names[handle]];
    std::memcpy(raw(destination), bytes.data(), std::min<std::size_t>(count, bytes.size()));
    return count;
  }

  std::map<std::string, Route> routes;
  std::uint32_t next_text_ = kAssertName;
};

}  // namespace plankrun::testing
