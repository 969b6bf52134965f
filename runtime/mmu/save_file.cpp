// A card save: the 512-byte card header, then the save buffers registered
// with the card manager, one after the other. A career or replay save is
// written under a temporary name beside the save and moved over it only once
// every part is written, so a failed or interrupted save never costs the
// save already there. Parks go to the custom-park writer instead.

#include <algorithm>
#include <vector>

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"

namespace plankrun::runtime::mmu {

namespace {

constexpr std::uint32_t kQuitComboReset = 0x452DC0;
constexpr std::uint32_t kSaveCustomLevel = 0x4F62C0;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kReplayGameMode = 7;
constexpr std::uint32_t kTitleFormat = 0x5351E8;
constexpr std::uint32_t kSaveSuffix = 0x5351E0;

// Retail assertion texts.
constexpr std::uint32_t kTooManyBuffers = 0x5352C0;
constexpr std::uint32_t kReplayInReplayMode = 0x535120;
constexpr std::uint32_t kBadSaveType = 0x535108;
// Going over one card block is only reported here; the block count written into the header is
// fixed at 1.
constexpr std::uint32_t kMoreThanABlock = 0x5353C4;
constexpr std::uint32_t kBadIndex = 0x5351B4;
constexpr std::uint32_t kNoName = 0x5353B0;
constexpr std::uint32_t kTitleTooLong = 0x535398;
constexpr std::uint32_t kNoBuffers = 0x535330;
constexpr std::uint32_t kSaveNoAddress = 0x535320;
constexpr std::uint32_t kSaveSizeNotSectors = 0x5352FC;
constexpr std::uint32_t kSaveOffsetNotSectors = 0x5352D8;
constexpr std::uint32_t kLoadNoAddress = 0x535448;
constexpr std::uint32_t kLoadSizeNotSectors = 0x53541C;
constexpr std::uint32_t kLoadOffsetNotSectors = 0x5353F0;
constexpr std::uint32_t kLoadNotDone = 0x5353E0;

// Buffer sizes and file offsets are checked against this unit. The 512-byte header is four of
// them, so the offsets stay whole as long as each size is.
constexpr std::uint32_t kSectorBytes = 128;
constexpr std::uint32_t kStateRead = 3;
constexpr std::uint32_t kIconFrames = 2;

// The longest texts the name and title fields hold, NUL not included.
constexpr std::size_t kTitleLimit = header::kTitleBytes - 1;
constexpr std::size_t kParkDisplayLimit = 63;
constexpr std::size_t kLastLoadedLimit = 127;
constexpr std::size_t kLastParkLimit = 31;
constexpr std::size_t kCareerFileLimit = 255;

struct Icons {
  std::uint32_t frame1, frame2, palette;
};
constexpr Icons kCareerIcons{0x5191C4, 0x519264, 0x519244};
constexpr Icons kReplayIcons{0x5190A4, 0x519144, 0x519124};

// A typed name as a file name: no folder or drive separators.
std::string file_safe(std::string name) {
  // A name such as a/b:c becomes a_b_c. A separator left in would point the save at another
  // folder, and temporary_of would put its mark after it.
  std::replace_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
  return name;
}

}  // namespace

// The mark goes before the last path part, so dir/Bob gives dir/~Bob and the later rename stays
// within one folder. A name with no separator gets the mark at its front.
std::string MmuKit::temporary_of(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  return name.substr(0, at) + "~" + name.substr(at);
}

// Fills in everything but the title: the part before the icon frames is built in host memory with
// unset bytes 0 and written in one go, then three frame slots follow it. All three slots are
// written whatever the frame count, so the area at the address must have room for three.
void MmuKit::build_save_header(std::uint32_t at, std::uint32_t blocks, std::uint32_t frames, std::uint32_t frame1,
                               std::uint32_t frame2, std::uint32_t frame3, std::uint32_t palette) {
  auto& memory = bridge.memory;
  std::vector<std::uint8_t> head(header::kFrames, 0);
  head[0] = 'S';
  head[1] = 'C';
  head[2] = static_cast<std::uint8_t>(0x10 + frames);
  head[3] = static_cast<std::uint8_t>(blocks);
  const auto colours = memory.bytes(palette, 32);
  std::copy(colours.begin(), colours.end(), head.begin() + header::kPalette);
  memory.write(at, head);
  // An unused frame repeats the first and is never read.
  const auto first = memory.bytes(frame1, header::kFrameBytes);
  const auto second = frames < 2 ? first : memory.bytes(frame2, header::kFrameBytes);
  const auto third = frames < 3 ? first : memory.bytes(frame3, header::kFrameBytes);
  memory.write(at + header::kFrames, first);
  memory.write(at + header::kFrames + header::kFrameBytes, second);
  memory.write(at + header::kFrames + 2 * header::kFrameBytes, third);
}

// Appends to two parallel tables, address and size, under the same slot. The order of the calls is
// the order of the data in the file, and load_file fills the buffers by the same tables, so a load
// must register the same sizes in the same order as the save did.
void MmuKit::add_save_buffer(std::uint32_t manager, std::uint32_t address, std::uint32_t size) {
  auto& memory = bridge.memory;
  const std::uint32_t count = views::global_word(memory, manager + manager::kBufferCount);
  if (count > 3) {
    // The tables have four slots: a fifth buffer is reported and not kept.
    bridge.services.assert_failed(kTooManyBuffers);
    return;
  }
  views::set_global_word(memory, manager + manager::kBufferAddresses + 4 * count, address);
  views::set_global_word(memory, manager + manager::kBufferSizes + 4 * count, size);
  views::set_global_word(memory, manager + manager::kBufferCount, count + 1);
}

void MmuKit::register_save_buffer(std::uint32_t screen, std::uint32_t address, std::uint32_t size) {
  add_save_buffer(screen + kScreenManager, address, size);
}

void MmuKit::clear_loaded_flag() { views::set_global_byte(bridge.memory, kCareerLoaded, 0); }

// Writes the whole card file under the name given in file and reports true only if the header and
// each buffer were written and the card was not busy after the last one. On failure a partly
// written file can stay behind for save_file to remove. The typed name goes only into the title.
bool MmuKit::write_save(std::uint32_t manager, std::uint32_t file, std::uint32_t type, std::uint32_t name) {
  auto& memory = bridge.memory;
  refresh_card_state();
  create_file(0, file);
  refresh_card_state();
  if (name == 0) bridge.services.assert_failed(kNoName);

  type_label(kLabelCopy, type);
  std::string title = pcplatform::crt::format(guest_text(kTitleFormat), {guest_text(kLabelCopy), guest_text(name)}, {});
  if (title.size() > kTitleLimit) {
    bridge.services.assert_failed(kTitleTooLong);  // the title is cut to its field
    title.resize(kTitleLimit);
  }
  bridge.set_string(kTitleText, title);

  // The buffer is reused from save to save; clearing it keeps the tail of an earlier title out of
  // this one.
  memory.write(kHeaderBuffer, std::vector<std::uint8_t>(kHeaderBytes, 0));
  if (type == kCareer || type == kReplay) {
    const Icons& icons = type == kCareer ? kCareerIcons : kReplayIcons;
    build_save_header(kHeaderBuffer, 1, kIconFrames, icons.frame1, icons.frame2, 0, icons.palette);
  } else {
    bridge.services.assert_failed(kBadSaveType);
  }
  // Has to follow build_save_header, which writes zeros over the fields it does not set.
  copy_string(kTitleText, kHeaderBuffer + header::kTitle);
  if (write_file(0, file, kHeaderBuffer, 0, kHeaderBytes) == 0) return false;

  refresh_card_state();
  const std::uint32_t count = std::min(views::global_word(memory, manager + manager::kBufferCount), manager::kMaxBuffers);
  if (count == 0) bridge.services.assert_failed(kNoBuffers);
  // Buffers lie end to end after the header: sizes of 1024 and 256 go to offsets 512 and 1536.
  std::uint32_t offset = kHeaderBytes;
  std::uint32_t busy = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t address = views::global_word(memory, manager + manager::kBufferAddresses + 4 * i);
    const std::uint32_t size = views::global_word(memory, manager + manager::kBufferSizes + 4 * i);
    if (address == 0) bridge.services.assert_failed(kSaveNoAddress);
    if (size % kSectorBytes != 0) bridge.services.assert_failed(kSaveSizeNotSectors);
    if (offset % kSectorBytes != 0) bridge.services.assert_failed(kSaveOffsetNotSectors);
    if (write_file(0, file, address, offset, size) == 0) {
      // Empties the table, so the buffers must be registered again before another save is tried.
      views::set_global_word(memory, manager + manager::kBufferCount, 0);
      return false;
    }
    card_get_state(0, kStateReply, kBusyReply);
    busy = views::global_word(memory, kBusyReply);
    offset += size;
  }
  return busy == 0;
}

// Returns 1 when the save is in place and 0 when it is not. The index chooses the target: with
// three files listed, 0 to 2 overwrite that file, 3 makes a new one, and 4 is reported and
// refused. An existing save is touched only by the final rename.
std::uint32_t MmuKit::save_file(std::uint32_t manager, std::uint32_t name, std::uint32_t index, std::uint32_t type) {
  auto& memory = bridge.memory;
  bridge.engine(kQuitComboReset);
  if (type == kPark) {
    // The park writer takes its data from two guest words that must be filled before this call;
    // manager and index play no part.
    bridge.engine(kSaveCustomLevel, {name, 0, views::global_word(memory, kParkSaveBuffer),
                                     views::global_word(memory, kParkSaveSize)});
    put_text(kParkDisplayName, guest_text(name), kParkDisplayLimit);
    views::set_global_word(memory, kParkSaveBuffer, 0);
    views::set_global_word(memory, kParkSaveSize, 0);
    return 1;
  }

  refresh_card_state();
  if (type == kReplay && views::global_word(memory, kGameMode) == kReplayGameMode) {
    bridge.services.assert_failed(kReplayInReplayMode);
  }
  if (type != kCareer && type != kReplay) bridge.services.assert_failed(kBadSaveType);
  // Summed in 64 bits, since 32-bit sizes could wrap round to a small total and slip under the
  // limit.
  std::uint64_t total = kHeaderBytes;
  const std::uint32_t buffers = std::min(views::global_word(memory, manager + manager::kBufferCount), manager::kMaxBuffers);
  for (std::uint32_t i = 0; i < buffers; ++i) total += views::global_word(memory, manager + manager::kBufferSizes + 4 * i);
  if (total > kBlockBytes) bridge.services.assert_failed(kMoreThanABlock);

  const std::uint32_t count = views::global_word(memory, manager + manager::kFileCount);
  std::uint32_t file = 0;
  if (index == count) {
    // The label is put in the name buffer first and read back by the next statement, which adds
    // the file-safe name and the suffix; the two cannot be swapped.
    type_label(kNewFileName, type);
    bridge.set_string(kNewFileName,
                      guest_text(kNewFileName) + file_safe(guest_text(name)) + guest_text(kSaveSuffix));
    file = kNewFileName;
  } else {
    // Equality with the count was handled above, so what is left must be below it. The signed test
    // catches an index such as -1, and the kMaxFiles test holds even when the stored count is
    // larger than the table.
    if (static_cast<std::int32_t>(index) < 0 || index > count || index >= kMaxFiles) {
      bridge.services.assert_failed(kBadIndex);
      return 0;  // no listed file to overwrite
    }
    // A record begins with its file name, so its address doubles as the address of the name text.
    file = manager + manager::kRecords + manager::kRecordBytes * index;
    // The listed file must still be there: an overwrite never creates it anew.
    if (crt_stat(file, kStatRecord) != 0) return 0;
  }

  // A fresh temporary: the create seam would append to a left-over one.
  const std::string final_name = guest_text(file, kPathLimit);
  const std::string temporary = temporary_of(final_name);
  bridge.set_string(kTemporaryName, temporary);
  remove_file(0, kTemporaryName);
  bool saved = write_save(manager, kTemporaryName, type, name);
  // Runs only on a complete temporary. As with the C rename, 0 means success, and after it the
  // temporary no longer exists under its own name.
  if (saved) saved = bridge.crt_rename(temporary, kTemporaryName, final_name, file) == 0;
  if (!saved) {
    bridge.set_string(kTemporaryName, temporary);
    remove_file(0, kTemporaryName);
    return 0;
  }

  if (type == kCareer && views::global_byte(memory, kKeepCareerName) == 0) {
    views::set_global_byte(memory, kCareerSaved, 1);
    views::set_global_byte(memory, kCareerLoaded, 1);
    put_text(kCareerFile, final_name, kCareerFileLimit);
  }
  return 1;
}

// Reads the file back into the registered buffers in the layout write_save gives it. A return of 0
// may come after earlier buffers were filled, so on failure none of their contents can be relied
// on.
std::uint32_t MmuKit::load_file(std::uint32_t manager, std::uint32_t index, std::uint32_t type) {
  auto& memory = bridge.memory;
  bridge.engine(kQuitComboReset);
  const auto count = static_cast<std::int32_t>(views::global_word(memory, manager + manager::kFileCount));
  if (static_cast<std::int32_t>(index) < 0 || static_cast<std::int32_t>(index) >= count) {
    bridge.services.assert_failed(kBadIndex);
    if (index >= kMaxFiles) return 0;  // outside the directory table
  }
  refresh_card_state();

  const std::uint32_t file = manager + manager::kRecords + manager::kRecordBytes * index;
  const std::uint32_t buffers = std::min(views::global_word(memory, manager + manager::kBufferCount), manager::kMaxBuffers);
  std::uint32_t offset = kHeaderBytes;
  std::uint32_t busy = 0;
  for (std::uint32_t i = 0; i < buffers; ++i) {
    const std::uint32_t address = views::global_word(memory, manager + manager::kBufferAddresses + 4 * i);
    const std::uint32_t size = views::global_word(memory, manager + manager::kBufferSizes + 4 * i);
    if (address == 0) bridge.services.assert_failed(kLoadNoAddress);
    if (size % kSectorBytes != 0) bridge.services.assert_failed(kLoadSizeNotSectors);
    if (offset % kSectorBytes != 0) bridge.services.assert_failed(kLoadOffsetNotSectors);
    if (read_file(0, file, address, offset, size) == 0) return 0;
    // A career or replay buffer is used whole or not at all; a park is read
    // as far as its file goes.
    if (type != kPark && last_read_ < size) return 0;
    // Set after a buffer has arrived, so a failed first read leaves the previous name for
    // copy_loaded_file_name.
    put_text(kLastLoadedFile, guest_text(file, record::kNameBytes + 1), kLastLoadedLimit);
    card_get_state(0, kStateReply, kBusyReply);
    busy = views::global_word(memory, kBusyReply);
    if (views::global_word(memory, kStateReply) != kStateRead) bridge.services.assert_failed(kLoadNotDone);
    offset += size;
  }

  if (type == kCareer && views::global_byte(memory, kKeepCareerName) == 0) {
    views::set_global_byte(memory, kCareerLoaded, 1);
    put_text(kCareerFile, guest_text(file, record::kNameBytes + 1), kCareerFileLimit);
  } else if (type == kPark) {
    views::set_global_byte(memory, kParkLoaded, 1);
    put_text(kLastParkFile, guest_text(file, record::kNameBytes + 1), kLastParkLimit);
    put_text(kParkDisplayName, guest_text(display_name(manager, index), manager::kDisplayNameBytes), kParkDisplayLimit);
  }
  return busy == 0 ? 1 : 0;
}

}  // namespace plankrun::runtime::mmu
