/*
 * Carries out the retail game's file calls on host files. A table ties guest addresses to
 * handlers, which read their arguments from the guest's words and work on a fixed array of slots,
 * the slot's index being the guest's handle. Game files are looked up through the mods overlay,
 * read whole into memory and closed at once, so later seeks and reads touch only the slot. User
 * files keep an open stream, and only they can be written. Handlers report failure to the guest as
 * 0xFFFFFFFF.
 */
#include "kitdll/files/file_seams.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/files/game_path.h"
#include "kitdll/files/host_files.h"
#include "kitdll/files/mods_overlay.h"
#include "kitdll/files/standalone_files.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/host_seams.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kStartFolder = 0x6A71BC;  // recorded by the platform set-up
constexpr std::size_t kStartFolderSize = 256;
// Equal to the -1 of open_stream once cast, so both kinds of open fail with the same value.
constexpr std::uint32_t kFailed = 0xFFFFFFFF;

// A slot with a stream is a file slot; an open slot without one holds a whole
// game file in memory.
struct FileSlot {
  bool open = false;
  // The host path for a stream slot, which file_write needs for its lock test; the game path for a
  // slot in memory.
  std::string path;
  std::vector<std::uint8_t> data;
  // Used only without a stream. It may lie before the start or past the end of the data; file_read
  // copies nothing there.
  std::int64_t position = 0;
  std::FILE* file = nullptr;
};

std::array<FileSlot, kFileSlots> g_slots;

// Takes the lowest closed slot, so a closed handle's number is soon used again. The slot is not
// marked here: an open that fails later has nothing to undo.
std::optional<std::size_t> free_slot() {
  for (std::size_t slot = 0; slot < kFileSlots; ++slot) {
    if (!g_slots[slot].open) return slot;
  }
  return std::nullopt;
}

// The open slot a handle names.
FileSlot* open_slot(std::uint32_t handle) {
  // The handle is unsigned, so a failed open's 0xFFFFFFFF is turned away by the range test.
  if (handle >= kFileSlots || !g_slots[handle].open) return nullptr;
  return &g_slots[handle];
}

std::string folder_variable(const char* name) {
  const std::string value = platform::get_env_or(name, "");
  return value.empty() ? "." : value;
}

bool psx_textures() {
  const auto on = host_links().psx_textures;
  return on != nullptr && on();
}

// A game path of the PC texture folder ("NEWTEX/...", one leading '/' allowed).
bool in_texture_folder(const std::string& game_path) {
  // Eight characters cover a leading '/' plus the seven compared, so the substring is always full
  // length: "/newtex/a" is compared from index 1.
  if (game_path.size() < 8) return false;
  const std::size_t from = game_path[0] == '/' ? 1 : 0;
  return equal_ignoring_case(game_path.substr(from, 7), "NEWTEX/");
}

// The mods overlay, configured at the first game-file open that asks it.
void configure_overlay_once() {
  static bool configured = false;
  if (configured) return;
  // Set before the work, so the overlay is configured once whatever the outcome, and a later
  // change of the game folder variable does not reach it.
  configured = true;
  const std::string game_folder = folder_variable("PLANKRUN_GAME_DIR");
  const std::string settings = resolve_case(join_path(game_folder, "plankrun.ini"));
  // With an error code, a settings file that cannot be examined counts as absent instead of
  // throwing.
  std::error_code error;
  const bool present = std::filesystem::is_regular_file(settings, error);
  pn_overlay_configure(game_folder.c_str(), present ? settings.c_str() : nullptr);
}

// The game file to open: a mod's replacement when the overlay has one that
// opens, else the file under the data folder. Null when neither opens; `path`
// names what was opened (or tried last).
std::FILE* open_game_file(const std::string& game_path, std::string& path) {
  configure_overlay_once();
  char key[kOverlayKeySize];
  const PnOverlayEntry* entry = pn_overlay_lookup(game_path.c_str(), key, sizeof key);
  // Set before the replacement is tried, so after a failed replacement the path already names the
  // game's own file. The data folder is read again at each open.
  path = resolve_case(folder_variable("PLANKRUN_DATA_DIR") + "/" + game_path);
  if (entry != nullptr) {
    if (std::FILE* file = open_host_file(entry->path, "rb")) {
      if (pn_overlay_trace() >= 1) pn_log("mods: replaced %s <- %s", key, entry->path);
      path = entry->path;
      return file;
    }
    pn_log("mods: cannot read %s for %s; the game's own file is used", entry->path, key);
  } else if (pn_overlay_trace() >= 2 && key[0] != '\0') {
    pn_log("mods: open %s (not replaced)", key);
  }
  return open_host_file(path, "rb");
}

// The whole file, or nothing when its length cannot be found or it does not
// read whole. The file is closed in every case.
std::optional<std::vector<std::uint8_t>> read_whole(std::FILE* file) {
  std::optional<std::vector<std::uint8_t>> data;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
      // An empty file is a success with no bytes, distinct from the empty optional of a failed
      // read.
      if (bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) data = std::move(bytes);
    }
  }
  std::fclose(file);
  return data;
}

std::uint32_t open_game_data(std::uint32_t path_word) {
  // Found first, so a full table fails before any file is touched.
  const auto slot = free_slot();
  if (!slot) return kFailed;
  const auto text = guest_text(path_word);
  if (!text) return kFailed;
  // A drive prefix is cut off: "D:NEWTEX/A" becomes "NEWTEX/A" and is looked up under the data
  // folder.
  std::string game_path = text->size() >= 2 && (*text)[1] == ':' ? text->substr(2) : *text;
  game_path = to_slashes(game_path);

  // Tested before the overlay is asked, so a mod's replacement in this folder is left out as well.
  if (psx_textures() && in_texture_folder(game_path)) {
    if (log_files()) std::fprintf(stderr, "files: open %s -> left out (PSX textures)\n", game_path.c_str());
    return kFailed;
  }

  std::string path;
  std::FILE* file = open_game_file(game_path, path);
  // Taken before the log call can change errno.
  const int error = file != nullptr ? 0 : errno;
  if (log_files()) std::fprintf(stderr, "files: open %s -> %s (errno %d)\n", path.c_str(), file ? "ok" : "NOT FOUND", error);
  if (file == nullptr) return kFailed;

  auto data = read_whole(file);
  if (!data) return kFailed;
  g_slots[*slot] = FileSlot{true, game_path, std::move(*data), 0, nullptr};
  return static_cast<std::uint32_t>(*slot);
}

std::uint32_t open_user_file(std::uint32_t path_word, std::uint32_t mode) {
  const auto text = guest_text(path_word);
  if (!text) return kFailed;
  const std::string path = install_path(*text);
  // Mode 1 creates a missing file and appends to it. Mode 2, or a locked file, opens for reading
  // only and needs the file to exist.
  const char* open_mode = mode == 1 && !user_file_locked(path) ? "a+b" : "rb";
  return static_cast<std::uint32_t>(open_stream(path, open_mode));
}

std::uint32_t file_open(const SeamWords& words, const std::string&) {
  if (words.empty()) return kFailed;
  // A second word of 1 or 2 marks a user file; a lone path word or another value means game data.
  if (words.size() >= 2 && (words[1] == 1 || words[1] == 2)) return open_user_file(words[0], words[1]);
  return open_game_data(words[0]);
}

std::uint32_t file_append(const SeamWords& words, const std::string&) {
  if (words.empty()) return kFailed;
  const auto text = guest_text(words[0]);
  if (!text) return kFailed;
  const std::string path = install_path(*text);
  // A locked file fails here, whereas open_user_file falls back to reading it.
  if (user_file_locked(path)) return kFailed;
  return static_cast<std::uint32_t>(open_stream(path, "a+b"));
}

std::uint32_t file_remove(const SeamWords& words, const std::string&) {
  if (words.empty()) return kFailed;
  const auto text = guest_text(words[0]);
  if (!text) return kFailed;
  return remove_user_file(install_path(*text)) ? 0 : kFailed;
}

std::uint32_t file_seek(const SeamWords& words, const std::string&) {
  if (words.size() < 3) return kFailed;
  FileSlot* slot = open_slot(words[0]);
  if (slot == nullptr) return kFailed;
  // Signed, so the word 0xFFFFFFF0 moves 16 bytes back.
  const auto offset = static_cast<std::int32_t>(words[1]);
  const std::uint32_t origin = words[2];
  if (slot->file != nullptr) {
    if (std::fseek(slot->file, offset, static_cast<int>(origin)) != 0) return kFailed;
    return static_cast<std::uint32_t>(std::ftell(slot->file));
  }
  // The position is not held within the data. In a 100-byte file, origin 2 with offset -16 gives
  // 84; an unknown origin leaves the position as it was and returns it.
  switch (origin) {
    case 0:
      slot->position = offset;
      break;
    case 1:
      slot->position += offset;
      break;
    case 2:
      slot->position = static_cast<std::int64_t>(slot->data.size()) + offset;
      break;
    default:
      break;
  }
  return static_cast<std::uint32_t>(slot->position);
}

// A stream returns the bytes really read, but a slot in memory returns the full count even past
// the end. At position 90 of 100, a read of 32 copies 10 bytes, leaves the rest of the guest
// buffer untouched, returns 32 and moves to 122.
std::uint32_t file_read(const SeamWords& words, const std::string&) {
  if (words.size() < 3) return kFailed;
  FileSlot* slot = open_slot(words[0]);
  if (slot == nullptr) return kFailed;
  const std::uint32_t count = words[2];
  if (slot->file != nullptr) {
    std::byte* destination = arena::host_range(words[1], count, true);
    if (destination == nullptr) return kFailed;
    return static_cast<std::uint32_t>(std::fread(destination, 1, count, slot->file));
  }
  const auto length = static_cast<std::int64_t>(slot->data.size());
  if (slot->position >= 0 && slot->position < length) {
    const auto copied = static_cast<std::uint64_t>(std::min<std::int64_t>(count, length - slot->position));
    // Only the bytes copied must be writable guest memory, not the whole count asked for.
    std::byte* destination = arena::host_range(words[1], copied, true);
    if (destination == nullptr) return kFailed;
    std::memcpy(destination, slot->data.data() + slot->position, copied);
  }
  slot->position += count;
  return count;
}

std::uint32_t file_write(const SeamWords& words, const std::string&) {
  if (words.size() < 3) return kFailed;
  FileSlot* slot = open_slot(words[0]);
  // The lock is tested at each write, so a file locked after its opening is refused too.
  if (slot == nullptr || slot->file == nullptr || user_file_locked(slot->path)) return kFailed;
  const std::uint32_t count = words[2];
  const std::byte* source = arena::host_range(words[1], count, false);
  if (source == nullptr) return kFailed;
  const auto written = static_cast<std::uint32_t>(std::fwrite(source, 1, count, slot->file));
  // Each write reaches the host file at once rather than at the close.
  std::fflush(slot->file);
  if (log_files()) std::fprintf(stderr, "files: write %u of %u bytes\n", written, count);
  return written;
}

std::uint32_t file_close(const SeamWords& words, const std::string&) {
  if (words.empty()) return kFailed;
  FileSlot* slot = open_slot(words[0]);
  if (slot == nullptr) return kFailed;
  // The slot owns its stream, so it is closed before the reset below drops the pointer; the reset
  // also frees data held in memory and makes the slot free.
  if (slot->file != nullptr) {
    std::fclose(slot->file);
    if (log_files()) std::fprintf(stderr, "files: close %s\n", slot->path.c_str());
  }
  *slot = FileSlot{};
  return 0;
}

// Both functions below search this table, so a new seam needs one row. Each handler checks its own
// word count.
constexpr SeamRow kFileSeams[] = {
    {kFileRemove, file_remove}, {kFileOpen, file_open}, {kFileAppend, file_append}, {kFileSeek, file_seek},
    {kFileRead, file_read},     {kFileWrite, file_write}, {kFileClose, file_close},
};

}  // namespace

bool has_file_seam(std::uint32_t address) { return find_seam_row(kFileSeams, address) != nullptr; }

bool call_file_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  return call_seam_row(kFileSeams, address, words, text, result);
}

std::int32_t open_stream(const std::string& path, const char* mode) {
  const auto slot = free_slot();
  if (!slot) return -1;
  std::FILE* file = open_host_file(path, mode);
  if (log_files()) {
    // Only the log's wording depends on this: "rb" is logged as a read, "r+b" and "a+b" as writes.
    const bool reading = mode[0] == 'r' && mode[1] != '+';
    std::fprintf(stderr, "files: %s %s (%s) -> %s\n", reading ? "read" : "write", path.c_str(), mode,
                 file ? "ok" : "FAILED");
  }
  if (file == nullptr) return -1;
  // From here the slot owns the stream, until file_close.
  g_slots[*slot] = FileSlot{true, path, {}, 0, file};
  return static_cast<std::int32_t>(*slot);
}

std::string install_path(const std::string& guest_text) {
  // A colon anywhere or a leading slash of either kind makes a path complete; "SAVE\A" is instead
  // joined to the start folder, which is read from guest memory on each call.
  const bool complete = guest_text.find(':') != std::string::npos ||
                        (!guest_text.empty() && (guest_text[0] == '/' || guest_text[0] == '\\'));
  if (complete) return host_file_path(guest_text);
  const std::string start = arena::read_text(kStartFolder, kStartFolderSize - 1).value_or("");
  return host_file_path(join_path(start, guest_text));
}

}  // namespace plankrun::kitdll
