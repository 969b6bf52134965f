// The editor's bridge: the named services, the calls by retail address with
// their hook, live and scripted forms, the scripted fills of guest outputs,
// and the guest string operations.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;

// These bound how many bytes are read from guest memory for a format and for each string argument.
constexpr std::uint64_t kFormatLimit = 128;
constexpr std::uint64_t kArgumentLimit = 256;

}  // namespace

// Notes the request first and then takes the resulting address from the services under the same
// name; no guest memory is set aside or cleared here.
std::uint32_t LevelEditor::alloc(std::uint32_t size, std::uint32_t heap, std::uint32_t flags, std::uint32_t extra) {
  services.note("alloc", {size, heap, flags, extra}, {});
  return services.value("alloc", 0);
}

void LevelEditor::free_block(std::uint32_t block) { services.note("mem_delete", {block}, {}); }

void LevelEditor::log(std::uint32_t text) { services.note("printf_log", {text}, {}); }

std::uint32_t LevelEditor::operator_new(std::uint32_t size) {
  services.note("operator_new", {size}, {});
  return services.value("operator_new", 0);
}

// The single way out for calls whose result is not needed. A hook takes the call over completely
// and does not see the text; otherwise the address is turned into a service name and the call is
// noted with its words and text.
void LevelEditor::engine(std::uint32_t address, std::vector<std::uint32_t> words, std::string text) {
  if (engine_hook) {
    engine_hook(address, std::move(words));
    return;
  }
  services.note(pcplatform::engine_service_name(address), std::move(words), std::move(text));
}

std::uint32_t LevelEditor::take_value(std::uint32_t address) {
  return services.value(pcplatform::engine_service_name(address), 0);
}

// Calls the hook directly because engine() drops the hook's result. Without a hook the call is
// noted before its value is taken.
std::uint32_t LevelEditor::engine_value(std::uint32_t address, std::vector<std::uint32_t> words, std::string text) {
  if (engine_hook) return engine_hook(address, std::move(words));
  engine(address, std::move(words), std::move(text));
  return take_value(address);
}

// Reads the table address from the object's first word and the routine from entry slot, so slot 3
// is read at table + 12. The object itself goes in front of the arguments, and the routine is then
// called like any other address.
std::uint32_t LevelEditor::virtual_call(std::uint32_t object, std::uint32_t slot, std::vector<std::uint32_t> words,
                                        std::string text) {
  const std::uint32_t table = views::word_at(memory, object);
  const std::uint32_t routine = views::word_at(memory, table + 4 * slot);
  words.insert(words.begin(), object);
  return engine_value(routine, std::move(words), std::move(text));
}

// A hook is expected to write the output itself, and its result is returned whatever want_value
// says. Otherwise, the output word is written only when out is not null and the services have no
// host.
std::uint32_t LevelEditor::engine_out(std::uint32_t address, std::vector<std::uint32_t> words, std::uint32_t out,
                                      bool want_value, std::string text) {
  if (engine_hook) return engine_hook(address, std::move(words));
  engine(address, std::move(words), std::move(text));
  // The value for the output is taken before the return value, so scripted values have to be
  // supplied in that order.
  if (out != 0 && services.host == nullptr) views::set_word_at(memory, out, take_value(address));
  return want_value ? take_value(address) : 0;
}

// Stands in for a routine that would have written out_bytes at out; outside scripted runs it does
// nothing. One value is taken for every four bytes, lowest byte first. For 6 bytes that means two
// values, of which the second gives only its low two bytes.
void LevelEditor::fill_from_values(std::uint32_t address, std::uint32_t out, std::uint32_t out_bytes) {
  if (!scripted()) return;
  for (std::uint32_t offset = 0; offset < out_bytes; offset += 4) {
    const std::uint32_t value = take_value(address);
    const std::uint32_t count = out_bytes - offset < 4 ? out_bytes - offset : 4;
    for (std::uint32_t i = 0; i < count; ++i) {
      views::set_byte_at(memory, out + offset + i, (value >> (8 * i)) & 0xFF);
    }
  }
}

// The fill comes after the call, so in scripted runs the output is complete when this returns.
void LevelEditor::engine_fill(std::uint32_t address, std::vector<std::uint32_t> words, std::string text,
                              std::uint32_t out, std::uint32_t out_bytes) {
  engine(address, std::move(words), std::move(text));
  fill_from_values(address, out, out_bytes);
}

// With a hook nothing is filled here and its result is returned. Otherwise the values for the
// buffer are taken first and the return value last.
std::uint32_t LevelEditor::engine_fill_value(std::uint32_t address, std::vector<std::uint32_t> words,
                                             std::string text, std::uint32_t out, std::uint32_t out_bytes) {
  if (engine_hook) return engine_hook(address, std::move(words));
  engine_fill(address, std::move(words), std::move(text), out, out_bytes);
  return take_value(address);
}

// Only the buffer's address goes to the load routine; the size serves the scripted fill alone. The
// buffer is filled before the sync call, and callers may read it once this returns.
void LevelEditor::load_resource(std::uint32_t buffer, std::uint32_t size) {
  engine(routines::kLoadResource, {buffer});
  fill_from_values(routines::kLoadResource, buffer, size);
  engine(routines::kSyncResource);
}

// Handles a percent sign followed by exactly one letter, without widths or flags. Each such pair
// uses up one word: s reads it as the address of a guest string, and other letters print it as a
// signed decimal, so 0xFFFFFFFF becomes -1. A percent sign at the very end is copied as it is.
std::string LevelEditor::format_list(std::uint32_t format, const std::vector<std::uint32_t>& words) const {
  const std::string pattern = memory.cstring(format, kFormatLimit);
  std::string text;
  std::size_t next_word = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text += pattern[i];
      continue;
    }
    const char letter = pattern[++i];
    // Too few words for the pattern throws std::out_of_range here.
    const std::uint32_t word = words.at(next_word++);
    if (letter == 's') {
      text += memory.cstring(word, kArgumentLimit);
    } else {
      text += std::to_string(static_cast<std::int32_t>(word));
    }
  }
  return text;
}

// The text is built completely before the write, so an argument may lie inside the destination.
// The size includes the closing zero, and the caller must provide room for it.
void LevelEditor::sprintf_list(std::uint32_t destination, std::uint32_t format,
                               const std::vector<std::uint32_t>& words) {
  const std::string text = format_list(format, words);
  memory.write(destination, text.c_str(), text.size() + 1);
}

// For formats with at most one conversion, as only one word is supplied.
void LevelEditor::sprintf_to(std::uint32_t destination, std::uint32_t format, std::uint32_t word) {
  sprintf_list(destination, format, {word});
}

// Copies upwards up to and including the zero byte. The length comes from the source alone, so the
// destination must have room for all of it.
void LevelEditor::copy_string(std::uint32_t destination, std::uint32_t source) {
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t byte = views::byte_at(memory, source + i);
    views::set_byte_at(memory, destination + i, byte);
    if (byte == 0) return;
  }
}

// Takes exactly size bytes, so zero bytes stay in the text instead of ending it.
std::string LevelEditor::bytes_text(std::uint32_t address, std::uint32_t size) const {
  const std::vector<std::uint8_t> bytes = memory.bytes(address, size);
  return std::string(bytes.begin(), bytes.end());
}

// Each misaligned address is reported on its own, and the copy still follows if the report
// returns. The size is read as signed, so zero and values from 0x80000000 up copy nothing.
void LevelEditor::mem_copy(std::uint32_t destination, std::uint32_t source, std::uint32_t size) {
  if ((destination & 3) != 0) services.assert_failed(layout::kMisalignedCopyText);
  if ((source & 3) != 0) services.assert_failed(layout::kMisalignedCopyText);
  if (static_cast<std::int32_t>(size) <= 0) return;
  memory.copy(destination, source, size);
}

}  // namespace plankrun::runtime::leveleditor
