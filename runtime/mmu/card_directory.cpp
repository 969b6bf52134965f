// The card manager's directory: the scan that lists the save files of the
// wanted types with their display names, and the queries the memory-card
// screens ask of it.

#include <algorithm>
#include <vector>

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"

namespace plankrun::runtime::mmu {

namespace {

constexpr std::uint32_t kSaveFilePattern = 0x535274;
constexpr std::uint32_t kStringFindNoCase = 0x4B82B0;
constexpr std::uint32_t kParkFileExists = 0x4F60D0;
constexpr std::uint32_t kDescriptions = 0x52E378;

// Retail assertion texts.
constexpr std::uint32_t kScanWhileBusy = 0x53527C;
constexpr std::uint32_t kSizeNotBlocks = 0x535250;
constexpr std::uint32_t kReplayBlocks = 0x535234;
constexpr std::uint32_t kBadIndex = 0x5351B4;
constexpr std::uint32_t kNoName = 0x5351CC;
constexpr std::uint32_t kNoFiles = 0x53519C;
constexpr std::uint32_t kNoText = 0x53521C;
constexpr std::uint32_t kNoBlocks = 0x53520C;
constexpr std::uint32_t kDescribedSize = 0x5351F8;

// Works as a remainder mask only while kBlockBytes is a power of two. The scan and describe_file
// both use it to test that a size is a whole number of blocks.
constexpr std::uint32_t kBlockMask = kBlockBytes - 1;
// Serves three uses: no match, a failed scan, and an `own` index that excludes nothing, because
// loop indexes stay below kMaxFiles.
constexpr std::uint32_t kNoFile = 0xFFFFFFFF;

// A display name is the title after its label, within the title's own field.
constexpr std::uint64_t kDisplayNameLimit = manager::kDisplayNameBytes - 1;

// Does no range check, so callers go through assert_index or a clamped loop first. A record begins
// with its file name, which is why this address is also passed straight to the file calls as a
// name.
std::uint32_t record_of(std::uint32_t manager, std::uint32_t index) {
  return manager + manager::kRecords + manager::kRecordBytes * index;
}

// The name slots run parallel to the records: slot k belongs to record k as it stands after the
// scan has compacted the list.
std::uint32_t display_of(std::uint32_t manager, std::uint32_t index) {
  return manager + manager::kDisplayNames + manager::kDisplayNameBytes * index;
}

}  // namespace

// Compares unsigned bytes, so values of 0x80 and up sort after ASCII, and case matters. A prefix
// sorts first: for "AB" and "ABC" the third step compares 0 with 'C' and gives -1. There is no
// length limit, so the strings must differ somewhere or end in a NUL.
std::int32_t MmuKit::compare_strings(std::uint32_t a, std::uint32_t b) {
  for (std::uint32_t i = 0;; ++i) {
    const std::uint8_t x = views::global_byte(bridge.memory, a + i);
    const std::uint8_t y = views::global_byte(bridge.memory, b + i);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Writes exactly n bytes: with n = 4, "ab" becomes 'a', 'b', 0, 0. A source of n or more
// characters fills the field and leaves no terminator. The source is read in full before the
// write, so the two ranges may overlap.
void MmuKit::strncpy_zero(std::uint32_t destination, std::uint32_t source, std::uint32_t n) {
  std::vector<std::uint8_t> copied(n, 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    copied[i] = views::global_byte(bridge.memory, source + i);
    if (copied[i] == 0) break;
  }
  bridge.memory.write(destination, copied);
}

// Compares as signed numbers, so an index of 0xFFFFFFFF counts as -1 and is reported. With an
// empty list no index passes. The caller supplies the assertion text and gets no result to test.
void MmuKit::assert_index(std::uint32_t manager, std::uint32_t index, std::uint32_t text) {
  const auto count = static_cast<std::int32_t>(views::global_word(bridge.memory, manager + manager::kFileCount));
  const auto signed_index = static_cast<std::int32_t>(index);
  if (signed_index < 0 || signed_index >= count) bridge.services.assert_failed(text);
}

// The search answers with the address of the match, which equals `name` only for a match at the
// very start; a label found at name + 3 does not count. kLabelCopy is scratch space that the next
// call overwrites.
bool MmuKit::name_has_label(std::uint32_t name, std::uint32_t type) {
  type_label(kLabelCopy, type);
  return bridge.engine_value(kStringFindNoCase, {name, kLabelCopy}) == name;
}

// Works in four passes: list the directory into the manager's records, add up the blocks, keep the
// wanted types, then read each kept file's header for its display name. A filter of 0 keeps
// career, replay and park files. Returns 0 on success and kNoFile when a header cannot be read.
std::uint32_t MmuKit::scan_save_files(std::uint32_t manager, std::uint32_t filter) {
  auto& memory = bridge.memory;
  // The constructor leaves the card state at 1, so map_card_result has to store 0 before a scan is
  // accepted.
  if (views::global_word(memory, manager + manager::kCardState) != 0) bridge.services.assert_failed(kScanWhileBusy);
  scan_directory(0, kSaveFilePattern, manager + manager::kRecords, manager + manager::kFileCount, 0, kMaxFiles);

  const auto found = std::min(views::global_word(memory, manager + manager::kFileCount), kMaxFiles);
  // Blocks are summed before the filter runs, because files of unwanted types take up card space
  // too. Three one-block files leave 15 - 3 = 12 free even if just one of them is kept.
  std::int32_t listed = 0;
  for (std::uint32_t j = 0; j < found; ++j) {
    const std::uint32_t size = views::global_word(memory, record_of(manager, j) + record::kSize);
    if ((size & kBlockMask) != 0) bridge.services.assert_failed(kSizeNotBlocks);
    listed += static_cast<std::int32_t>(size) / static_cast<std::int32_t>(kBlockBytes);
  }
  views::set_global_word(memory, manager + manager::kFreeBlocks, static_cast<std::uint32_t>(15 - listed));

  // `kept` never runs ahead of j, so moving a record forward cannot overwrite one still to be
  // examined. With an unwanted file at 0, a career file at 1 and a park file at 2, the last two
  // move to 0 and 1 and the count becomes 2.
  std::uint32_t kept = 0;
  for (std::uint32_t j = 0; j < found; ++j) {
    const std::uint32_t name = record_of(manager, j);
    std::uint32_t type = 0;
    // The candidates are tried in this order and the first label that fits decides the type. Type
    // 0 means that none fitted, and the record is dropped.
    for (const std::uint32_t candidate : {kCareer, kReplay, kPark}) {
      if ((filter == 0 || filter == candidate) && name_has_label(name, candidate)) {
        type = candidate;
        break;
      }
    }
    if (type == 0) continue;
    if (kept != j) memory.copy(record_of(manager, kept), name, manager::kRecordBytes);
    views::set_global_word(memory, manager + manager::kTypes + 4 * kept, type);
    if (type == kReplay) {
      const std::uint32_t blocks = views::global_word(memory, record_of(manager, kept) + record::kSize) / kBlockBytes;
      if (blocks != 3 && blocks != 6) bridge.services.assert_failed(kReplayBlocks);
    }
    ++kept;
  }
  // Lowered before the headers are read, so from here on the index checks accept just the kept
  // records. Dropped entries may still lie in memory past the count.
  views::set_global_word(memory, manager + manager::kFileCount, kept);

  // The headers share one buffer, so each title must be copied out before the next read.
  for (std::uint32_t k = 0; k < kept; ++k) {
    refresh_card_state();
    const std::uint32_t read = read_file(0, record_of(manager, k), kHeaderBuffer, 0, kHeaderBytes);
    // Runs before the result is tested so that a failed read is followed by a refresh as well. On
    // failure the count and types stay as set, while the display names from k on have not been
    // written by this scan.
    refresh_card_state();
    if (read == 0) return kNoFile;
    // The title is read within its 64-byte field, so a header without a NUL
    // there cannot run the name past its slot.
    const auto field = memory.bytes(kHeaderBuffer + header::kTitle, header::kTitleBytes);
    const std::string title(field.begin(), std::find(field.begin(), field.end(), 0));
    type_label(kLabelCopy, views::global_word(memory, manager + manager::kTypes + 4 * k));
    // Removes as many characters as the label has, without comparing them. The minimum keeps
    // substr within the title: a 5-character label on the 3-character title "ABC" skips 3 and
    // gives an empty name, where skipping 5 would throw.
    const std::size_t skipped = std::min(guest_text(kLabelCopy).size(), title.size());
    put_text(display_of(manager, k), title.substr(skipped), kDisplayNameLimit);
  }
  return 0;
}

std::uint32_t MmuKit::file_record(std::uint32_t manager, std::uint32_t index) {
  assert_index(manager, index, kBadIndex);
  return record_of(manager, index);
}

// While a park save is set up, its size word is nonzero and the current park's name is the answer
// for any index, even one outside the list.
std::uint32_t MmuKit::display_name(std::uint32_t manager, std::uint32_t index) {
  if (views::global_word(bridge.memory, kParkSaveSize) != 0) return kCurrentParkName;
  assert_index(manager, index, kBadIndex);
  return display_of(manager, index);
}

// The block count is stored for every type, but the text is copied just for types 1 to 4;
// otherwise text_out keeps its old contents.
void MmuKit::describe_file(std::uint32_t manager, std::uint32_t index, std::uint32_t text_out,
                           std::uint32_t blocks_out) {
  auto& memory = bridge.memory;
  if (text_out == 0) bridge.services.assert_failed(kNoText);
  if (blocks_out == 0) bridge.services.assert_failed(kNoBlocks);
  assert_index(manager, index, kBadIndex);
  const std::uint32_t size = views::global_word(memory, record_of(manager, index) + record::kSize);
  if ((size & kBlockMask) != 0) bridge.services.assert_failed(kDescribedSize);
  views::set_global_word(memory, blocks_out,
                         static_cast<std::uint32_t>(static_cast<std::int32_t>(size) / static_cast<std::int32_t>(kBlockBytes)));
  const std::uint32_t type = file_type(manager, index);
  // The table holds string addresses indexed directly by type, so type 2 reads the word at +8.
  if (type >= 1 && type <= 4) copy_string(views::global_word(memory, kDescriptions + 4 * type), text_out);
}

std::uint32_t MmuKit::file_type(std::uint32_t manager, std::uint32_t index) {
  assert_index(manager, index, kBadIndex);
  return views::global_word(bridge.memory, manager + manager::kTypes + 4 * index);
}

std::uint32_t MmuKit::count_of_type(std::uint32_t manager, std::uint32_t type) {
  const auto count = static_cast<std::int32_t>(views::global_word(bridge.memory, manager + manager::kFileCount));
  std::uint32_t matching = 0;
  // The signed count makes a negative value run no iterations, and the clamp keeps the loop inside
  // the arrays.
  for (std::int32_t i = 0; i < std::min<std::int32_t>(count, kMaxFiles); ++i) {
    if (views::global_word(bridge.memory, manager + manager::kTypes + 4 * static_cast<std::uint32_t>(i)) == type) ++matching;
  }
  return matching;
}

// Matches the file name in the record, exactly and with case, not the display name that
// name_taken_by_other compares.
std::uint32_t MmuKit::find_file(std::uint32_t manager, std::uint32_t name) {
  if (name == 0) bridge.services.assert_failed(kNoName);
  const auto count = static_cast<std::int32_t>(views::global_word(bridge.memory, manager + manager::kFileCount));
  for (std::int32_t i = 0; i < std::min<std::int32_t>(count, kMaxFiles); ++i) {
    if (compare_strings(record_of(manager, static_cast<std::uint32_t>(i)), name) == 0) return static_cast<std::uint32_t>(i);
  }
  return kNoFile;
}

std::uint32_t MmuKit::file_exists(std::uint32_t manager, std::uint32_t name) {
  return find_file(manager, name) != kNoFile ? 1 : 0;
}

std::uint32_t MmuKit::name_taken(std::uint32_t manager, std::uint32_t name) {
  return name_taken_by_other(manager, name, kNoFile);
}

// `own` lets a file keep its present display name without clashing with itself.
std::uint32_t MmuKit::name_taken_by_other(std::uint32_t manager, std::uint32_t name, std::uint32_t own) {
  if (name == 0) bridge.services.assert_failed(kNoName);
  // The engine is asked only while a park save is set up, and just the low byte of its answer
  // counts: 0x100 means no.
  if (views::global_word(bridge.memory, kParkSaveSize) != 0 &&
      (bridge.engine_value(kParkFileExists, {name}) & 0xFF) != 0) {
    return 1;
  }
  const auto count = static_cast<std::int32_t>(views::global_word(bridge.memory, manager + manager::kFileCount));
  for (std::int32_t i = 0; i < std::min<std::int32_t>(count, kMaxFiles); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    if (index != own && compare_strings(display_of(manager, index), name) == 0) return 1;
  }
  return 0;
}

std::uint32_t MmuKit::newest_file(std::uint32_t manager) {
  const auto count = static_cast<std::int32_t>(views::global_word(bridge.memory, manager + manager::kFileCount));
  if (count <= 0) {
    bridge.services.assert_failed(kNoFiles);
    return kNoFile;
  }
  // Index 0 is the answer when no file yields a time above 0. Equal times keep the earlier entry:
  // 50, 70, 70 gives index 1.
  std::uint32_t newest = 0;
  std::int32_t best = 0;
  for (std::int32_t i = 0; i < std::min<std::int32_t>(count, kMaxFiles); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    // kStatRecord is shared by the iterations, so after a failed stat kStatTime could still hold
    // the previous file's time.
    if (crt_stat(record_of(manager, index), kStatRecord) != 0) continue;
    const auto time = static_cast<std::int32_t>(views::global_word(bridge.memory, kStatTime));
    if (time > best) {
      best = time;
      newest = index;
    }
  }
  return newest;
}

// Turns the file layer's 0 for success into 1. The manager's records, count and free blocks are
// not updated here; a new scan does that.
std::uint32_t MmuKit::delete_save_file(std::uint32_t manager, std::uint32_t index) {
  assert_index(manager, index, kBadIndex);
  refresh_card_state();
  return remove_file(0, record_of(manager, index)) == 0 ? 1 : 0;
}

}  // namespace plankrun::runtime::mmu
