/*
 * Answers the card kit's service calls from files held in memory. Each call is recorded, then
 * tested against the service names in turn; strings and buffers are read from and written to guest
 * memory at the addresses in the arguments. An open hands out a handle that stores the file's
 * name, not a pointer, so later seeks, reads and writes look the file up again. Searches share a
 * single cursor and suffix, which findfirst sets and findnext carries on from. Names that no
 * branch takes fall back to the fixed answers, then to 0.
 */
#include "tests/support/card_folder.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::testing {

namespace {

// All bits set, which is -1 when read as a signed word.
constexpr std::uint32_t kFailed = 0xFFFFFFFF;

std::string lower(std::string text) {
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which a plain char above 0x7F can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The bare file name of a path the kit hands over.
std::string bare(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void put_word(runtime::flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  runtime::guest::write_scalar<std::uint32_t>(memory, address, value);
}

void put_text(runtime::flat_memory::RetailMemory& memory, std::uint32_t address, const std::string& text) {
  // The extra byte writes the terminator too.
  memory.write(address, text.c_str(), text.size() + 1);
}

}  // namespace

// Replacing a file keeps its place in the search order and its stat_fails flag; a new name goes to
// the end.
void CardFolder::put(const std::string& name, std::vector<std::uint8_t> bytes, std::int32_t time) {
  if (File* file = find(name)) {
    file->bytes = std::move(bytes);
    file->time = time;
    return;
  }
  files.push_back({name, File{std::move(bytes), time}});
}

// The match is case-sensitive. The pointer leads into the files vector, so adding or erasing an
// entry can invalidate it.
CardFolder::File* CardFolder::find(const std::string& name) {
  for (auto& [file_name, file] : files) {
    if (file_name == name) return &file;
  }
  return nullptr;
}

std::vector<std::string> CardFolder::names() const {
  std::vector<std::string> found;
  for (const auto& entry : files) found.push_back(entry.first);
  return found;
}

std::vector<CardCall> CardFolder::calls(const std::string& name) const {
  std::vector<CardCall> found;
  for (const CardCall& call : seen) {
    if (call.name == name) found.push_back(call);
  }
  return found;
}

std::string CardFolder::text_at(std::uint32_t address) const { return memory_.cstring(address, 1024); }

// Opening for writing creates a missing file but does not empty an existing one. Handles count up
// and are not reused after a close.
std::uint32_t CardFolder::open(const std::string& name, bool writing) {
  if (find(name) == nullptr) {
    if (!writing) return kFailed;
    files.push_back({name, File{}});
  }
  const std::uint32_t handle = next_handle_++;
  open_[handle] = Open{name, 0, writing};
  return handle;
}

std::uint32_t CardFolder::call(const std::string& name, const std::vector<std::uint32_t>& args,
                               const std::string& text) {
  seen.push_back({name, args, text});
  // Arguments the caller left out read as 0.
  const auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : 0u; };
  if (name == "engine_004e7900") return open(bare(text_at(arg(0))), true);  // create: open to append
  if (name == "engine_004e75b0") return open(bare(text_at(arg(0))), arg(1) == 1);
  if (name == "engine_004e7500") {  // remove
    const std::string file = bare(text_at(arg(0)));
    const auto at = std::find_if(files.begin(), files.end(), [&](const auto& entry) { return entry.first == file; });
    if (at == files.end()) return kFailed;
    files.erase(at);
    return 0;
  }
  if (name == "engine_004e79f0" || name == "engine_004e7ad0" || name == "engine_004e7b60" ||
      name == "engine_004e7bc0") {
    const auto handle = open_.find(arg(0));
    if (handle == open_.end()) return kFailed;
    Open& opened = handle->second;
    if (name == "engine_004e7bc0") {
      open_.erase(handle);
      return 0;
    }
    // A file removed or renamed while open makes its handle fail here; closing is handled above,
    // so it still works.
    File* file = find(opened.name);
    if (file == nullptr) return kFailed;
    if (name == "engine_004e79f0") {
      // The position is absolute and not checked against the size; a read from beyond the end
      // returns 0 bytes.
      opened.position = arg(1);
      return arg(1);
    }
    if (name == "engine_004e7ad0") {
      if (opened.writing || opened.position >= file->bytes.size()) return 0;
      // Cuts the read at the end of the file: asking for 4 bytes at position 8 of 10 returns 2.
      const auto count = std::min<std::uint32_t>(arg(2), static_cast<std::uint32_t>(file->bytes.size()) - opened.position);
      memory_.write(arg(1), file->bytes.data() + opened.position, count);
      opened.position += count;
      return count;
    }
    // A write lands at the end of the file, as the host appends.
    std::uint32_t count = arg(2);
    // The limit is a budget shared by successive writes: with 100 left, two writes of 64 store 64
    // and then 36 bytes, and the short count is returned.
    if (write_limit) {
      count = std::min(count, *write_limit);
      *write_limit -= count;
    }
    const auto data = memory_.bytes(arg(1), count);
    file->bytes.insert(file->bytes.end(), data.begin(), data.end());
    return count;
  }
  if (name == "crt_findfirst") {
    const std::string pattern = text_at(arg(0));
    // Keeps what follows the last star, so "*.sav" leaves ".sav". Without a star rfind gives npos,
    // which wraps to 0 and keeps the whole pattern.
    search_suffix_ = lower(pattern.substr(pattern.rfind('*') + 1));
    search_ = 0;
  }
  // A findfirst runs on into this branch, so both calls share the scan and the record.
  if (name == "crt_findfirst" || name == "crt_findnext") {
    while (search_ < files.size() && !lower(files[search_].first).ends_with(search_suffix_)) ++search_;
    if (search_ == files.size()) return kFailed;
    std::vector<std::uint8_t> record(280, 0);
    const std::string& found = files[search_++].first;
    // The name starts at byte 20 of the zeroed record; at most 259 bytes are copied, which leaves
    // byte 279 as the terminator.
    std::memcpy(record.data() + 20, found.data(), std::min<std::size_t>(found.size(), 259));
    memory_.write(arg(1), record);
    // A successful findfirst returns a search handle, a successful findnext returns 0.
    return name == "crt_findfirst" ? 1 : 0;
  }
  if (name == "crt_stat") {
    const File* file = find(bare(text_at(arg(0))));
    if (file == nullptr || file->stat_fails) return kFailed;
    std::vector<std::uint8_t> record(36, 0);
    std::memcpy(record.data() + 28, &file->time, 4);
    memory_.write(arg(1), record);
    return 0;
  }
  if (name == "crt_rename") {
    const std::string from = bare(text_at(arg(0)));
    const std::string to = bare(text_at(arg(1)));
    File* source = find(from);
    if (rename_fails || source == nullptr) return kFailed;
    // Copied before the erase, because source points into the vector being changed.
    File moved = *source;
    files.erase(std::find_if(files.begin(), files.end(), [&](const auto& entry) { return entry.first == from; }));
    // An existing target is overwritten in place; otherwise the renamed file moves to the end of
    // the search order.
    put(to, moved.bytes, moved.time);
    return 0;
  }
  if (name == "engine_004b82b0") {  // case-blind search: the address of the first match, or 0
    const std::string haystack = lower(text_at(arg(0)));
    const std::size_t at = haystack.find(lower(text_at(arg(1))));
    // Turns the offset into a guest address inside the haystack; an empty needle matches at its
    // start.
    return at == std::string::npos ? 0 : arg(0) + static_cast<std::uint32_t>(at);
  }
  if (name == "engine_004e8d10") {  // the card state query
    put_word(memory_, arg(1), runtime::guest::read_scalar<std::uint32_t>(memory_, 0x6A74C0));
    // Only one byte is read from the guest here, but the caller's result is a full word.
    put_word(memory_, arg(2), runtime::guest::read_scalar<std::uint8_t>(memory_, 0x6A74BC));
    return 1;
  }
  // Once the queued values run out, rand falls through to the fixed answers.
  if (name == "rand" && !rand_values.empty()) {
    const std::uint32_t value = rand_values.front();
    rand_values.erase(rand_values.begin());
    return value;
  }
  const auto fixed = answers.find(name);
  return fixed == answers.end() ? 0 : fixed->second;
}

void lay_card_texts(runtime::flat_memory::RetailMemory& memory) {
  struct Text {
    std::uint32_t pointer, address;
    const char* text;
  };
  // Each pointer word is set to its text's address. The texts lie 0x20 bytes apart, so one longer
  // than 31 characters would run into the next.
  for (const Text& t : {Text{0x52E35C, 0x5A0000, kCareerLabel}, Text{0x52E360, 0x5A0020, kReplayLabel},
                        Text{0x52E358, 0x5A0040, kParkLabel}, Text{0x52E37C, 0x5A0060, "A career"},
                        Text{0x52E380, 0x5A0080, "A replay"}, Text{0x52E384, 0x5A00A0, "A park"},
                        Text{0x52E388, 0x5A00C0, "Another"}}) {
    put_word(memory, t.pointer, t.address);
    put_text(memory, t.address, t.text);
  }
  put_text(memory, 0x5351E8, "%s%s");
  put_text(memory, 0x5351F0, "ZDCARD0000");
  put_text(memory, 0x5351E0, ".sav");
  put_text(memory, 0x535274, "*.sav");
  put_text(memory, 0x6A71BC, "");
  put_text(memory, 0x540C34, "");
  put_word(memory, 0x54B304, kFailed);
  // Both sets of icon addresses receive the same palette and frames.
  for (const std::uint32_t palette : {0x519244u, 0x519124u}) memory.write(palette, card_icon_bytes(0xA0, 32));
  for (const std::uint32_t frame : {0x5191C4u, 0x5190A4u}) memory.write(frame, card_icon_bytes(0x10, 128));
  for (const std::uint32_t frame : {0x519264u, 0x519144u}) memory.write(frame, card_icon_bytes(0x20, 128));
}

}  // namespace plankrun::testing
