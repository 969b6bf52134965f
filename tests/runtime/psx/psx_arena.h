#pragma once
// The PSX spool's natives over a whole guest arena, called by retail address
// (or by name, for the routines without one) as the game calls them. The
// recording host stands in for the rest of the game: a bump heap answers
// "alloc" and the object storage, Mem_GetBlockSize answers each block's size,
// FileIO_OpenLoad and the resource file services lay the test's files, and the services "parse_environment"
// and "parts_manifest" reach the kits as the bridge routes them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/psx/psx_layout.h"
#include "tests/support/kits_arena.h"
#include "tests/support/psx_file_builder.h"

namespace plankrun::testing {

inline std::string engine_name(std::uint32_t address) { return runtime::pcplatform::engine_service_name(address); }

class PsxArena : public KitsArena {
 protected:
  static constexpr std::uint32_t kHeap = 0x01000000;

  PsxArena() {
    a.host.during = [this](const SeenCall& seen) {
      const SeenCall call = seen;  // nested calls may move the record
      answer(call);
    };
    kits->psx_spool.init();
    forget_calls();
  }

  // A zeroed block of the bump heap, its size remembered.
  std::uint32_t block(std::uint32_t size) {
    const std::uint32_t at = next_;
    next_ += (size + 15) & ~15u;
    sizes_[at] = size;
    return at;
  }
  // The file's bytes in a block of their own.
  std::uint32_t lay(const std::vector<std::uint8_t>& bytes) {
    const std::uint32_t at = block(static_cast<std::uint32_t>(bytes.size()));
    a.memory.write(at, bytes.data(), bytes.size());
    return at;
  }
  // A region holding the file at `base` under `name`, not yet parsed.
  void put_region(std::uint32_t region, std::uint32_t base, const std::string& name) {
    const std::uint32_t r = runtime::psx::region_record(region);
    a.put_text(r, name);
    put_u32(r + runtime::psx::region_field::kFileBase, base);
  }
  // A file parsed into `region` by the native at its retail address.
  std::uint32_t parse(std::uint32_t region, const PsxFileSpec& spec, const std::string& name = "level") {
    const std::uint32_t base = lay(build_psx_file(spec));
    put_region(region, base, name);
    call(0x4B2450, region);
    return base;
  }

  // The same, with the builder's layout.
  std::uint32_t parse_layout(std::uint32_t region, const PsxFileSpec& spec, PsxFileLayout& layout,
                             const std::string& name = "level") {
    const std::uint32_t base = lay(build_psx_file(spec, &layout));
    put_region(region, base, name);
    call(0x4B2450, region);
    return base;
  }

  // A native without a retail address, by its name.
  template <typename... Words>
  std::uint32_t call_named(const std::string& name, Words... words) {
    for (std::size_t i = 0; i < kitdll::kNameOnlyKitCount; ++i) {
      const kitdll::Native& row = kitdll::kNameOnlyKitNatives[i];
      if (name != row.name) continue;
      EXPECT_EQ(row.stack_words, sizeof...(Words)) << row.name;
      return row.thunk.as<sizeof...(Words)>()(static_cast<std::uint32_t>(words)...);
    }
    ADD_FAILURE() << "no native named " << name;
    return 0;
  }

  std::uint32_t region_word(std::uint32_t region, std::uint32_t field) const {
    return u32(runtime::psx::region_record(region) + field);
  }
  std::uint32_t region_byte(std::uint32_t region, std::uint32_t field) const {
    return a.get<std::uint8_t>(runtime::psx::region_record(region) + field);
  }
  std::string region_name(std::uint32_t region) const {
    return a.memory.cstring(runtime::psx::region_record(region), 16);
  }
  std::int16_t usage(std::uint32_t material) const { return a.i16(material + runtime::psx::material_field::kUsage); }

  // Files that FileIO_OpenLoad finds by name.
  std::map<std::string, std::vector<std::uint8_t>> files;
  // Palette nodes that Palette_FindSourceLookupNode and "palette_find_node" find by key.
  std::map<std::uint32_t, std::uint32_t> palette_nodes;

  // Answers the calls this arena stands in for; false for any other call.
  bool answer(const SeenCall& call) {
    auto& answers = a.host.answers;
    if (call.name == "alloc") {
      answers["alloc"] = block(call.args.at(0));
    } else if (call.name == engine_name(runtime::psx::kAllocObjectStorage)) {
      answers[call.name] = block(call.args.at(0));
    } else if (call.name == engine_name(runtime::psx::kMemGetBlockSize)) {
      const auto found = sizes_.find(call.args.at(0));
      answers[call.name] = found == sizes_.end() ? 0 : found->second;
    } else if (call.name == engine_name(runtime::psx::kFileOpenLoad)) {
      const auto found = files.find(call.text);
      answers[call.name] = found == files.end() ? 0 : lay(found->second);
    } else if (call.name == engine_name(runtime::psx::kPaletteFindNode) || call.name == "palette_find_node") {
      const auto found = palette_nodes.find(call.args.at(0));
      answers[call.name] = found == palette_nodes.end() ? 0 : found->second;
    } else if (call.name == "file_open_resource") {
      const auto found = files.find(call.text);
      opened_ = found == files.end() ? std::vector<std::uint8_t>{} : found->second;
      answers[call.name] = static_cast<std::uint32_t>(opened_.size());
    } else if (call.name == "file_load_resource") {
      a.memory.write(call.args.at(0), opened_.data(), opened_.size());
    } else if (call.name == "parse_environment") {
      kits->psx_env_kit.parse_environment(call.args.at(0));
    } else if (call.name == "parts_manifest") {
      const auto& w = call.args;
      kits->psx_spool.parse_parts_manifest(w.at(0), w.at(1), w.at(2), w.at(3), w.at(4), w.at(5));
    } else {
      return false;
    }
    return true;
  }

 private:

  std::vector<std::uint8_t> opened_;  // the file the file layer opened last
  std::uint32_t next_ = kHeap;
  std::map<std::uint32_t, std::uint32_t> sizes_;
};

}  // namespace plankrun::testing
