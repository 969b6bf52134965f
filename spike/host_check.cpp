/*
 * Calls routines of the game library by fixed guest address and prints one ok or FAIL line per
 * check, then the number of failures. A check places its arguments and output buffers in guest
 * memory through blocks_, passes their addresses as 32-bit words, and reads results back through
 * arena_. The checks run in the order set by run and share the block allocator, the test pattern
 * and the failure counter; a failed check does not stop the later ones.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "spike/guest_blocks.h"
#include "spike/host_commands.h"

namespace plankrun::spike {

namespace {

// Retail addresses the checks call.
constexpr std::uint32_t kCompress = 0x4F9D30;
constexpr std::uint32_t kUncompress = 0x4F9D50;
constexpr std::uint32_t kIsSpace = 0x5009D1;
constexpr std::uint32_t kFileStatus = 0x5005D3;
constexpr std::uint32_t kOpenStream = 0x5013F9;
constexpr std::uint32_t kReadStream = 0x502358;
constexpr std::uint32_t kCloseStream = 0x500E7B;
constexpr std::uint32_t kFindFiles = 0x4F6560;     // WINMAIN_FindFiles
constexpr std::uint32_t kSaveSetting = 0x4F6CD0;   // WINMAIN_SaveSetting
constexpr std::uint32_t kLoadSetting = 0x4F6CA0;   // WINMAIN_LoadSetting
constexpr std::uint32_t kPollMessages = 0x4DB1C0;  // NetGame_PollMessages
constexpr std::uint32_t kNetAnswer = 0x4DBC50;
constexpr std::uint32_t kEnumDisplayModes = 0x4F7A70;  // WINMAIN_EnumDisplayModes
constexpr std::uint32_t kSwitchResolution = 0x4F6E60;  // WINMAIN_SwitchResolution
constexpr std::uint32_t kPlatformAnswer = 0x4F2700;
constexpr std::uint32_t kCdRecheck = 0x4F6510;  // CD_Recheck

constexpr std::size_t kPatternSize = 4096;
constexpr std::size_t kCompressedCapacity = 0x2000;
// zlib's negative codes arrive as unsigned words, so -5 is compared as 0xFFFFFFFB and -3 as
// 0xFFFFFFFD.
constexpr std::uint32_t kZBufError = static_cast<std::uint32_t>(-5);
constexpr std::uint32_t kZDataError = static_cast<std::uint32_t>(-3);

constexpr char kFixture[] = "re/config/zlib.yml";

// Byte k: the character at k mod 9 of "PlankRun " plus k / 512, modulo 256.
std::vector<std::uint8_t> test_pattern() {
  static constexpr char kText[] = "PlankRun ";
  std::vector<std::uint8_t> pattern(kPatternSize);
  for (std::size_t k = 0; k < kPatternSize; ++k) {
    // The added k / 512 runs from 0 to 7 here, so the sum peaks at 'u' + 7 = 124 and does not
    // wrap. Byte 512 takes index 8, the space, plus 1, giving 33.
    pattern[k] = static_cast<std::uint8_t>(kText[k % 9] + k / 512);
  }
  return pattern;
}

class HostCheck {
 public:
  HostCheck(const GameLibrary& library, GuestArena& arena)
      : library_(library), arena_(arena), blocks_(library, arena), pattern_(test_pattern()) {}

  // A GuestHeapFull thrown by a check leaves before the total is printed. The flush comes before
  // release, so the total is out whatever releasing the blocks does.
  void run() {
    zlib_checks();
    isspace_check();
    file_checks();
    find_files_checks();
    settings_check();
    directplay_check();
    display_check();
    platform_check();
    std::printf("hostcheck: %d failures\n", failures_);
    std::fflush(stdout);
    blocks_.release();
  }

 private:
  std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words = {}) {
    return library_.call(address, words.data(), static_cast<std::uint32_t>(words.size()));
  }
  std::uint32_t word(std::uint32_t address) const { return arena_.read_u32(address).value_or(0); }
  void set_word(std::uint32_t address, std::uint32_t value) { arena_.write_u32(address, value); }
  std::vector<std::uint8_t> bytes(std::uint32_t address, std::size_t size) const {
    std::vector<std::uint8_t> out(size, 0);
    if (!arena_.read(address, out.data(), size)) out.clear();
    return out;
  }
  std::string text(std::uint32_t address) const { return arena_.read_text(address, 0x10000).value_or(""); }

  void report(const char* name, bool ok, const std::string& detail = "") {
    std::printf("hostcheck: %s %s%s%s\n", name, ok ? "ok" : "FAIL", detail.empty() ? "" : " ", detail.c_str());
    if (!ok) ++failures_;
  }

  void zlib_checks() {
    const std::uint32_t source = blocks_.take_bytes(pattern_.data(), pattern_.size());
    const std::uint32_t compressed = blocks_.take(kCompressedCapacity);
    const std::uint32_t restored = blocks_.take(kPatternSize);
    const std::uint32_t compressed_length = blocks_.take(4);
    const std::uint32_t restored_length = blocks_.take(4);

    // The length word works both ways: it holds the buffer's capacity going in and the byte count
    // coming out, so it is set again before each call that reuses it.
    set_word(compressed_length, kCompressedCapacity);
    std::uint32_t result = call(kCompress, {compressed, compressed_length, source, kPatternSize});
    const std::uint32_t size = word(compressed_length);
    const auto first = bytes(compressed, 1);
    // 0x78 opens a zlib stream made with deflate and a 32 KiB window. The limit of 399 bytes also
    // demands that the repeating 4096 bytes shrink about tenfold.
    report("zlib-compress", result == 0 && size >= 1 && size <= 399 && !first.empty() && first[0] == 0x78,
           "size " + std::to_string(size));

    set_word(restored_length, kPatternSize);
    result = call(kUncompress, {restored, restored_length, compressed, size});
    report("zlib-uncompress",
           result == 0 && word(restored_length) == kPatternSize && bytes(restored, kPatternSize) == pattern_);

    const std::uint32_t tiny = blocks_.take(4);
    const std::uint32_t tiny_length = blocks_.take(4);
    // Four bytes cannot hold even zlib's two-byte header and four-byte checksum, so compression
    // has to run out of room.
    set_word(tiny_length, 4);
    result = call(kCompress, {tiny, tiny_length, source, kPatternSize});
    report("zlib-buffer-error", result == kZBufError);

    std::vector<std::uint8_t> corrupt = bytes(compressed, kCompressedCapacity);
    corrupt.resize(kCompressedCapacity, 0);
    // Flipping two bytes past the two-byte header leaves the header valid and puts the damage in
    // the compressed data.
    corrupt[10] = static_cast<std::uint8_t>(~corrupt[10]);
    corrupt[11] = static_cast<std::uint8_t>(~corrupt[11]);
    const std::uint32_t damaged = blocks_.take_bytes(corrupt.data(), corrupt.size());
    set_word(restored_length, kPatternSize);
    result = call(kUncompress, {restored, restored_length, damaged, size});
    // Damaged data may be caught as invalid or may first run out of input or room, so both codes
    // pass.
    report("zlib-data-error", result == kZDataError || result == kZBufError,
           std::to_string(static_cast<std::int32_t>(result)));
  }

  void isspace_check() {
    // The match must be exactly 8, not just nonzero; 0xFFFFFFFF is -1, the C library's end-of-file
    // value, and must not count as a space.
    const bool ok = call(kIsSpace, {0x20}) == 8 && call(kIsSpace, {0x0A}) == 8 && call(kIsSpace, {0x61}) == 0 &&
                    call(kIsSpace, {0xFFFFFFFF}) == 0;
    report("isspace", ok);
  }

  void file_checks() {
    const std::uint32_t status = blocks_.take(36);
    const std::uint32_t path = blocks_.take_text(kFixture);
    const std::uint32_t mode = blocks_.take_text("rb");

    const std::uint32_t result = call(kFileStatus, {path, status});
    const std::uint32_t size = word(status + 20);
    std::error_code error;
    const auto host_size = std::filesystem::file_size(kFixture, error);
    // The mode is the upper half of the word at offset 4. Below -28672 as a signed 16-bit value
    // means 0x8000 to 0x8FFF, the regular-file type: 0x81A4 is -32348 and passes, while a
    // directory's 0x41ED is positive and fails.
    const auto mode_bits = static_cast<std::int16_t>(word(status + 4) >> 16);
    report("stat", result == 0 && size != 0 && !error && size == host_size && mode_bits < -28672,
           "size " + std::to_string(size));

    const std::uint32_t missing = blocks_.take_text("re/config/no such file");
    report("stat-missing", call(kFileStatus, {missing, status}) == 0xFFFFFFFF);

    report("package-stream", package_stream_ok(path, mode));
  }

  bool package_stream_ok(std::uint32_t path, std::uint32_t mode) {
    const std::uint32_t stream = call(kOpenStream, {path, mode});
    if (stream == 0) return false;
    const std::uint32_t buffer = blocks_.take(16);
    // The arguments follow fread's order, so item size 1 makes the answer a byte count and a short
    // read fails.
    if (call(kReadStream, {buffer, 1, 8, stream}) != 8) return false;
    const std::vector<std::uint8_t> head = bytes(buffer, 8);
    if (head != std::vector<std::uint8_t>{'#', ' ', 'P', 'i', 'n', 'n', 'e', 'd'}) return false;
    if (call(kCloseStream, {stream}) != 0) return false;
    const std::uint32_t absent = blocks_.take_text("no/such/package");
    return call(kOpenStream, {absent, mode}) == 0;
  }

  void find_files_checks() {
    const std::uint32_t record = blocks_.take(12);
    // Three name slots of 260 bytes (0x104), matching the three pointers in record; the second
    // pointer must therefore be names + 0x104.
    const std::uint32_t names = blocks_.take(780);
    const std::uint32_t pattern = blocks_.take_text("re/config/*.yml");
    const std::uint32_t nothing = blocks_.take_text("re/config/*.nothing");

    // Room is given for 3 names, yet 4 is expected with four matching files, so the answer is not
    // capped by the slots.
    const std::uint32_t result = call(kFindFiles, {pattern, record, 3, names, 0});
    const std::string first = text(word(record));
    report("find-files",
           result == 4 && word(record) == names && word(record + 4) == names + 0x104 &&
               first.find(".yml") != std::string::npos,
           first);
    // With no match the expected answer is 1, not 0.
    report("find-files-none", call(kFindFiles, {nothing, record, 3, names, 0}) == 1);
  }

  void settings_check() {
    const std::uint32_t output = blocks_.take(256);
    const std::uint32_t section = blocks_.take_text("Check");
    const std::uint32_t key = blocks_.take_text("Key");
    const std::uint32_t value = blocks_.take_text("hello");
    const std::uint32_t fallback = blocks_.take_text("fallback");
    const std::uint32_t absent = blocks_.take_text("Absent");
    call(kSaveSetting, {section, key, value});
    call(kLoadSetting, {section, key, fallback, output});
    // Taken now because the next load reuses output; finding "fallback" there afterwards shows
    // that the buffer was overwritten.
    const bool saved = text(output) == "hello";
    call(kLoadSetting, {section, absent, fallback, output});
    report("settings", saved && text(output) == "fallback");
  }

  void directplay_check() {
    report("directplay", call(kPollMessages, {0}) == 0 && call(kNetAnswer, {0, 0, 0}) == 0xFFFFFFFF);
  }

  // The outcome is judged by six words at fixed guest addresses, not by what the two calls answer.
  void display_check() {
    call(kEnumDisplayModes);
    call(kSwitchResolution, {2});
    report("display", word(0x29D8478) == 1 && word(0x29D8488) == 640 && word(0x29D8484) == 480 &&
                          word(0x29D84D0) == 16 && word(0x29DA394) == 640 && word(0x29DA398) == 480);
  }

  void platform_check() { report("platform-answers", call(kPlatformAnswer) == 1 && call(kCdRecheck) == 0); }

  const GameLibrary& library_;
  GuestArena& arena_;
  GuestBlocks blocks_;
  const std::vector<std::uint8_t> pattern_;
  int failures_ = 0;
};

}  // namespace

void run_host_check(const GameLibrary& library, GuestArena& arena) { HostCheck(library, arena).run(); }

}  // namespace plankrun::spike
