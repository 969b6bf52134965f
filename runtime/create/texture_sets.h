#pragma once
// TextureSets: the texture-set table of custom skaters and its lookups. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.
//
// The table lives in the texture-set manager (guest): 384 records of 68 bytes
// and, embedded at +26120, the texture database of up to 256 texture entries
// kept sorted by name (texture_set_layout.h). The manager's list file fills
// the table once (texture_set_list.cpp); the rest only appends and reads.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/create/builtin_texture_sets.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class TextureSets {
 public:
  // A 68-byte texture-set record being built: zeros until set.
  struct Record {
    std::array<std::uint8_t, 68> bytes{};

    void put32(std::uint32_t offset, std::uint32_t value);
    void put8(std::uint32_t offset, std::uint8_t value);
    // The text and one NUL from `offset` on, cut at the record's end.
    void put_string(std::uint32_t offset, const std::string& text);
    std::int32_t id() const;
    std::int8_t texture_count() const { return static_cast<std::int8_t>(bytes[64]); }
  };

  TextureSets(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // --- Natives (the manager, or its texture database, as `this`).
  // 0x41D860 TextureDatabase_Find: the entry of the guest name, added when missing.
  std::uint32_t find_texture(std::uint32_t database, std::uint32_t name);
  // 0x41D9C0 TextureDatabase_Allocate: a new entry from a guest 28-byte
  // template, whose name is lower-cased in place first.
  std::uint32_t allocate_texture(std::uint32_t database, std::uint32_t entry_template);
  // 0x41DC30 TextureSet_FindById: the record's guest address, or 0.
  std::uint32_t find_by_id(std::uint32_t manager, std::int32_t id);
  // 0x41DC60 TextureSet_FindByGroup: the id of the group's first record, or
  // -1; group 2 also takes a group-1 record.
  std::int32_t find_by_group(std::uint32_t manager, std::int32_t group);
  // 0x41DCB0 TextureSet_FindRoot: the index of the nearest record at or before
  // the id's own, in its group, whose root is `root`.
  std::int32_t find_root(std::uint32_t manager, std::int32_t root, std::int32_t id);
  // 0x41DDB0 TextureSet_Step: the index of the next eligible record that is
  // not hidden, `step` records on, wrapping around the table at most once.
  std::int32_t step(std::uint32_t manager, std::int32_t root, std::int32_t id, std::int32_t step);
  // 0x41DEA0 TextureSetManager_LoadCretex: fills the table from the list file
  // named by the guest text, then adds the built-in rows.
  void load_cretex(std::uint32_t manager, std::uint32_t name);
  // 0x41EF50 TextureSet_Commit: appends a guest 68-byte record.
  void commit(std::uint32_t manager, std::uint32_t record);
  // 0x41F060 TextureSet_Dump: a log line, then one per record.
  void dump(std::uint32_t manager);

  // --- Direct operations.
  // The entry of the name (lower-cased first), added when missing; 0 when
  // the database is full or no block is given.
  std::uint32_t find_named(std::uint32_t database, std::string name);
  // Adds an entry from the 28 template bytes at its sorted place; 0 when the
  // database is full (asserted unless `allow_full`) or no block is given.
  std::uint32_t allocate_from(std::uint32_t database, std::span<const std::uint8_t> entry_template, bool allow_full);
  // Appends the record; a full table refuses it after its assertion.
  void commit_record(std::uint32_t manager, const Record& record);
  // A guest block from the retail heap ("alloc" {size, 1, 1, 0}).
  std::uint32_t alloc(std::uint32_t size);
  // 'A'..'Z' made lower case, no other character changed.
  static void lower_case(std::string& text);
  // The byte order of two guest C strings: -1, 0 or 1.
  std::int32_t strcmp_at(std::uint32_t a, std::uint32_t b);

  pcplatform::PcKit bridge;
  std::vector<std::uint32_t> words;  // host-side work buffer, empty when built
  // The three rows the list file is followed by (placeholders until the
  // game's own are known; tests set their own).
  std::array<BuiltinTextureSet, 3> builtin_rows = kBuiltinTextureSets;

 private:
  // Entry slot k's name compared with the key: -1, 0 or 1.
  std::int32_t compare_entry(std::uint32_t database, std::int32_t slot, const std::string& key);
};

}  // namespace plankrun::runtime::create
