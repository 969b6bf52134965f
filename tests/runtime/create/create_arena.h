#pragma once
// The custom-skater kits' natives over a whole guest arena, called by retail
// address. The recording host plays the rest of the game: a bump heap answers
// "alloc", and a list file laid in guest memory answers "file_open" and its
// block size.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kManager = 0x00600000;  // a texture-set manager
inline constexpr std::uint32_t kDatabase = kManager + 26120;
inline constexpr std::uint32_t kRecordCount = kManager + 26116;
inline constexpr std::uint32_t kEntryCount = kDatabase + 1028;
inline constexpr std::uint32_t kListFile = 0x00680000;
inline constexpr std::uint32_t kListName = 0x00690000;
inline constexpr std::uint32_t kHeap = 0x00700000;

inline std::uint32_t record_at(std::int32_t index) { return kManager + 4 + 68 * static_cast<std::uint32_t>(index); }

class CreateArena : public KitsArena {
 protected:
  CreateArena() {
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "alloc") {
        a.host.answers["alloc"] = next_block_;
        next_block_ += (call.args.at(0) + 15) & ~15u;
      }
    };
  }

  // Lays the list file and has "file_open" and the block size answer it.
  void lay_list(const std::vector<std::uint8_t>& bytes) {
    a.memory.write(kListFile, bytes.data(), bytes.size());
    a.host.answers["file_open"] = kListFile;
    a.host.answers[runtime::pcplatform::engine_service_name(0x46F510)] = static_cast<std::uint32_t>(bytes.size());
    a.put_text(kListName, "cretex.lst");
  }

  std::string text_at(std::uint32_t address) const { return a.memory.cstring(address, 256); }
  std::int32_t i32(std::uint32_t address) const { return a.get<std::int32_t>(address); }
  std::uint8_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }

  // The name of the texture entry at that address.
  std::string entry_name(std::uint32_t entry) const { return text_at(entry + 8); }
  // The name of texture slot `slot` of record `index`, "" for none.
  std::string texture_of(std::int32_t index, std::uint32_t slot) const {
    const std::uint32_t entry = u32(record_at(index) + 48 + 4 * slot);
    return entry == 0 ? std::string() : entry_name(entry);
  }

  std::uint32_t next_block_ = kHeap;
};

}  // namespace plankrun::testing
