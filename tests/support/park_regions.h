#pragma once
// ParkRecord with loaded PSX regions laid in the arena, as the spooler leaves
// them: the region record, its object records and its image (object
// definitions, model table, model data, a chunk list, model keys and the
// scene material list). Calls of PSX_FindTrailingTables by retail address
// are answered with the laid image's trailing tables; calls by address (and
// virtual calls) of the routines in `run_natives` are run by their natives.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kitdll/host/service_names.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/call_n.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/park_record.h"

namespace plankrun::testing {

// One model of a loaded region: its data length and face count (u16 +6).
struct LoadedModel {
  std::uint32_t bytes;
  std::uint16_t faces;
};

struct LoadedRegion {
  std::vector<LoadedModel> models;      // one per object
  std::uint32_t records = 0;            // object records; at least one per model
  std::uint32_t keys = 0;               // model keys before the material count
  std::vector<std::uint16_t> materials; // a new scene material per entry, with that use count
};

// Where a laid region's parts are.
struct LaidRegion {
  std::uint32_t record = 0, image = 0, records = 0, table = 0, first_chunk = 0, trailing = 0;
  std::vector<std::uint32_t> models, materials;
};

class ParkRegions : public ParkRecord {
 protected:
  static constexpr std::uint32_t kRegions = 0x56D428, kRegionBytes = 68;
  static constexpr std::uint32_t kFindTrailingTables = 0x4B20F0;
  static constexpr std::uint32_t kChunkBytes = 8;

  ParkRegions() {
    also = [this](const SeenCall& seen) {
      if (seen.name == runtime::pcplatform::engine_service_name(kFindTrailingTables)) {
        const auto found = trailing_of.find(seen.args.at(0));
        if (found == trailing_of.end()) ADD_FAILURE() << "no laid image at 0x" << std::hex << seen.args.at(0);
        a.host.answers[seen.name] = found == trailing_of.end() ? 0 : found->second;
      }
      if (script) script(seen);
      if (const std::optional<std::uint32_t> address = engine_address(seen.name);
          address && run_natives.count(*address) != 0) {
        a.host.answers[seen.name] = run_native(*address, seen.args);
      }
    };
  }

  // The retail address of a call by address or of a virtual call, from its service name.
  static std::optional<std::uint32_t> engine_address(const std::string& name) {
    if (const auto address = kitdll::address_after(name, kitdll::kEnginePrefix)) return address;
    return kitdll::address_after(name, kitdll::kVcallPrefix);
  }
  // The native at the address run with the words of a call by address; for
  // a method the first word is the object.
  std::uint32_t run_native(std::uint32_t address, const std::vector<std::uint32_t>& words) {
    const kitdll::Native* row = kitdll::find_native(address);
    const std::size_t object_words = row != nullptr && row->convention == 2 ? 1 : 0;
    if (row == nullptr || words.size() != row->stack_words + object_words) {
      ADD_FAILURE() << "no native at 0x" << std::hex << address << " for " << std::dec << words.size() << " words";
      return 0;
    }
    const kitdll::CallTarget target{row->thunk.address(), row->convention, row->stack_words};
    return kitdll::call_target(target, object_words != 0 ? words[0] : 0, words.data() + object_words);
  }

  static std::uint32_t region_record(std::uint32_t index) { return kRegions + kRegionBytes * index; }

  // Region `index` named `name`, loaded with the image of `spec`. Object
  // record k holds byte (k + seed) at each offset from 4 on; model j's data
  // is filled with byte (j + seed) and carries its face count.
  LaidRegion lay_region(std::uint32_t index, const std::string& name, const LoadedRegion& spec, std::uint8_t seed) {
    LaidRegion r;
    const auto n = static_cast<std::uint32_t>(spec.models.size());
    std::uint32_t model_bytes = 0;
    for (const LoadedModel& m : spec.models) model_bytes += m.bytes;
    const std::uint32_t keys = spec.keys != 0 ? spec.keys : n;
    const std::uint32_t size = 16 + 40 * n + model_bytes + 8 + kChunkBytes + 4 + 4 * keys + 4 +
                               4 * static_cast<std::uint32_t>(spec.materials.size());
    r.record = region_record(index);
    r.image = block(size, 0x11);
    put_u32(r.image, 0);
    put_u32(r.image + 8, n);
    put_u32(r.image + 12 + 36 * n, n);
    r.table = r.image + 16 + 36 * n;
    std::uint32_t at = r.table + 4 * n;
    for (std::uint32_t j = 0; j < n; ++j) {
      put_u32(r.table + 4 * j, at);
      r.models.push_back(at);
      for (std::uint32_t i = 0; i < spec.models[j].bytes; ++i) a.put<std::uint8_t>(at + i, static_cast<std::uint8_t>(j + seed));
      a.put<std::uint16_t>(at + 6, spec.models[j].faces);
      at += spec.models[j].bytes;
    }
    r.first_chunk = at;
    put_u32(r.image + 4, at - r.image);
    put_u32(at, 3);
    put_u32(at + 4, kChunkBytes);
    put_u32(at + 8 + kChunkBytes, 0xFFFFFFFFu);
    r.trailing = at + 12 + kChunkBytes;
    for (std::uint32_t k = 0; k < keys; ++k) put_u32(r.trailing + 4 * k, 0x1000 + k);
    put_u32(r.trailing + 4 * keys, static_cast<std::uint32_t>(spec.materials.size()));
    for (std::size_t k = 0; k < spec.materials.size(); ++k) {
      const std::uint32_t material = block(44, 0);
      a.put<std::uint16_t>(material + 16, spec.materials[k]);
      put_u32(r.trailing + 4 * keys + 4 + 4 * static_cast<std::uint32_t>(k), material);
      r.materials.push_back(material);
    }
    const std::uint32_t records = std::max(spec.records, n);
    r.records = block(76 * records + 4, 0);
    put_u32(r.records, records);
    r.records += 4;
    for (std::uint32_t k = 0; k < records; ++k) {
      for (std::uint32_t i = 4; i < 76; ++i) a.put<std::uint8_t>(r.records + 76 * k + i, static_cast<std::uint8_t>(k + seed));
    }
    a.put_text(r.record, name);
    a.put<std::uint8_t>(r.record + 10, 1);
    put_u32(r.record + 12, r.trailing);
    put_u32(r.record + 16, r.records);
    put_u32(r.record + 20, r.table);
    put_u32(r.record + 24, r.image);
    trailing_of[r.image] = r.trailing;
    return r;
  }

  std::map<std::uint32_t, std::uint32_t> trailing_of;  // image -> its trailing tables
  std::function<void(const SeenCall&)> script;
  std::set<std::uint32_t> run_natives;  // routines called by address that their natives answer  // sees every call after the trailing tables
};

}  // namespace plankrun::testing
