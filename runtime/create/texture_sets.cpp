// The texture-set table and its texture database: finding and adding
// texture entries by name, committing records, and the lookups and the step
// through a body group's sets.

#include "runtime/create/texture_sets.h"

#include <algorithm>
#include <cstring>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/create/texture_set_layout.h"

namespace plankrun::runtime::create {

namespace {

namespace views = core::views;
using namespace texture_set;

// One assertion text serves both tables here: the database's 256 entries and the manager's 384
// records.
constexpr std::uint32_t kTableFull = 0x5259AC;
constexpr std::uint32_t kDuplicateId = 0x525BA0;
constexpr std::uint32_t kTooManyTextures = 0x525B80;
constexpr std::uint32_t kIdNotFound = 0x525A2C;
constexpr std::uint32_t kRootNotFound = 0x525A18;
constexpr std::uint32_t kDumpHeader = 0x525BD4;
constexpr std::uint32_t kDumpRecord = 0x525BC0;

constexpr std::uint64_t kNameLimit = 256;

// The sort order of the database. The early stop in find_named and the insertion point in
// allocate_from both rest on it, so changing it would make entries already stored unfindable.
std::int32_t order(const std::string& a, const std::string& b) {
  // Unsigned bytes, the shorter first when it is a prefix of the longer.
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c < 0 ? -1 : 1;
  // Reached when the shared length matches: "ab" against "abc" agrees on two bytes, so the lengths
  // decide and the result is -1.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Clamped so that a walk stays inside the 256 slots whatever the count word holds. Code that adds
// an entry reads the raw word instead, to tell a full database.
std::int32_t entry_count(const flat_memory::RetailMemory& memory, std::uint32_t database) {
  return std::clamp(views::int_at(memory, database + kEntryCount), 0, kMaxEntries);
}

// The slot must be below 256: slot 256 would land on +1028, the count word itself.
std::uint32_t entry_slot(std::uint32_t database, std::int32_t slot) {
  return database + kEntries + 4 * static_cast<std::uint32_t>(slot);
}

}  // namespace

namespace texture_set {

std::int32_t record_count(const flat_memory::RetailMemory& memory, std::uint32_t manager) {
  return std::clamp(views::int_at(memory, manager + kRecordCount), 0, kMaxRecords);
}

std::int32_t index_of_id(const flat_memory::RetailMemory& memory, std::uint32_t manager, std::int32_t id) {
  const std::int32_t count = record_count(memory, manager);
  // A search rather than direct indexing: the list load gives each record its own index as id, but
  // a record committed from guest memory brings whatever id it holds. With duplicates the lowest
  // index wins.
  for (std::int32_t i = 0; i < count; ++i) {
    if (views::int_at(memory, record_address(manager, i) + kId) == id) return i;
  }
  return -1;
}

}  // namespace texture_set

// --- The record builder.

void TextureSets::Record::put32(std::uint32_t offset, std::uint32_t value) {
  // Lowest byte first, the guest's order: 0x12345678 is stored as 78 56 34 12. Bytes that would
  // fall past the record's end are dropped.
  for (std::uint32_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

void TextureSets::Record::put8(std::uint32_t offset, std::uint8_t value) {
  if (offset < bytes.size()) bytes[offset] = value;
}

void TextureSets::Record::put_string(std::uint32_t offset, const std::string& text) {
  if (offset >= bytes.size()) return;
  // The room runs to the end of the record, not of the field, so a long text spills into the
  // fields after it. Callers therefore write fields in ascending order and let later ones
  // overwrite the spill.
  const std::size_t room = bytes.size() - offset;
  const std::size_t n = std::min(text.size(), room);
  std::copy_n(text.begin(), n, bytes.begin() + offset);
  // A text that fills the room exactly gets no NUL: at offset 24 the room is 44 bytes, so 44
  // characters leave none.
  if (n < room) bytes[offset + n] = 0;
}

std::int32_t TextureSets::Record::id() const {
  std::int32_t value;
  std::memcpy(&value, bytes.data() + kId, 4);
  return value;
}

// --- The texture database.

void TextureSets::lower_case(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
}

std::uint32_t TextureSets::alloc(std::uint32_t size) {
  bridge.services.note("alloc", {size, 1, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}

std::int32_t TextureSets::strcmp_at(std::uint32_t a, std::uint32_t b) {
  return order(bridge.memory.cstring(a, kNameLimit), bridge.memory.cstring(b, kNameLimit));
}

// The slot must be below the entry count, since the address it holds is followed unchecked.
std::int32_t TextureSets::compare_entry(std::uint32_t database, std::int32_t slot, const std::string& key) {
  const std::uint32_t entry = views::word_at(bridge.memory, entry_slot(database, slot));
  return order(bridge.memory.cstring(entry + kEntryName, kNameLimit), key);
}

// 0x41D860 TextureDatabase_Find
std::uint32_t TextureSets::find_texture(std::uint32_t database, std::uint32_t name) {
  return find_named(database, bridge.memory.cstring(name, kNameLimit));
}

std::uint32_t TextureSets::find_named(std::uint32_t database, std::string name) {
  auto& memory = bridge.memory;
  lower_case(name);
  const std::int32_t count = entry_count(memory, database);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t c = compare_entry(database, k, name);
    if (c == 0) return views::word_at(memory, entry_slot(database, k));
    // Names ascend, so the first one greater than the key proves the key absent.
    if (c > 0) break;
  }
  if (views::int_at(memory, database + kEntryCount) >= kMaxEntries) bridge.services.assert_failed(kTableFull);
  std::array<std::uint8_t, kEntrySize> entry{};
  // The count before insertion, so the index gives the order of adding, not the slot: later
  // insertions shift slots but leave this number alone.
  const auto index = static_cast<std::uint32_t>(views::int_at(memory, database + kEntryCount));
  std::memcpy(entry.data() + kEntryIndex, &index, 4);
  // The name and its NUL, at most 20 bytes; byte +24 then ends it at 16 characters.
  const std::size_t n = std::min<std::size_t>(name.size() + 1, kEntryNameBytes);
  std::copy_n(name.c_str(), n, entry.begin() + kEntryName);
  // Must follow the copy, which can reach this byte: an 18-character name writes its 17th
  // character here, and the zero cuts it to 16.
  entry[kSharedFlag] = 0;
  return allocate_from(database, entry, false);
}

std::uint32_t TextureSets::allocate_from(std::uint32_t database, std::span<const std::uint8_t> entry_template,
                                         bool allow_full) {
  auto& memory = bridge.memory;
  // The raw count, not the clamped one, so that a negative or oversized word is refused below
  // instead of being written over.
  const std::int32_t n = views::int_at(memory, database + kEntryCount);
  if (!allow_full && n > kMaxEntries - 1) bridge.services.assert_failed(kTableFull);
  // A full database takes no more: its slots end where the count word begins.
  if (n < 0 || n >= kMaxEntries) return 0;

  std::array<std::uint8_t, kEntrySize> bytes{};
  std::copy_n(entry_template.begin(), std::min(entry_template.size(), bytes.size()), bytes.begin());
  const auto name_begin = bytes.begin() + kEntryName;
  // Without a NUL the key takes all 20 bytes, +8 to +27.
  const auto name_end = std::find(name_begin, name_begin + kEntryNameBytes, 0);
  const std::string key(name_begin, name_end);

  // Stops at the first name not less than the key, so an entry with an equal name goes in ahead of
  // the older one and is the one find_named then returns.
  std::int32_t k = 0;
  while (k < n && compare_entry(database, k, key) < 0) ++k;
  const std::uint32_t block = alloc(kEntrySize);
  // Without a block nothing is added (the lookup answers 0).
  if (block == 0) return 0;
  // From the top down, so no address is overwritten before it has moved. With n = 3 and k = 1,
  // slot 3 takes slot 2, then slot 2 takes slot 1. The block was obtained first, so a failed
  // allocation leaves the slots untouched.
  for (std::int32_t i = n; i > k; --i) {
    views::set_word_at(memory, entry_slot(database, i), views::word_at(memory, entry_slot(database, i - 1)));
  }
  views::set_word_at(memory, entry_slot(database, k), block);
  memory.write(block, bytes);
  views::set_word_at(memory, database + kEntryCount, static_cast<std::uint32_t>(n + 1));
  return block;
}

// 0x41D9C0 TextureDatabase_Allocate
std::uint32_t TextureSets::allocate_texture(std::uint32_t database, std::uint32_t entry_template) {
  auto& memory = bridge.memory;
  std::vector<std::uint8_t> bytes = memory.bytes(entry_template, kEntrySize);
  // Asserted here, before the template is changed; allocate_from is then called with allow_full
  // set so that it doesn't assert a second time.
  if (views::int_at(memory, database + kEntryCount) > kMaxEntries - 1) bridge.services.assert_failed(kTableFull);
  for (std::uint32_t i = kEntryName; i < kEntrySize && bytes[i] != 0; ++i) {
    if (bytes[i] >= 'A' && bytes[i] <= 'Z') {
      bytes[i] = static_cast<std::uint8_t>(bytes[i] + 32);
      // The caller's template in guest memory changes along with the host copy.
      views::set_byte_at(memory, entry_template + i, bytes[i]);
    }
  }
  return allocate_from(database, bytes, true);
}

// --- The table.

// 0x41EF50 TextureSet_Commit
void TextureSets::commit(std::uint32_t manager, std::uint32_t record) {
  Record built;
  const std::vector<std::uint8_t> bytes = bridge.memory.bytes(record, kRecordSize);
  std::copy(bytes.begin(), bytes.end(), built.bytes.begin());
  commit_record(manager, built);
}

void TextureSets::commit_record(std::uint32_t manager, const Record& record) {
  auto& memory = bridge.memory;
  const std::int32_t c = views::int_at(memory, manager + kRecordCount);
  if (c > kMaxRecords - 1) bridge.services.assert_failed(kTableFull);
  // This check and the next only assert; if the assertion returns, the record is still appended.
  // Only the count check further down refuses one.
  if (find_by_id(manager, record.id()) != 0) bridge.services.assert_failed(kDuplicateId);
  if (record.texture_count() >= 5) bridge.services.assert_failed(kTooManyTextures);
  // A full table takes no more: its records end where the count word begins.
  if (c < 0 || c >= kMaxRecords) return;
  memory.write(record_address(manager, c), record.bytes);
  views::set_word_at(memory, manager + kRecordCount, static_cast<std::uint32_t>(c + 1));
}

// 0x41DC30 TextureSet_FindById
std::uint32_t TextureSets::find_by_id(std::uint32_t manager, std::int32_t id) {
  const std::int32_t index = index_of_id(bridge.memory, manager, id);
  return index < 0 ? 0 : record_address(manager, index);
}

// 0x41DC60 TextureSet_FindByGroup
std::int32_t TextureSets::find_by_group(std::uint32_t manager, std::int32_t group) {
  auto& memory = bridge.memory;
  const std::int32_t count = record_count(memory, manager);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t record = record_address(manager, i);
    const auto g = static_cast<std::int8_t>(views::byte_at(memory, record + kGroup));
    // Table order decides for group 2: a group-1 record that comes before the first group-2 record
    // is the one returned. The result is the record's id, not its index.
    if (g == group || (group == 2 && g == 1)) return views::int_at(memory, record + kId);
  }
  return -1;
}

// 0x41DCB0 TextureSet_FindRoot
std::int32_t TextureSets::find_root(std::uint32_t manager, std::int32_t root, std::int32_t id) {
  auto& memory = bridge.memory;
  const std::int32_t n = index_of_id(memory, manager, id);
  if (n < 0) {
    bridge.services.assert_failed(kIdNotFound);
    bridge.services.assert_failed(kRootNotFound);
    return -1;
  }
  const std::uint32_t group = views::byte_at(memory, record_address(manager, n) + kGroup);
  // Starts at the id's own record, which may itself match. If records 10, 11 and 12 share a group
  // and have roots -1, 10 and 10, asking for root -1 from id 12 passes 12 and 11 and returns 10.
  for (std::int32_t k = n; k >= 0; --k) {
    const std::uint32_t record = record_address(manager, k);
    if (views::byte_at(memory, record + kGroup) == group && views::int_at(memory, record + kRoot) == root) return k;
  }
  bridge.services.assert_failed(kRootNotFound);
  // With no match the answer falls back to the id's own index, still a usable record.
  return n;
}

// 0x41DDB0 TextureSet_Step
std::int32_t TextureSets::step(std::uint32_t manager, std::int32_t root, std::int32_t id, std::int32_t step) {
  auto& memory = bridge.memory;
  const std::int32_t s = index_of_id(memory, manager, id);
  if (s < 0) {
    bridge.services.assert_failed(kIdNotFound);
    return -1;  // no current record to step from
  }
  const std::int32_t count = record_count(memory, manager);
  const std::uint32_t current = record_address(manager, s);
  const std::uint32_t group = views::byte_at(memory, current + kGroup);
  const std::int32_t current_root = views::int_at(memory, current + kRoot);
  // The id test lets the step land on the root of the current record's run, whose own root field
  // is -1 and so need not equal the root asked for.
  const auto eligible = [&](std::int32_t e) {
    const std::uint32_t record = record_address(manager, e);
    return views::byte_at(memory, record + kGroup) == group &&
           (views::int_at(memory, record + kRoot) == root || views::int_at(memory, record + kId) == current_root) &&
           views::byte_at(memory, record + kHidden) == 0;
  };
  // Each round moves on or wraps, so a step of 0 is the one way to loop for ever.
  BoundedLoop rounds("TextureSet_Step", "the step through the texture sets", 2 * static_cast<std::uint64_t>(count) + 2);
  // 64 bits wide, so adding any 32-bit step can't overflow before the range checks.
  std::int64_t e = s;
  int wraps = 0;
  for (;;) {
    rounds.step();
    e += step;
    // A wrap lands on the far end and drops the remainder: with 10 records, a step of 5 from index
    // 8 gives 13 and goes to 0, not 3.
    if (e < 0) {
      e = count - 1;
      ++wraps;
    }
    if (e >= count) {
      e = 0;
      ++wraps;
    }
    // Tested before eligibility, so the second wrap ends the search with the starting index even
    // if the record landed on would qualify.
    if (wraps > 1) return s;
    if (eligible(static_cast<std::int32_t>(e))) return static_cast<std::int32_t>(e);
  }
}

// 0x41F060 TextureSet_Dump
void TextureSets::dump(std::uint32_t manager) {
  bridge.log_line(kDumpHeader);
  const std::int32_t count = record_count(bridge.memory, manager);
  for (std::int32_t i = 0; i < count; ++i) bridge.log_line(kDumpRecord);
}

}  // namespace plankrun::runtime::create
