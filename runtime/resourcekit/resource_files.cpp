// The resource file layer: path building, opening (from a file or from a
// registered archive), the armed read and its end, and the case-blind search.


#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/fileio/file_layer.h"
#include "runtime/resourcekit/resource_kit.h"

namespace plankrun::runtime::resourcekit {

namespace layer = fileio::layer;
namespace routine = fileio::routine;
namespace texts = fileio::texts;

namespace {

// The longest name that is looked up in the registered archives.
constexpr std::size_t kEmbeddedNameLimit = 15;
// Room the layer keeps in the path buffer for a name.
constexpr std::uint32_t kNameRoom = 11;

// Only ASCII letters change, so other bytes have to match exactly and the result doesn't depend on
// the C locale.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::uint32_t ResourceKit::word(std::uint32_t address) const { return fileio::word_at(bridge.memory, address); }
void ResourceKit::set_word(std::uint32_t address, std::uint32_t value) {
  fileio::set_word(bridge.memory, address, value);
}
std::uint8_t ResourceKit::byte(std::uint32_t address) const {
  return guest::read_scalar<std::uint8_t>(bridge.memory, address);
}
std::string ResourceKit::text(std::uint32_t address) const {
  return bridge.memory.cstring(address, fileio::kNameLimit);
}

// Everything after the prefix is replaced, so each call discards the name the previous one wrote.
// The early return keeps the unsigned subtraction for the remaining room from wrapping to a huge
// length.
void ResourceKit::put_path(const std::string& rest) {
  const std::uint32_t prefix = word(layer::kPrefixLength);
  if (prefix >= layer::kPathField) return;
  fileio::write_field(bridge.memory, layer::kPath + prefix, layer::kPathField - prefix, rest);
}

// The template is copied byte by byte until '?', and the prefix length follows each stored byte. A
// template of `ab\?` stores three bytes and leaves a length of 3; one that starts with '?' leaves
// 0.
void ResourceKit::file_init() {
  set_word(layer::kReadState, 0);
  set_word(layer::kPrefixLength, 0);
  const std::uint32_t path_template = word(layer::kTemplate);
  for (std::uint32_t index = 0;; ++index) {
    // This limit ends the scan with a fault when '?' is absent, instead of walking on through
    // guest memory.
    if (index == fileio::kNameLimit) throw ServiceFault("FileIO_Init: the path template has no '?'");
    const std::uint8_t c = byte(path_template + index);
    if (c != '?') {
      // The prefix never reaches past the path buffer's last byte.
      if (index < layer::kPathField - 1) {
        guest::write_scalar(bridge.memory, layer::kPath + index, c);
        set_word(layer::kPrefixLength, index + 1);
      }
      continue;
    }
    // At this point index is the position of '?', so the test checks that a name of kNameRoom
    // bytes still fits after the prefix.
    if (index + kNameRoom > layer::kPathField - 1) bridge.services.assert_failed(texts::kTemplateTooLong);
    if (bridge.engine_value(routine::kPcInit) != 0) bridge.services.assert_failed(texts::kPcInitFailed);
    bridge.engine(routine::kSetUnusedFlag, {4});
    return;
  }
}

void ResourceKit::add_dir_to_file_name(std::uint32_t name) { put_path(text(name)); }

void ResourceKit::add_sub_dir_to_file_name(std::uint32_t name) {
  const std::string sub = fileio::field_text(bridge.memory, layer::kSubDir, layer::kNameField);
  if (sub.size() + word(layer::kPrefixLength) + kNameRoom >= layer::kPathField) {
    bridge.services.assert_failed(texts::kSubDirTooLong);
  }
  put_path(sub + text(name));
}

// Sub-folder and name are later joined with nothing between them, which is why a non-empty
// sub-folder must bring its own backslash: `lev\` and `a.bin` give `lev\a.bin`. An empty text
// passes both checks and clears the sub-folder.
void ResourceKit::set_sub_dir(std::uint32_t address) {
  const std::string sub = text(address);
  if (sub.size() > layer::kNameField - 1) bridge.services.assert_failed(texts::kSubDirLength);
  if (!sub.empty() && sub.back() != '\\') bridge.services.assert_failed(texts::kNoBackslash);
  fileio::write_field(bridge.memory, layer::kSubDir, layer::kNameField, sub);
}

// Registered archives are tried first, then the file. The kEmbedded flag left behind tells
// load_resource and sync_resource which of the two they are dealing with.
std::uint32_t ResourceKit::open_resource(std::uint32_t name) {
  set_word(layer::kBytesRead, 0);
  bridge.engine(routine::kLoadHed);
  if (byte(layer::kBusy) != 0) bridge.services.assert_failed(texts::kOpenWhileBusy);
  const std::string resource = text(name);
  fileio::write_field(bridge.memory, layer::kName, layer::kNameField, resource);
  // Cleared before the lookup so that an earlier embedded open can't make a file resource look
  // embedded.
  set_word(layer::kEmbedded, 0);

  const std::uint32_t manager = word(layer::kPreManager);
  // An archive lookup needs a manager, a name of at most 15 characters, and no match of the
  // exclusion text anywhere in the name. Any other name goes straight to the file.
  if (manager != 0 && resource.size() <= kEmbeddedNameLimit && find_no_case(name, texts::kEmbeddedExclusion) == 0) {
    const std::uint32_t data = find_embedded(manager, name, layer::kEmbeddedSize);
    set_word(layer::kEmbeddedData, data);
    if (data != 0) {
      const std::uint32_t size = word(layer::kEmbeddedSize);
      set_word(layer::kEmbedded, 1);
      set_word(layer::kOpen, 1);
      set_word(layer::kResourceSize, size);
      if (byte(layer::kVerbose) != 0) {
        bridge.services.note("printf_log", {texts::kLogOpen, name}, {});
        bridge.services.note("printf_log", {texts::kLogSize, size}, {});
      }
      return size;
    }
  }

  // This keeps the address of the name, not its characters; load_resource passes the same address
  // to the log later.
  set_word(layer::kLastFileName, name);
  add_dir_to_file_name(name);
  // This call writes at the prefix again, so the path that gets opened is prefix, sub-folder and
  // name.
  add_sub_dir_to_file_name(name);
  const std::uint32_t opened = bridge.engine_value(routine::kFileOpen, {layer::kPath, 0});
  // The handle is kept as 16 bits and sign-extended when read back, so a failed open of 0xFFFFFFFF
  // is stored as 0xFFFF and becomes 0xFFFFFFFF again.
  guest::write_scalar(bridge.memory, layer::kHandle, static_cast<std::uint16_t>(opened));
  const std::uint32_t handle = static_cast<std::uint32_t>(guest::read_scalar<std::int16_t>(bridge.memory, layer::kHandle));
  // Seeking to the end yields the size; the second seek must return to offset 0 so that reading
  // starts at the first byte.
  const std::uint32_t size = bridge.engine_value(routine::kFileSeek, {handle, 0, 2});
  set_word(layer::kFileSize, size);
  set_word(layer::kResourceSize, size);
  if (bridge.engine_value(routine::kFileSeek, {handle, 0, 0}) != 0) bridge.services.assert_failed(texts::kSeekFailed);
  set_word(layer::kOpen, 1);
  return size;
}

// An embedded resource is complete on return. A file resource is only armed here, and its bytes
// are not all there until sync_resource has run.
void ResourceKit::load_resource(std::uint32_t destination) {
  if (word(layer::kOpen) == 0) bridge.services.assert_failed(texts::kNotOpen);
  if ((destination & 3) != 0) bridge.services.assert_failed(texts::kUnalignedBuffer);
  if (word(layer::kPreManager) != 0 && word(layer::kEmbedded) != 0) {
    bridge.engine(routine::kMemCopy, {destination, word(layer::kEmbeddedData), word(layer::kEmbeddedSize)});
    // kEmbedded stays set, which lets the following sync_resource return without stepping any
    // read.
    set_word(layer::kOpen, 0);
    return;
  }
  if (byte(layer::kVerbose) != 0) {
    bridge.services.note("printf_log", {texts::kLogLoad, word(layer::kLastFileName)}, {});
    bridge.services.note("printf_log", {texts::kLogSize, word(layer::kFileSize)}, {});
  }
  if (byte(layer::kBusy) != 0) bridge.services.assert_failed(texts::kLoadWhileBusy);
  bridge.engine(routine::kStopMovie);
  // The destination, state and byte count are single globals, so a second read can't be armed
  // while one is running.
  if (word(layer::kReadState) != 0) bridge.services.assert_failed(texts::kReadRunning);
  set_word(layer::kDestination, destination);
  set_word(layer::kReadState, layer::kReading);
  set_word(layer::kReadArmed, 1);
  set_word(layer::kBytesRead, 0);
  bridge.engine(routine::kContinue);
}

// For an embedded resource there is nothing to wait for, so only the flags are reset. Otherwise
// the loop runs until the stepping routine has brought the read state to 0, and one more step
// follows.
void ResourceKit::sync_resource() {
  if (word(layer::kEmbedded) != 0) {
    set_word(layer::kReadState, 0);
    set_word(layer::kEmbedded, 0);
    return;
  }
  if (byte(layer::kBusy) != 0) bridge.services.assert_failed(texts::kSyncWhileBusy);
  while (word(layer::kReadState) != 0) {
    bridge.engine(routine::kContinue);
    // A read that keeps failing ends the game instead of hanging it.
    fileio::stop_when_read_stuck(bridge.memory);
    bridge.engine(routine::kLoadingProgress);
  }
  bridge.engine(routine::kContinue);
}

// Looks only for a file, not in the archives, and overwrites the shared path buffer. The handle is
// closed at once, and the globals of an open resource are left alone.
std::uint32_t ResourceKit::file_exists(std::uint32_t name) {
  add_dir_to_file_name(name);
  if (byte(layer::kSubDir) != 0) add_sub_dir_to_file_name(name);
  const std::uint32_t opened = bridge.engine_value(routine::kFileOpen, {layer::kPath, 0});
  if (opened == 0xFFFFFFFFu) return 0;
  bridge.engine(routine::kFileClose, {opened});
  return 1;
}

// Tries each start position in turn. With `LEVEL.PSX` at 0x1000, the pattern `.psx` matches at
// index 5 and gives 0x1005. An empty text or pattern counts as no match.
std::uint32_t ResourceKit::find_no_case(std::uint32_t text_address, std::uint32_t pattern_address) {
  const std::string haystack = text(text_address);
  const std::string pattern = text(pattern_address);
  if (pattern.empty() || haystack.empty()) return 0;
  for (std::size_t i = 0; i < haystack.size(); ++i) {
    std::size_t k = 0;
    while (k < pattern.size() && i + k < haystack.size() && fold(haystack[i + k]) == fold(pattern[k])) ++k;
    if (k == pattern.size()) return text_address + static_cast<std::uint32_t>(i);
  }
  return 0;
}

}  // namespace plankrun::runtime::resourcekit
