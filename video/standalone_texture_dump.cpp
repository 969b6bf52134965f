/*
 * Each full upload is reduced to a texture key; row_for turns a new key into an index row and a
 * PNG, and the texture id's Handle keeps a pointer to that row. Draws and sprites follow the same
 * pointer to add use, wrap and modulate flags. Every 60th present writes pending results and may
 * walk the surfaces once their number has settled. All hooks share the one unlocked State g, which
 * start resets, so start has to run first. What fails to reach the disk stays pending for the next
 * flush.
 */
#include "video/standalone_texture_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/library.h"
#include "shared/hal/texture_key_text.h"
#include "shared/whole_file/whole_file.h"
#include "video/png_writer.h"
#include "video/texture_convert.h"
#include "video/texture_dump_index.h"

namespace plankrun::video::texdump {

namespace {

namespace fs = std::filesystem;

// The values index kSeenWords, so both lists must keep the same order.
enum SeenKind : std::uint8_t { kDraw = 0, kWalk = 1 };
constexpr const char* kSeenWords[] = {"draw", "walk"};

// Bounds the cost of on_draw: a key whose draws have shown nothing but rhw 1.0 is scanned at most
// 64 times per handle before its vertices are left alone.
constexpr std::uint32_t kMaxDrawChecks = 64;
// Ample for what walk keeps: 256 x 256 at 4 bytes a pixel needs 262144 bytes.
constexpr std::size_t kWalkBuffer = 1048576;

// One live HAL texture id.
struct Handle {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t format = 0;
  std::uint64_t last_key = 0;
  // Null until a full upload has been converted, and again after one that could not be; draws are
  // ignored meanwhile.
  Row* row = nullptr;  // the row of the last key, in g_rows (map nodes stay put)
  std::uint32_t uploads = 0;
  std::vector<std::uint64_t> keys;  // distinct keys uploaded, in order of first appearance
  // A count, not a flag: a handle that goes from 2 keys to 3 gets a further line.
  std::uint32_t reported = 0;       // keys last written to volatile.tsv
  std::uint32_t draw_checks = 0;    // vertex scans for the current key
};

// The dump's whole state; `start` makes it afresh.
struct State {
  bool on = false;
  std::string dir;
  std::string tag = "run";
  Surfaces surfaces;
  std::uint32_t walk_after = 120;
  Rows rows;
  std::map<std::uint32_t, Handle> handles;
  std::map<std::uint32_t, std::uint32_t> walked;  // surface id -> its change count at its last walk
  // Holds each key and kind once per run, so a repeated sighting adds no second line to seen.tsv.
  std::set<std::pair<std::uint64_t, std::uint8_t>> seen_written;
  std::vector<std::pair<std::uint64_t, std::uint8_t>> seen_pending;
  // The surface count at the last walk; the starting value stands for no walk yet.
  std::uint32_t walked_count = 0xFFFFFFFFu;
  bool dirty = false;
  std::uint32_t uploads = 0, partial = 0, new_keys = 0, png_failed = 0;
  std::uint32_t presents = 0, stable = 0, last_count = 0;
  // Time over the whole run, since the last present, and the largest such share of one frame.
  std::uint64_t spent = 0, frame = 0, worst = 0;  // nanoseconds
  std::vector<std::uint8_t> packed;               // a re-packed upload
};

// Rows and the handles pointing into them live in the same object, so replacing g drops both
// together.
State g;
bool g_exit_registered = false;

// Adds the time from its making to its end to the dump's totals, also when
// the scope is left by an exception.
class Spend {
 public:
  // Scopes must not nest, or the inner time would be added twice.
  Spend() : start_(platform::monotonic_ns()) {}
  Spend(const Spend&) = delete;
  Spend& operator=(const Spend&) = delete;
  ~Spend() {
    const std::uint64_t spent = platform::monotonic_ns() - start_;
    g.spent += spent;
    g.frame += spent;
  }

 private:
  std::uint64_t start_;
};

double ms_of(std::uint64_t ns) { return static_cast<double>(ns) / 1e6; }

std::string path_of(const char* name) { return g.dir + "/" + name; }

// Gives 2 for every other format, so on_texture_update calls it only after direct_format has
// accepted the value.
std::uint32_t bytes_per_pixel(std::uint32_t format) { return format == PN_TEXTURE_BGRA8888 ? 4 : 2; }
bool direct_format(std::uint32_t format) { return format >= 1 && format <= 4; }

// A key can be noted once as walked and once as drawn, because the kind is part of the set's
// entry.
void note_seen(std::uint64_t key, SeenKind kind) {
  if (g.seen_written.insert({key, kind}).second) g.seen_pending.emplace_back(key, kind);
}

// Returns the row of a key, making it on first sight. A known key comes back at once, without
// conversion or file access. Null means the pixels could not be converted, and then nothing is
// stored. The returned pointer stays good while g.rows keeps the entry.
Row* row_for(std::uint64_t key, std::int32_t width, std::int32_t height, std::uint32_t format,
             const void* pixels, std::size_t bytes) {
  if (const auto found = g.rows.find(key); found != g.rows.end()) return &found->second;
  hal::texture::Alpha alpha = hal::texture::Alpha::opaque;
  const std::vector<std::uint8_t> rgba = hal::texture::to_rgba8(width, height, format, pixels, bytes, alpha);
  if (rgba.empty()) return nullptr;
  Row row;
  row.width = width;
  row.height = height;
  row.format = format;
  row.alpha = alpha;
  row.tag = g.tag;
  const std::string picture = path_of((hal::texture_key_text(key) + ".png").c_str());
  // A picture already in the folder is left as it is, since its name is its key. A failed write is
  // only counted; the row is still added.
  std::error_code error;
  // Written during play, where waiting for the disk would stall the frame (so
  // is the index): a power cut may lose the newest of them.
  if (!fs::exists(picture, error) &&
      !standalone_write_png(picture.c_str(), width, height, 4, rgba.data(), files::Flush::kLeftToSystem)) {
    ++g.png_failed;
  }
  ++g.new_keys;
  g.dirty = true;
  return &g.rows.emplace(key, std::move(row)).first->second;
}

// Marks every key the handle has shown, the first one included, because the first was stored
// before the handle was known to change pictures.
void set_volatile(const Handle& handle) {
  for (const std::uint64_t key : handle.keys) {
    const auto row = g.rows.find(key);
    if (row != g.rows.end() && !row->second.is_volatile) {
      row->second.is_volatile = true;
      g.dirty = true;
    }
  }
}

// The use, wrap and modulate-2x flags of one draw of a handle's picture.
void note_draw(Handle& handle, std::uint32_t flags, std::uint8_t use) {
  Row& row = *handle.row;
  // Bit 1 records that the flag was set and bit 2 that it was clear. The bits accumulate: a
  // picture drawn once with PN_DRAW_WRAP and once without ends with wrap 3.
  const std::uint8_t wrap = (flags & PN_DRAW_WRAP) != 0 ? 1 : 2;
  const std::uint8_t mod2x = (flags & PN_DRAW_MODULATE2X) != 0 ? 1 : 2;
  // Compared afterwards so that a draw which teaches nothing new does not cause the index to be
  // rewritten.
  const Row before = row;
  row.use |= use;
  row.wrap |= wrap;
  row.mod2x |= mod2x;
  if (row.use != before.use || row.wrap != before.wrap || row.mod2x != before.mod2x) g.dirty = true;
}

// A non-null result also proves that state and the handle's row are non-null, which on_draw and
// on_sprite rely on.
Handle* drawn_handle(const PnHalDrawState* state) {
  if (state == nullptr || state->texture == 0) return nullptr;
  const auto found = g.handles.find(state->texture);
  if (found == g.handles.end() || found->second.row == nullptr) return nullptr;
  return &found->second;
}

std::string caps_text(const std::map<std::uint32_t, std::uint32_t>& caps) {
  std::string text;
  // The longest item is 23 characters: 3 for the prefix, 8 hex digits, 2 for the separator and 10
  // decimal digits.
  char item[48];
  for (const auto& [word, count] : caps) {
    std::snprintf(item, sizeof item, " 0x%x x%u", word, count);
    text += item;
  }
  return text;
}

// Looks through the game library's surfaces for pictures no upload has shown. It needs both
// surface functions, which on_present checks. Surfaces unchanged since their last walk are passed
// over, so a later walk costs less than the first.
void walk() {
  const std::uint64_t began = platform::monotonic_ns();
  std::uint32_t count = g.surfaces.list(nullptr, nullptr, nullptr, 0);
  std::vector<std::uint32_t> ids(count), changes(count), caps(count);
  // The first call only asks for the number; the smaller of the two counts keeps the loop inside
  // the arrays.
  count = std::min(count, g.surfaces.list(ids.data(), changes.data(), caps.data(), count));
  std::vector<std::uint8_t> texels(kWalkBuffer);
  std::map<std::uint32_t, std::uint32_t> caps_seen;
  std::set<std::uint64_t> keys;
  std::uint32_t with_format = 0, already_drawn = 0, new_to_index = 0, skipped = 0, over = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto walked = g.walked.find(ids[i]);
    if (walked != g.walked.end() && walked->second == changes[i]) continue;
    // Stored before the texels are read, so a surface that is skipped or too large is not tried
    // again until its change count moves.
    g.walked[ids[i]] = changes[i];
    std::uint32_t width = 0, height = 0, format = 0;
    if (!g.surfaces.texels(ids[i], &width, &height, &format, texels.data(), kWalkBuffer) || width == 0 ||
        height == 0 || format == 0) {
      ++skipped;
      continue;
    }
    if (width >= 257 || height >= 257) {
      ++over;
      continue;
    }
    ++with_format;
    ++caps_seen[caps[i]];
    const std::size_t bytes = static_cast<std::size_t>(width) * height * bytes_per_pixel(format);
    const auto w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
    const std::uint64_t key = pn_hal_texture_key(w, h, format, texels.data(), bytes);
    // Several surfaces can hold the same picture; it is counted once.
    if (!keys.insert(key).second) continue;
    // Asked before row_for, which would add the key and make it look known.
    const bool known = g.rows.count(key) != 0;
    Row* row = row_for(key, w, h, format, texels.data(), bytes);
    if (row == nullptr) continue;
    // The walk leaves seen untouched, so a later upload of the same picture still gets its own
    // draw line.
    if (row->seen) {
      ++already_drawn;
    } else {
      note_seen(key, kWalk);
      if (!known) ++new_to_index;
    }
  }
  std::printf("texdump: walk at present %u: %u surfaces in the store, %u with a texture format (caps:%s), %u "
              "distinct keys already drawn, %u only walked (%u new to the index), %u skipped, %u over 256; %.0f ms\n",
              g.presents, count, with_format, caps_text(caps_seen).c_str(), already_drawn,
              static_cast<std::uint32_t>(keys.size()) - already_drawn, new_to_index, skipped, over,
              ms_of(platform::monotonic_ns() - began));
  std::fflush(stdout);
  flush();
}

void seen_flush() {
  if (g.seen_pending.empty()) return;
  std::string lines;
  for (const auto& [key, kind] : g.seen_pending) {
    lines += g.tag + '\t' + hal::texture_key_text(key) + '\t' + kSeenWords[kind] + '\n';
  }
  // Pending entries are dropped only after a successful append, so a failed one is repeated at the
  // next flush.
  if (files::append_to_file(path_of("seen.tsv"), lines)) g.seen_pending.clear();
}

// Writes a line for each texture id that has shown at least two pictures and gained one since its
// last line. The new counts are stored only once the append has succeeded, which is why they are
// collected in reported first.
void volatile_flush() {
  std::string lines;
  std::vector<std::pair<Handle*, std::uint32_t>> reported;
  for (auto& [id, handle] : g.handles) {
    const auto keys = static_cast<std::uint32_t>(handle.keys.size());
    if (keys < 2 || keys == handle.reported) continue;
    char line[512];
    std::snprintf(line, sizeof line, "%s\t%u\t%dx%d\t%s\t%u\t%u\t%s\t%s\n", g.tag.c_str(), id, handle.width,
                  handle.height, format_text(handle.format), keys, handle.uploads,
                  hal::texture_key_text(handle.keys.front()).c_str(),
                  hal::texture_key_text(handle.last_key).c_str());
    lines += line;
    reported.emplace_back(&handle, keys);
  }
  if (lines.empty() || !files::append_to_file(path_of("volatile.tsv"), lines)) return;
  for (const auto& [handle, keys] : reported) handle->reported = keys;
}

// A single separator is kept, so "/" stays the root while "dump//" becomes "dump".
std::string trimmed_folder(std::string folder) {
  while (folder.size() >= 2 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

bool start(void* game_library) {
  Surfaces surfaces;
  surfaces.list = platform::library_function<PnSurfaceListFn>(game_library, kit_abi::kSurfaceList);
  surfaces.texels = platform::library_function<PnSurfaceFn>(game_library, kit_abi::kSurfaceTexels);
  return start(surfaces);
}

bool start(const Surfaces& surfaces) {
  // Reset before the setting is read, so a start that leaves the dump off also discards an earlier
  // run's state.
  g = State{};
  const auto folder = platform::get_env("PN_TEXTURE_DUMP");
  if (!folder || folder->empty()) return false;
  g.dir = trimmed_folder(*folder);
  std::error_code error;
  // The error is not looked at, because the folder may exist already; the is_directory test below
  // decides.
  fs::create_directory(g.dir, error);
  if (!fs::is_directory(g.dir, error)) {
    std::fprintf(stderr, "texdump: cannot use %s\n", g.dir.c_str());
    g = State{};
    return false;
  }
  if (const auto tag = platform::get_env("PN_TEXTURE_DUMP_TAG"); tag && !tag->empty()) {
    g.tag = tag_text(*tag);
  }
  if (const auto walk_after = platform::get_env("PN_TEXTURE_DUMP_WALK"); walk_after && !walk_after->empty()) {
    // Text that is not a number gives 0, which on_present takes as no walking.
    g.walk_after = static_cast<std::uint32_t>(std::strtoul(walk_after->c_str(), nullptr, 10));
  }
  g.surfaces = surfaces;
  const std::string index = path_of("index.tsv");
  if (fs::exists(index, error)) {
    const files::WholeRead read = files::read_whole_file(index);
    if (read.fault == files::ReadFault::kNone) {
      g.rows = parse_index(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    } else {
      std::fprintf(stderr, "texdump: %s\n", files::read_fault_message(read.fault, "index", index).c_str());
    }
  }
  g.on = true;
  // Registered once however often start runs; at_exit itself returns when the dump is off.
  if (!g_exit_registered) g_exit_registered = std::atexit(at_exit) == 0;
  std::printf("texdump: %s, tag %s, %zu keys in the index, walk after %u presents%s\n", g.dir.c_str(), g.tag.c_str(),
              g.rows.size(), g.walk_after,
              surfaces.list == nullptr || surfaces.texels == nullptr ? " (the DLL cannot walk the store)" : "");
  std::fflush(stdout);
  return true;
}

bool on() { return g.on; }

void on_texture_create(std::uint32_t id, const PnHalTextureDesc* desc) {
  if (!g.on || desc == nullptr) return;
  Handle& handle = g.handles[id];
  // An id may be used again, so nothing learned about its former texture may carry over.
  handle = Handle{};
  handle.width = desc->width;
  handle.height = desc->height;
  handle.format = desc->format;
}

void on_texture_update(std::uint32_t id, const PnHalRect* rect, const void* pixels, std::int32_t pitch) {
  if (!g.on) return;
  Spend spend;
  const auto found = g.handles.find(id);
  if (found == g.handles.end()) return;
  Handle& handle = found->second;
  // Only an upload of the whole picture gives a key for the whole picture; anything else is
  // counted as partial and leaves the handle's last key in force.
  const bool full = direct_format(handle.format) && rect != nullptr && pixels != nullptr && rect->x == 0 &&
                    rect->y == 0 && rect->width == handle.width && rect->height == handle.height &&
                    handle.width > 0 && handle.height > 0;
  if (!full) {
    ++g.partial;
    return;
  }
  const std::size_t row_bytes = static_cast<std::size_t>(handle.width) * bytes_per_pixel(handle.format);
  const std::size_t bytes = row_bytes * static_cast<std::size_t>(handle.height);
  const void* packed = pixels;
  // Padding between rows must not enter the key. With width 3 at 2 bytes a pixel a row has 6
  // bytes; a pitch of 8 leaves 2 bytes that the copy drops.
  if (static_cast<std::int64_t>(pitch) != static_cast<std::int64_t>(row_bytes)) {
    g.packed.resize(bytes);
    const auto* source = static_cast<const std::uint8_t*>(pixels);
    for (std::int32_t y = 0; y < handle.height; ++y) {
      std::memcpy(g.packed.data() + static_cast<std::size_t>(y) * row_bytes,
                  source + static_cast<std::ptrdiff_t>(y) * pitch, row_bytes);
    }
    packed = g.packed.data();
  }
  const std::uint64_t key = pn_hal_texture_key(handle.width, handle.height, handle.format, packed, bytes);
  ++g.uploads;
  ++handle.uploads;
  // The same picture again needs no work, unless its earlier conversion gave no row.
  if (handle.row != nullptr && key == handle.last_key) return;
  handle.last_key = key;
  handle.draw_checks = 0;
  handle.row = row_for(key, handle.width, handle.height, handle.format, packed, bytes);
  if (handle.row == nullptr) return;
  if (!handle.row->seen) {
    handle.row->seen = true;
    note_seen(key, kDraw);
  }
  // Going from picture A to B and back to A leaves two keys. From the second key on, each new one
  // runs set_volatile again so that it is marked too.
  if (std::find(handle.keys.begin(), handle.keys.end(), key) == handle.keys.end()) {
    handle.keys.push_back(key);
    if (handle.keys.size() >= 2) set_volatile(handle);
  }
}

void on_texture_destroy(std::uint32_t id) {
  if (!g.on) return;
  // The handle holds the only record of its several keys, so its volatile line has to be written
  // before it is erased.
  flush();
  g.handles.erase(id);
}

// Sets bit 1 of use when some vertex has an rhw other than 1.0 and bit 2 when the scan finds none.
// Once bit 1 is known no more scans are made, and use 0 then leaves the row's field as it was.
void on_draw(const PnHalDrawState* state, const PnHalVertex* vertices, std::uint32_t count) {
  if (!g.on) return;
  Spend spend;
  Handle* handle = drawn_handle(state);
  if (handle == nullptr) return;
  std::uint8_t use = 0;
  if ((handle->row->use & 1) == 0 && handle->draw_checks < kMaxDrawChecks) {
    ++handle->draw_checks;
    use = 2;
    for (std::uint32_t i = 0; i < count && vertices != nullptr; ++i) {
      if (!(vertices[i].rhw == 1.0f)) {  // a NaN is not 1.0 either
        use = 1;
        break;
      }
    }
  }
  note_draw(*handle, state->flags, use);
}

void on_sprite(const PnHalDrawState* state) {
  if (!g.on) return;
  Handle* handle = drawn_handle(state);
  // Sprites count as flat use without a vertex scan.
  if (handle != nullptr) note_draw(*handle, state->flags, 2);
}

void on_present() {
  if (!g.on) return;
  Spend spend;
  // Spend adds its time when this function returns, after the reset, so a flush or walk made here
  // is charged to the following frame.
  g.worst = std::max(g.worst, g.frame);
  g.frame = 0;
  ++g.presents;
  if (g.presents % 60 != 0) return;
  if (g.walk_after != 0 && g.surfaces.list != nullptr) {
    const std::uint32_t count = g.surfaces.list(nullptr, nullptr, nullptr, 0);
    // Grows by 60 for each check that finds the same count. With walk_after 120 and a steady
    // non-zero count from the beginning, it is 0 at present 60, 60 at 120 and 120 at 180, where
    // the walk happens.
    g.stable = count == g.last_count ? g.stable + 60 : 0;
    g.last_count = count;
    // A count already walked is not walked again until it changes.
    if (g.stable >= g.walk_after && count != g.walked_count) {
      g.walked_count = count;
      if (g.surfaces.texels != nullptr) walk();
    }
  }
  flush();
}

void flush() {
  if (!g.on) return;
  // The index is written whole to a second file and then put in place of the old one, so a failed
  // write leaves the old index intact. dirty is cleared only after the replacement.
  if (g.dirty) {
    const std::string index = path_of("index.tsv");
    const std::string temporary = index + ".tmp";
    if (!files::write_whole_file(temporary, index_text(g.rows))) {
      std::error_code ignored;
      fs::remove(temporary, ignored);  // the old index stays; the next flush tries again
    } else if (files::replace_with(temporary, index, files::Flush::kLeftToSystem)) {
      g.dirty = false;
    }
  }
  seen_flush();
  volatile_flush();
}

void at_exit() {
  if (!g.on) return;
  flush();
  std::printf("texdump: %s: %u uploads (%u partial), %zu keys in the index (%u new this run, %u PNG failed); %.0f ms "
              "in the dump, the worst frame %.1f ms\n",
              "at exit", g.uploads, g.partial, g.rows.size(), g.new_keys, g.png_failed, ms_of(g.spent),
              ms_of(std::max(g.worst, g.frame)));
  std::fflush(stdout);
  // Cleared last, because flush does nothing once the dump is off; hooks called later return at
  // once.
  g.on = false;
}

}  // namespace plankrun::video::texdump
