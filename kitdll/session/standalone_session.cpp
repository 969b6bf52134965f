/*
 * Drives a run from two hooks. session_after_poll writes scripted keys, reports watched words and
 * applies pokes; session_on_delivery counts deliveries, dumps images, writes trace records and
 * finally ends the process. Both work on the one Session object, whose settings are read by
 * started() at first use. session_overrides answers start-up media calls from the same state, so
 * the movie skip can be switched off during the run.
 */
#include "kitdll/session/standalone_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/fixed_seams.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/session/block_hash.h"
#include "kitdll/session/session_settings.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kKeyboardState = 0x6A43E4;
constexpr std::uint32_t kHeapBoundWords[4] = {0x56A97C, 0x56A980, 0x56A984, 0x56A988};
constexpr std::uint32_t kHeapDumpBefore = 32;
constexpr std::uint32_t kHeapDumpBytes = 0x5E0000;
// Serves as the "previous value" of a word not yet read, so the first successful read is normally
// logged as a change.
constexpr std::uint32_t kUnwatched = 0xDEADBEEF;
constexpr char kTraceMagic[8] = {'P', 'N', 'S', 'E', 'S', 'S', '1', '\0'};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Watch {
  std::uint32_t address = 0;
  std::uint32_t last = kUnwatched;
  bool skipped = false;  // reported as not committed
};

// The whole state sits in one object so that reset_session can replace it by a single assignment.
struct Session {
  explicit Session(SessionSeams given) : seams(std::move(given)) {}

  SessionSeams seams;
  bool started = false;
  SessionSettings settings;
  bool trace_on = false;
  File trace;
  std::uint32_t deliveries = 0;
  // Polls finished so far, so during a poll it is that poll's number, counted from 0.
  std::uint32_t polls = 0;
  std::vector<std::uint32_t> record;
  std::unique_ptr<RegionHasher> hasher;
  bool watch_read = false;
  std::vector<Watch> watches;
  // Empty until session_overrides first needs it, then kept for the rest of the session.
  std::optional<bool> music;
};

Session& session() {
  static Session value(SessionSeams{process_environment(), [](int code) { std::exit(code); }});
  return value;
}

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void put_word(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void open_trace(Session& s) {
  const std::string path = session_path_in("session.trace");
  s.trace.reset(std::fopen(path.c_str(), "wb"));
  if (!s.trace) {
    log_error_line("session: cannot write %s\n", path.c_str());
    return;
  }
  // Eight magic bytes and six words make the 32 bytes of kTraceHeaderBytes.
  std::vector<std::uint8_t> header(kTraceMagic, kTraceMagic + sizeof kTraceMagic);
  for (std::uint32_t word : {kTraceBlockBytes, s.settings.every, kTraceBlocks, 1u, kTracedStart, kTracedBytes}) {
    put_word(header, word);
  }
  std::fwrite(header.data(), 1, header.size(), s.trace.get());
  std::fflush(s.trace.get());
  // Two leading words, the delivery and the poll count, plus 588 block hashes make the 590 words
  // of a record.
  s.record.assign(kTraceRecordWords, 0);
  s.hasher = std::make_unique<RegionHasher>(s.settings.masks, s.settings.normalise);
  // Set only once the file is open. If opening fails, session_on_delivery returns at once, so
  // deliveries are not counted and the run is not stopped at trace_count.
  s.trace_on = true;
  log_line("session: trace %u deliveries, every %u, %zu key events\n", s.settings.trace_count, s.settings.every,
           s.settings.keys.size());
}

Session& started() {
  Session& s = session();
  if (s.started) return s;
  s.started = true;
  // The settings must be in place before open_trace, which takes the log folder, the masks and the
  // normalise switch from them.
  s.settings = read_session_settings(s.seams.environment);
  if (s.settings.trace_count > 0) open_trace(s);
  return s;
}

bool store_byte(std::uint32_t address, std::uint8_t value) {
  std::byte* host = arena::host_range(address, 1, true);
  if (host == nullptr) return false;
  *host = static_cast<std::byte>(value);
  return true;
}

void press_keys(const Session& s, std::uint32_t poll) {
  for (const SessionKey& key : s.settings.keys) {
    // Keeps the write inside the 256 bytes that start at kKeyboardState.
    if (key.key >= 256) continue;
    // The key is written as down at every poll of its hold and cleared once: poll 100 held for 3
    // is down at 100, 101 and 102 and released at 103. The 64-bit sum cannot wrap.
    const std::uint64_t release = std::uint64_t{key.poll} + key.held_polls;
    if (poll >= key.poll && poll < release) {
      store_byte(kKeyboardState + key.key, 128);
    } else if (poll == release) {
      store_byte(kKeyboardState + key.key, 0);
    }
  }
}

void check_watches(Session& s, std::uint32_t poll) {
  if (!s.watch_read) {
    s.watch_read = true;
    for (std::uint32_t address : parse_watch_words(s.seams.environment("PN_WATCH_WORDS").value_or(""))) {
      s.watches.push_back({address});
    }
  }
  // An uncommitted word is reported once but tried again at every poll, so its changes are logged
  // if it becomes readable later.
  for (Watch& watch : s.watches) {
    const std::optional<std::uint32_t> value = arena::read_word(watch.address);
    if (!value) {
      if (!watch.skipped) log_line("session: watch word %08x is not committed guest memory; skipped\n", watch.address);
      watch.skipped = true;
      continue;
    }
    if (*value == watch.last) continue;
    log_line("watch poll %u: %08x %08x -> %08x\n", poll, watch.address, watch.last, *value);
    watch.last = *value;
  }
}

void apply_pokes(const Session& s, std::uint32_t poll) {
  for (const SessionPoke& poke : s.settings.pokes) {
    if (poke.poll != poll) continue;
    std::byte* host = arena::host_range(poke.address, 4, true);
    if (host == nullptr) {
      log_line("session: poke at poll %u: %08x is not committed guest memory; skipped\n", poll, poke.address);
      continue;
    }
    // memcpy because a poke address need not be word-aligned.
    std::memcpy(host, &poke.value, 4);
    log_line("poke at poll %u: %08x = %08x\n", poll, poke.address, poke.value);
  }
}

// Takes the lowest low and the highest high of two heaps, so one range spans both. A bound that
// cannot be read counts as 0; if that is a low bound, the minimum is 0, applies() is false and
// words are hashed as they are.
HeapBounds heap_bounds() {
  std::uint32_t bound[4];
  for (int i = 0; i < 4; ++i) bound[i] = arena::read_word(kHeapBoundWords[i]).value_or(0);
  return {std::min(bound[0], bound[2]), std::max(bound[1], bound[3])};
}

void write_record(Session& s, std::uint32_t delivery) {
  s.record[0] = delivery;
  s.record[1] = s.polls;
  const HeapBounds heap = heap_bounds();
  static const std::vector<std::byte> zeros(kTraceBlockBytes);
  for (std::uint32_t block = 0; block < kTraceBlocks; ++block) {
    const std::uint32_t start = kTracedStart + block * kTraceBlockBytes;
    // The last block is shorter: 587 full blocks leave 0x7E3C bytes (32316) of the traced range.
    const std::uint32_t bytes = std::min(kTraceBlockBytes, kTracedStart + kTracedBytes - start);
    const std::byte* data = arena::host_range(start, bytes, false);
    // A block that is not fully committed is hashed as zeros, so the record keeps its fixed
    // layout.
    s.record[2 + block] = s.hasher->hash(start, data != nullptr ? data : zeros.data(), bytes, heap);
  }
  std::fwrite(s.record.data(), 4, s.record.size(), s.trace.get());
  // Flushed per record so that what was traced survives if the process ends abruptly.
  std::fflush(s.trace.get());
}

// Writes the guest range into a new file; false when it cannot be opened.
bool dump_range(const std::string& path, std::uint32_t start, std::uint32_t bytes, bool with_header) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  if (with_header) {
    const std::uint32_t header[2] = {start, bytes};
    std::fwrite(header, 4, 2, file.get());
  }
  const std::byte* data = arena::host_range(start, bytes, false);
  if (data != nullptr) {
    std::fwrite(data, 1, bytes, file.get());
  } else {
    log_error_line("session: %s: guest %08x..%08x is not all committed; written as zeros\n", path.c_str(), start,
                   start + bytes);
    // Zeros keep the file at its full length, so offsets in it still match guest addresses.
    const std::vector<char> zeros(bytes);
    std::fwrite(zeros.data(), 1, zeros.size(), file.get());
  }
  return true;
}

void dump_images(std::uint32_t delivery) {
  const std::string image = session_path_in("session_" + std::to_string(delivery) + ".img");
  if (dump_range(image, kTracedStart, kTracedBytes, false)) {
    log_line("session: dumped the image at delivery %u to %s\n", delivery, image.c_str());
  }
  const auto booting = host_links().booting;
  // The heap is dumped only while the host reports that it is booting; the image is dumped in
  // either case.
  if (booting == nullptr || !booting()) return;
  const std::string heap = session_path_in("session_" + std::to_string(delivery) + ".heap");
  // The range starts 32 bytes before the zone block, and the file begins with its start address
  // and size, which the image file leaves out.
  dump_range(heap, standalone_zone_block() - kHeapDumpBefore, kHeapDumpBytes, true);
}

}  // namespace

// The assignment destroys the old trace handle, which closes its file; settings are read anew at
// the next hook.
void reset_session(SessionSeams seams) { session() = Session(std::move(seams)); }

// Uses session() rather than started(), because open_trace calls it while started() is still
// running. Without a trace the folder is never read and the name is returned alone.
std::string session_path_in(const std::string& name) {
  const std::string& folder = session().settings.log_dir;
  return folder.empty() ? name : folder + "/" + name;
}

bool session_overrides(std::uint32_t address, bool flag, std::uint32_t& result) {
  // Leaves before started(), so calls to other addresses do not trigger the reading of the
  // settings.
  if (!session_may_override(address)) return false;
  Session& s = started();
  if (!s.music) s.music = session_number(s.seams.environment, "PLANKRUN_PLAY_MUSIC", 0) != 0;
  // With music on, a movie call whose flag is set is not answered, even while movies are skipped.
  if (address == kStartBinkMovie && flag && *s.music) return false;
  // This call is never answered itself; with music on it marks the point from which movies are no
  // longer skipped.
  if (address == kFrontDisplayScreen) {
    if (*s.music) s.settings.skip_movies = false;
    return false;
  }
  if (!s.settings.skip_movies) return false;
  result = 0;
  return true;
}

void session_after_poll() {
  Session& s = started();
  const std::uint32_t poll = s.polls;
  // Watches run before pokes, so a poked value shows up in the watch log at the next poll, while a
  // key written here is seen at once.
  press_keys(s, poll);
  check_watches(s, poll);
  apply_pokes(s, poll);
  ++s.polls;
}

void session_on_delivery() {
  Session& s = started();
  if (!s.trace_on) return;
  // Deliveries count from 1. With trace_count 4 and every 2, records are written at 2 and 4, and
  // the run stops at 4.
  const std::uint32_t delivery = ++s.deliveries;
  if (delivery == s.settings.dump[0] || delivery == s.settings.dump[1]) dump_images(delivery);
  if (delivery % s.settings.every == 0) write_record(s, delivery);
  // Last, because session_stop does not return: the final delivery still gets its dump and record.
  if (delivery >= s.settings.trace_count) session_stop();
}

void session_end_movie_skip() { started().settings.skip_movies = false; }

void session_stop() {
  Session& s = started();
  // The trace is closed before "session.done" is created, so whoever waits for that file finds the
  // trace complete.
  s.trace.reset();
  s.trace_on = false;
  log_line("session: %u deliveries, %u polls; stopping\n", s.deliveries, s.polls);
  File done(std::fopen(session_path_in("session.done").c_str(), "wb"));
  done.reset();
  std::fflush(stdout);
  s.seams.end_process(0);
  // Keeps the [[noreturn]] promise should the seam come back.
  std::exit(0);
}

void connect_session() {
  // Starts from the links already connected, so that only the delivery hook changes.
  HostLinks links = host_links();
  links.session_on_delivery = &session_on_delivery;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll
