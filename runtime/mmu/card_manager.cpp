// The card manager's life (construction, take-down, its field readers), the
// mapping of the emulated card's state to the manager's card state and a
// screen result, the save-action check, and the set-ups that make the
// in-game memory-card screen and register what it saves or fills.

#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"
#include "runtime/videokit/replay_layout.h"

namespace plankrun::runtime::mmu {

namespace {

constexpr std::uint32_t kLiveVtable = 0x5192E4;
constexpr std::uint32_t kBaseVtable = 0x5184B4;
constexpr std::uint32_t kCardSetBusy = 0x4E8CD0;
constexpr std::uint32_t kCardSetDone = 0x4E8CF0;
constexpr std::uint32_t kScreenConstruct = 0x476B00;  // MmuScreen_Construct
constexpr std::uint32_t kCareerPrepareSave = 0x4166F0;
constexpr std::uint32_t kReplayWriteHeader = 0x4CB810;
constexpr std::uint32_t kScreenBytes = 3536;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kReplayGameMode = 7;

// Set-up globals.
constexpr std::uint32_t kScreen = 0x56AD00;
constexpr std::uint32_t kCareerReceive = 0x56AD04;
constexpr std::uint32_t kReplayReceive = 0x56AD08;
constexpr std::uint32_t kScreenMode = 0x56ACFC;
constexpr std::uint32_t kCancelState = 0x535100;
constexpr std::uint32_t kCompletionState = 0x535104;
constexpr std::uint32_t kApplyAfterLoad = 0x5350FC;
constexpr std::uint32_t kCareerImage = 0x568A68;
// These are addresses of words that hold buffer pointers, not of the buffers; setup_replay_save
// reads the pointers through them.
constexpr std::uint32_t kStream0 = videokit::kFirstRecord + videokit::rec::kBuffer;
constexpr std::uint32_t kStream1 = videokit::kOtherRecord + videokit::rec::kBuffer;

constexpr std::uint32_t kCareerSaveBytes = 7680;
constexpr std::uint32_t kReplayHeaderBytes = videokit::hdr::kBytes;
constexpr std::uint32_t kStreamBytes = videokit::kSavedStreamBytes;
// Park saves use these fixed states, while career and replay saves take theirs from the caller.
constexpr std::uint32_t kParkCancelState = 5, kParkCompletionState = 14;

// Retail assertion texts.
constexpr std::uint32_t kNoResultAddress = 0x5352AC;
constexpr std::uint32_t kUnknownBusy = 0x53528C;
constexpr std::uint32_t kReplayNotSaving = 0x535154;
constexpr std::uint32_t kReplayInReplayMode = 0x535120;
constexpr std::uint32_t kBadSaveType = 0x535108;
constexpr std::uint32_t kScreenExists = 0x526874;
constexpr std::uint32_t kMoreThanABlock = 0x5353C4;
constexpr std::uint32_t kBadReplayKind = 0x5355E4;
constexpr std::uint32_t kNoStream = 0x535594;
constexpr std::uint32_t kNoParkBuffer = 0x535628;
constexpr std::uint32_t kNoParkLoadBuffer = 0x53563C;
constexpr std::uint32_t kParkSizeNotSectors = 0x5355FC;

constexpr std::uint32_t kNoAnswer = 0xFFFFFFFF;

}  // namespace

void MmuKit::construct_card_state(std::uint32_t manager) {
  auto& memory = bridge.memory;
  views::set_global_word(memory, manager, kLiveVtable);
  views::set_global_word(memory, manager + manager::kFileCount, 0);
  views::set_global_word(memory, manager + manager::kFreeBlocks, 0);
  // State 1 keeps scan_save_files from being accepted until map_card_result has stored a 0.
  views::set_global_word(memory, manager + manager::kCardState, 1);
  views::set_global_word(memory, manager + manager::kBufferCount, 0);
  refresh_card_state();
  bridge.engine(kCardSetDone);
}

// Bit 0 of flags decides whether the memory is released as well; without it just the table pointer
// is reset. The address is returned in both cases, so after a release it must not be used as an
// object.
std::uint32_t MmuKit::scalar_delete(std::uint32_t manager, std::uint32_t flags) {
  reset_vtable(manager);
  if ((flags & 1) != 0) bridge.services.note("operator_delete", {manager}, {});
  return manager;
}

void MmuKit::reset_vtable(std::uint32_t manager) { views::set_global_word(bridge.memory, manager, kBaseVtable); }

std::uint32_t MmuKit::file_count(std::uint32_t manager) {
  return views::global_word(bridge.memory, manager + manager::kFileCount);
}

// Holds 0 from construction until a scan stores a figure, so 0 does not by itself mean a full
// card.
std::uint32_t MmuKit::free_blocks(std::uint32_t manager) {
  return views::global_word(bridge.memory, manager + manager::kFreeBlocks);
}

std::uint32_t MmuKit::card_state(std::uint32_t manager) {
  return views::global_word(bridge.memory, manager + manager::kCardState);
}

// Translates the card's reply into the manager's state and a screen result. An answer of kNoAnswer
// or a state of 3 just marks the card busy, and other answers except 1 do nothing. In those cases
// result_out keeps its old value, so the caller should set it beforehand.
void MmuKit::map_card_result(std::uint32_t manager, std::uint32_t result_out) {
  auto& memory = bridge.memory;
  if (result_out == 0) bridge.services.assert_failed(kNoResultAddress);
  // Must run before the two words below are read, since they hold its reply.
  const std::uint32_t answer = card_get_state(1, kStateReply, kBusyReply);
  const std::uint32_t state = views::global_word(memory, kStateReply);
  const std::uint32_t busy = views::global_word(memory, kBusyReply);
  if (answer == kNoAnswer || state == 3) {
    bridge.engine(kCardSetBusy);
    return;
  }
  if (answer != 1) return;
  struct Mapping {
    std::uint32_t card_state, result;
  };
  // Indexed by the busy reply. Reply 2 gives card state 3 and result 0; reply 3 gives card state 4
  // and is the one entry with result 1. The order of the entries is therefore part of the mapping.
  constexpr Mapping kMappings[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {2, 0}};
  // Replies of 5 and up have no entry; they are reported and leave the manager unchanged.
  if (busy >= std::size(kMappings)) {
    bridge.services.assert_failed(kUnknownBusy);
    return;
  }
  views::set_global_word(memory, manager + manager::kCardState, kMappings[busy].card_state);
  // Tested again so that nothing is written to address 0 if the assertion above returns.
  if (result_out != 0) views::set_global_word(memory, result_out, kMappings[busy].result);
  // This reply also clears the loaded marks of the career and the park, then makes the same engine
  // call that ends construction.
  if (busy == 3) {
    views::set_global_byte(memory, kCareerLoaded, 0);
    views::set_global_byte(memory, kParkLoaded, 0);
    bridge.engine(kCardSetDone);
  }
}

// Returns 1 for every type and reports problems through assertions. The park set-ups take that 1
// as the number of blocks available. `flag` matters just for replays, where it must be 1, and a
// replay is also reported when the game mode is 7.
std::uint32_t MmuKit::validate_action_type(std::uint32_t type, std::uint32_t flag) {
  if (type == kCareer || type == kPark) return 1;
  if (type == kReplay) {
    if (flag != 1) bridge.services.assert_failed(kReplayNotSaving);
    if (views::global_word(bridge.memory, kGameMode) == kReplayGameMode) bridge.services.assert_failed(kReplayInReplayMode);
  } else {
    bridge.services.assert_failed(kBadSaveType);
  }
  return 1;
}

// Returns what the constructor answers, not the allocated address. If the allocation gives 0,
// nothing is constructed and 0 is returned.
std::uint32_t MmuKit::create_manager(std::uint32_t type, std::uint32_t option, std::uint32_t saving) {
  bridge.services.note("operator_new", {kScreenBytes}, {});
  const std::uint32_t object = bridge.services.value("operator_new", 0);
  if (object == 0) return 0;
  return bridge.thiscall_value(kScreenConstruct, object, {type, option, saving});
}

// kScreen holds the one screen that may exist, whatever its type, and must be 0 again before the
// next set-up. A failed creation stores 0, so it does not block a later attempt.
std::uint32_t MmuKit::make_screen(std::uint32_t type, std::uint32_t option, std::uint32_t saving) {
  auto& memory = bridge.memory;
  if (views::global_word(memory, kScreen) != 0) bridge.services.assert_failed(kScreenExists);
  const std::uint32_t screen = create_manager(type, option, saving);
  views::set_global_word(memory, kScreen, screen);
  return screen;
}

void MmuKit::register_with_screen(std::uint32_t screen, std::uint32_t address, std::uint32_t size) {
  // Without a screen there is no manager to register with.
  if (screen != 0) register_save_buffer(screen, address, size);
}

void MmuKit::setup_career_save(std::uint32_t cancel, std::uint32_t completion, std::uint32_t option) {
  // Runs before the career image is registered with the screen as the data to save.
  bridge.engine(kCareerPrepareSave);
  if (validate_action_type(kCareer, 1) == 0) bridge.services.assert_failed(kMoreThanABlock);
  const std::uint32_t screen = make_screen(kCareer, option, 1);
  register_with_screen(screen, kCareerImage, kCareerSaveBytes);
  views::set_global_word(bridge.memory, kCancelState, cancel);
  views::set_global_word(bridge.memory, kCompletionState, completion);
}

// Saves one or two streams. `kind` is just checked for 1 or 2; whether the second stream is
// registered depends on its buffer pointer being nonzero.
void MmuKit::setup_replay_save(std::uint32_t cancel, std::uint32_t completion, std::uint32_t kind,
                               std::uint32_t option) {
  auto& memory = bridge.memory;
  if (kind != 1 && kind != 2) bridge.services.assert_failed(kBadReplayKind);
  validate_action_type(kReplay, 1);
  const std::uint32_t screen = make_screen(kReplay, option, 1);
  const std::uint32_t stream0 = views::global_word(memory, kStream0);
  // The first stream is required, while a zero pointer for the second simply means there is none.
  if (stream0 == 0) bridge.services.assert_failed(kNoStream);
  // The header goes into the stream's own buffer, so one registered block of kStreamBytes covers
  // header and data. The second argument is the stream number.
  bridge.engine(kReplayWriteHeader, {stream0, 0});
  register_with_screen(screen, stream0, kStreamBytes);
  const std::uint32_t stream1 = views::global_word(memory, kStream1);
  if (stream1 != 0) {
    bridge.engine(kReplayWriteHeader, {stream1, 1});
    register_with_screen(screen, stream1, kStreamBytes);
  }
  views::set_global_word(memory, kCancelState, cancel);
  views::set_global_word(memory, kCompletionState, completion);
}

// Gives the size to register, raised to whole 128-byte sectors after reporting one that is not.
// For 1000 the remainder is 104, and (1000 + 127) & ~127 gives 1024; 1024 itself passes unchanged.
std::uint32_t MmuKit::park_bytes(std::uint32_t blocks, std::uint32_t size) {
  std::uint32_t raised = size;
  if (size % 128 != 0) {
    bridge.services.assert_failed(kParkSizeNotSectors);
    raised = (size + 127) & ~127u;
  }
  // The raised size and the file header must fit in the blocks together. The 64-bit arithmetic
  // keeps a huge size from wrapping round and appearing to fit.
  if (std::uint64_t{blocks} * kBlockBytes < std::uint64_t{raised} + kHeaderBytes) {
    bridge.services.assert_failed(kMoreThanABlock);
  }
  return raised;
}

void MmuKit::setup_park_save(std::uint32_t buffer, std::uint32_t size, std::uint32_t option, std::uint32_t flag) {
  auto& memory = bridge.memory;
  if (buffer == 0) bridge.services.assert_failed(kNoParkBuffer);
  // Both words are set before the screen is made. While the size is nonzero, display_name answers
  // with the current park's name and the name checks also ask the engine about park files.
  views::set_global_word(memory, kParkSaveBuffer, buffer);
  views::set_global_word(memory, kParkSaveSize, size);
  // Just the low byte of flag decides: 1 gives mode 1, but 0x100 counts as zero and gives mode 2.
  views::set_global_word(memory, kScreenMode, (flag & 0xFF) != 0 ? 1 : 2);
  const std::uint32_t blocks = validate_action_type(kPark, 1);
  const std::uint32_t screen = make_screen(kPark, option, 1);
  // The screen gets the sector-rounded size, while kParkSaveSize keeps the size as passed.
  register_with_screen(screen, buffer, park_bytes(blocks, size));
  views::set_global_word(memory, kCancelState, kParkCancelState);
  views::set_global_word(memory, kCompletionState, kParkCompletionState);
}

// `word` is the address of a global that holds the buffer pointer. It must be 0 on entry, so an
// earlier buffer has to be dealt with and its word cleared before the next load of that type.
std::uint32_t MmuKit::receive_buffer(std::uint32_t word, std::uint32_t size) {
  if (views::global_word(bridge.memory, word) != 0) bridge.services.assert_failed(kScreenExists);
  bridge.services.note("alloc", {size, 0, 1, 0}, {});
  const std::uint32_t buffer = bridge.services.value("alloc", 0);
  views::set_global_word(bridge.memory, word, buffer);
  return buffer;
}

// The two options are kept as bytes, so just their low 8 bits survive. They are stored before the
// screen is made.
void MmuKit::setup_career_load(std::uint32_t option, std::uint32_t apply, std::uint32_t keep_name) {
  views::set_global_byte(bridge.memory, kApplyAfterLoad, static_cast<std::uint8_t>(apply));
  views::set_global_byte(bridge.memory, kKeepCareerName, static_cast<std::uint8_t>(keep_name));
  validate_action_type(kCareer, 0);
  const std::uint32_t screen = make_screen(kCareer, option, 0);
  // The buffer is obtained as an argument, hence after make_screen, and even when there is no
  // screen to register it with.
  register_with_screen(screen, receive_buffer(kCareerReceive, kCareerSaveBytes), kCareerSaveBytes);
}

// Registers room for the replay header alone, not for the streams. validate_action_type is not
// called, since it would report a replay that is not being saved.
void MmuKit::setup_replay_load(std::uint32_t option) {
  const std::uint32_t screen = make_screen(kReplay, option, 0);
  register_with_screen(screen, receive_buffer(kReplayReceive, kReplayHeaderBytes), kReplayHeaderBytes);
}

// Loads into the caller's buffer instead of allocating one. The registered size may be larger than
// `size`: 1000 becomes 1024. kParkSaveSize is not set, so a load does not switch display_name to
// the current park's name.
void MmuKit::setup_park_load(std::uint32_t buffer, std::uint32_t size) {
  if (buffer == 0) bridge.services.assert_failed(kNoParkLoadBuffer);
  const std::uint32_t blocks = validate_action_type(kPark, 0);
  const std::uint32_t screen = make_screen(kPark, 1, 0);
  register_with_screen(screen, buffer, park_bytes(blocks, size));
}

}  // namespace plankrun::runtime::mmu
