// The texture-set list file: six NUL-separated sections of texts and bytes,
// each ended by an empty text, turned into the texture-set table's records
// with their body groups, runs of variants and texture entries; then the
// built-in rows.
//
// The file is game data that a mod can replace, so it is read only inside
// its loaded block: a text without its NUL or a section without its ending
// stops the file's part there (one log line), and the built-in rows are still
// added.

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/texture_set_layout.h"
#include "runtime/create/texture_sets.h"

namespace plankrun::runtime::create {

namespace {

namespace views = core::views;
using namespace texture_set;

constexpr std::uint32_t kNoFile = 0x525B78;
constexpr std::uint32_t kTableFull = 0x525B60;
constexpr std::uint32_t kNoTexture = 0x525B40;
constexpr std::uint32_t kBadVariantName = 0x525B20;
constexpr std::uint32_t kBuiltinProblem = 0x55FE10;  // a long set name; a built-in row without its texture
constexpr std::uint32_t kBuiltinLog = 0x525A78;
constexpr std::uint32_t kBuiltinsDone = 0x525A64;
constexpr std::uint32_t kMemGetBlockSize = 0x46F510;
constexpr const char* kHandTexture = "handopn1.bmp";

enum Group : std::uint8_t { kFaces = 0, kBodies = 1, kHeads = 4, kFifth = 5, kSixth = 6 };

// The list file's part ended before its sections did.
struct ListEnded {
  const char* what;
};

// A cursor over the file's bytes, which never reads past them.
class ListReader {
 public:
  ListReader(std::vector<std::uint8_t> bytes, std::uint32_t base) : bytes_(std::move(bytes)), base_(base) {}

  std::size_t position() const { return at_; }
  std::uint32_t guest_address(std::size_t position) const { return base_ + static_cast<std::uint32_t>(position); }

  std::string text() {
    for (std::size_t i = at_; i < bytes_.size(); ++i) {
      if (bytes_[i] == 0) {
        std::string out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), bytes_.begin() + static_cast<std::ptrdiff_t>(i));
        at_ = i + 1;
        return out;
      }
    }
    throw ListEnded{"a text without its NUL"};
  }
  std::uint8_t byte() {
    if (at_ >= bytes_.size()) throw ListEnded{"an entry cut short"};
    return bytes_[at_++];
  }
  std::uint8_t byte_at(std::size_t position) const {
    if (position >= bytes_.size()) throw ListEnded{"an entry cut short"};
    return bytes_[position];
  }
  // True (and past it) at the section's ending empty text.
  bool section_ends() {
    if (at_ >= bytes_.size()) throw ListEnded{"a section without its ending"};
    if (bytes_[at_] != 0) return false;
    ++at_;
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t base_;
  std::size_t at_ = 0;
};

// The work of one load: the manager, its database and the selector-2 anchor.
class ListLoad {
 public:
  ListLoad(TextureSets& kit, std::uint32_t manager) : kit_(kit), manager_(manager), database_(manager + kDatabase) {}

  void read_file(ListReader& file) {
    faces(file);
    bodies(file);
    const auto flags = flag_list(file);
    heads(file, flags);
    plain(file, kFifth);
    plain(file, kSixth);
  }

  void builtin_rows() {
    for (const BuiltinTextureSet& row : kit_.builtin_rows) {
      TextureSets::Record r = begin(row.set_name, row.label, false);
      r.put32(kTextures, texture(row.first_texture, kBuiltinProblem));
      if (!row.second_texture.empty()) {
        r.put32(kTextures + 4, texture(row.second_texture, kBuiltinProblem));
        r.put8(kTextureCount, 2);
        r.put8(kVariantFlag, 1);
      } else {
        r.put8(kTextureCount, 1);
        r.put8(kVariantFlag, 0);
      }
      r.put32(kRoot, static_cast<std::uint32_t>(anchor_));
      r.put8(kHidden, 1);
      r.put8(kGroup, kFaces);
      kit_.bridge.log_line(kBuiltinLog);
      commit(r);
    }
    kit_.bridge.log_line(kBuiltinsDone);
  }

 private:
  // Commits the record with the texture slots past its count cleared: a set
  // name long enough to run on into them leaves no stray address there.
  void commit(TextureSets::Record& r) {
    for (std::uint32_t slot = static_cast<std::uint8_t>(r.texture_count()); slot < kTextureSlots; ++slot) {
      r.put32(kTextures + 4 * slot, 0);
    }
    kit_.commit_record(manager_, r);
  }

  std::int32_t next_id() const { return views::int_at(kit_.bridge.memory, manager_ + kRecordCount); }

  // A cleared record with its id, set name and label; a section's records
  // first assert a full table.
  TextureSets::Record begin(const std::string& set_name, const std::string& label, bool in_section = true) {
    if (in_section && next_id() > kMaxRecords - 1) kit_.bridge.services.assert_failed(kTableFull);
    if (set_name.size() >= kSetNameBytes) kit_.bridge.services.assert_failed(kBuiltinProblem);
    TextureSets::Record r;
    r.put32(kId, static_cast<std::uint32_t>(next_id()));
    r.put_string(kSetName, set_name);
    r.put_string(kLabel, label);
    return r;
  }

  std::uint32_t texture(const std::string& name, std::uint32_t missing = kNoTexture) {
    const std::uint32_t entry = kit_.find_named(database_, name);
    if (entry == 0) kit_.bridge.services.assert_failed(missing);
    return entry;
  }

  // Section 1: the faces, in runs of one selector character.
  void faces(ListReader& file) {
    bool first = true;
    std::int32_t previous = 0, run_root = -1;
    while (!file.section_ends()) {
      const std::string set_name = file.text();
      const std::size_t first_at = file.position();
      const std::string first_texture = file.text();
      const std::string second_texture = file.text();
      const std::string label = file.text();
      const std::uint8_t hidden = file.byte();
      const std::int32_t selector = static_cast<std::int8_t>(file.byte_at(first_at + 7)) - '0';

      TextureSets::Record r = begin(set_name, label);
      r.put32(kTextures, texture(first_texture));
      if (!second_texture.empty()) {
        if (second_texture.size() < 8 || second_texture[7] != '0') kit_.bridge.services.assert_failed(kBadVariantName);
        r.put32(kTextures + 4, texture(second_texture));
        r.put8(kTextureCount, 2);
        r.put8(kVariantFlag, 1);
      } else {
        r.put8(kTextureCount, 1);
        r.put8(kVariantFlag, 0);
      }
      if (first || selector != previous) {
        r.put32(kRoot, static_cast<std::uint32_t>(-1));
        run_root = r.id();
      } else {
        r.put32(kRoot, static_cast<std::uint32_t>(run_root));
      }
      if (selector == 2) anchor_ = run_root;
      r.put8(kHidden, hidden);
      r.put8(kGroup, kFaces);
      commit(r);
      first = false;
      previous = selector;
    }
  }

  // Section 2: the bodies, a flag byte continuing a run.
  void bodies(ListReader& file) {
    std::int32_t run_root = next_id();
    while (!file.section_ends()) {
      const std::string set_name = file.text();
      const std::uint8_t continues = file.byte();
      const std::string first_texture = file.text();
      const std::string second_texture = file.text();
      const std::string third_texture = file.text();
      file.text();  // not used
      const std::string label = file.text();

      TextureSets::Record r = begin(set_name, label);
      if (continues == 0) {
        r.put32(kRoot, static_cast<std::uint32_t>(-1));
        run_root = r.id();
      } else {
        r.put32(kRoot, static_cast<std::uint32_t>(run_root));
      }
      const std::uint32_t first = texture(first_texture);
      if (continues != 0 && first != 0) views::set_byte_at(kit_.bridge.memory, first + kSharedFlag, 1);
      r.put32(kTextures, first);
      r.put32(kTextures + 4, texture(second_texture));
      std::uint32_t slot = 2;
      if (!third_texture.empty()) {
        r.put32(kTextures + 4 * slot++, texture(third_texture));
        r.put8(kVariantFlag, 1);
      } else {
        r.put8(kVariantFlag, 0);
      }
      r.put32(kTextures + 4 * slot, texture(kHandTexture));
      r.put8(kTextureCount, static_cast<std::uint8_t>(slot + 1));
      r.put8(kHidden, 0);
      r.put8(kGroup, kBodies);
      commit(r);
    }
  }

  // Section 3: set names (lower-cased in the file) with their flag bytes.
  std::vector<std::pair<std::string, std::uint8_t>> flag_list(ListReader& file) {
    std::vector<std::pair<std::string, std::uint8_t>> flags;
    while (!file.section_ends()) {
      const std::size_t at = file.position();
      std::string name = file.text();
      TextureSets::lower_case(name);
      kit_.bridge.memory.write(file.guest_address(at), name.data(), name.size());
      flags.emplace_back(std::move(name), file.byte());
    }
    return flags;
  }

  // Section 4: one texture each, flagged by the flag list (exact names only).
  void heads(ListReader& file, const std::vector<std::pair<std::string, std::uint8_t>>& flags) {
    while (!file.section_ends()) {
      const std::string set_name = file.text();
      const std::string only_texture = file.text();
      const std::string label = file.text();
      std::uint8_t flag = 0;
      for (const auto& [name, value] : flags) {
        if (name == set_name) flag = value;
      }
      TextureSets::Record r = begin(set_name, label);
      single(r, texture(only_texture), flag, kHeads);
    }
  }

  // Sections 5 and 6: a texture and a label each.
  void plain(ListReader& file, Group group) {
    while (!file.section_ends()) {
      const std::string only_texture = file.text();
      const std::string label = file.text();
      TextureSets::Record r = begin("DUMMY", label);
      single(r, texture(only_texture), 0, group);
    }
  }

  void single(TextureSets::Record& r, std::uint32_t entry, std::uint8_t flag, Group group) {
    r.put32(kRoot, static_cast<std::uint32_t>(-1));
    r.put32(kTextures, entry);
    r.put8(kTextureCount, 1);
    r.put8(kVariantFlag, flag);
    r.put8(kHidden, 0);
    r.put8(kGroup, group);
    commit(r);
  }

  TextureSets& kit_;
  std::uint32_t manager_;
  std::uint32_t database_;
  std::int32_t anchor_ = -1;  // the root of the last run of selector 2
};

}  // namespace

// 0x41DEA0 TextureSetManager_LoadCretex
void TextureSets::load_cretex(std::uint32_t manager, std::uint32_t name) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, manager + kRecordCount, 0);
  const std::string file_name = memory.cstring(name, 256);
  bridge.services.note("file_open", {name, 1}, file_name);
  const std::uint32_t file = bridge.services.value("file_open", 0);
  if (file == 0) bridge.services.assert_failed(kNoFile);

  ListLoad load(*this, manager);
  if (file != 0) {
    const std::uint32_t size = bridge.engine_value(kMemGetBlockSize, {file});
    ListReader reader(memory.bytes(file, size), file);
    try {
      load.read_file(reader);
    } catch (const ListEnded& ended) {
      std::fprintf(stderr, "kits: the texture-set list \"%s\" ends early (%s after %zu of its %u bytes); its later sets are not added\n",
                   file_name.c_str(), ended.what, reader.position(), size);
    }
    bridge.services.note("mem_delete", {file}, {});
  }
  load.builtin_rows();
}

}  // namespace plankrun::runtime::create
