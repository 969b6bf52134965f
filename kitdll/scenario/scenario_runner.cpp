/*
 * Drives an unattended run from hooks around guest calls and the controller poll, with all state
 * in one static Runner. The first active check reads the scenario, builds the capture in memory
 * and creates its file. The call hooks then pass the menus in order: main menu answer, level
 * screen pre-load, level select, pre-unload and launch. The bindings hook arms the capture and
 * puts in the scripted action. From then on a physics call for the player's skater is snapshotted
 * before it runs and appended after it. Once the requested frames are written, the file is closed
 * and the session stopped.
 */
#include "kitdll/scenario/scenario_hooks.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/options/option_hooks.h"
#include "kitdll/resolver/call_watchers.h"
#include "kitdll/scenario/capture_buffer.h"
#include "kitdll/scenario/scenario_file.h"
#include "kitdll/script_text/script_lines.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/session/standalone_session.h"
#include "platform/process.h"
#include "runtime/bridge/faults.h"
#include "shared/whole_file/whole_file.h"
#include "runtime/core/game_globals.h"

namespace plankrun::kitdll {

namespace {

using namespace capture;

// The calls the runner steers.
constexpr std::uint32_t kKeyDown = 0x4E41B0;
constexpr std::uint32_t kPhysicsFrame = 0x49E680;
constexpr std::uint32_t kPrintfLog = 0x4CF850;
constexpr std::uint32_t kPreLoad = 0x4A90F0;
constexpr std::uint32_t kLevelSelect = 0x4588F0;
constexpr std::uint32_t kPreUnload = 0x4A9330;
constexpr std::uint32_t kLaunchLevel = 0x4544A0;
constexpr std::uint32_t kMainMenu = 0x46AEE0;

// The guest words it reads and writes.
constexpr std::uint32_t kConfirmKey = 0x6A43F4;
constexpr std::uint32_t kEnterKey = 0x6A4400;
constexpr std::uint32_t kActionMasks = 0x6A3F1C;
constexpr std::uint32_t kControlMode = 0x6A6964;
constexpr std::uint32_t kPlayerSkater = runtime::core::globals::kFirstPlayer;
constexpr std::uint32_t kFlagSource = 0x56B7F0;
constexpr std::uint32_t kSelectedSkater = 0x56C584;
constexpr std::uint32_t kTimerRecord = 0x6A05A0;
constexpr std::uint32_t kSimulationTime = 0x6A0590;
constexpr std::uint32_t kPlayTime = 0x6A0598;
constexpr std::uint32_t kClockWords[4] = {0x56E31C, 0x56E320, 0x561C04, 0x56A8E0};
constexpr std::uint32_t kFrameWordAddresses[kFrameWords] = {0x5685F4, 0x56865C, 0x568804, 0x568810, 0x56E320, 0x56A93C};
constexpr std::uint32_t kLevelScreenList = 0x52CC64;
constexpr std::uint32_t kGoalsLogLine = 0x535AD4;
constexpr char kMainMenuNative[] = "MainMenu_RunWrapper";
constexpr std::uint32_t kMainMenuAnswer = 0x26;
constexpr std::uint32_t kConfirmPolls = 20;
constexpr std::uint32_t kConfirmPressed = 5;
constexpr std::uint32_t kDefaultMappingMb = 64;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The state taken before a physics call, held until the call returns and the end state can be
// appended with it.
struct Frame {
  std::uint32_t index = 0;
  std::uint32_t action = 0;
  std::uint32_t flags = 0;
  std::uint32_t skater = 0;
  // Sized once here, because start_frame copies kSkaterBytes straight into it.
  std::vector<std::uint8_t> start = std::vector<std::uint8_t>(kSkaterBytes);
  std::uint32_t start_words[kFrameWords] = {};
  std::vector<CaptureTimerSample> samples;
};

// The main menu, launch and goals flags start armed and are cleared on use, so each of those steps
// happens once per runner. level_select_stage goes from 0 to 3 as the pre-load, level select and
// pre-unload calls are answered in turn.
struct Runner {
  explicit Runner(ScenarioSeams given) : seams(std::move(given)) {}

  ScenarioSeams seams;
  bool set_up = false;
  bool active = false;
  ScenarioSettings settings;
  std::string path;
  bool main_menu_key_armed = true;
  bool main_menu_answer_armed = true;
  int level_select_stage = 0;
  bool launch_armed = true;
  bool goals_armed = true;
  bool goals_confirm = false;
  std::uint32_t confirm_count = 0;
  PnCaptureContext context{nullptr, 0};
  // pn_capture_buffer_init gets the address of this storage and later appends pass only the
  // context, so it must not be resized after set-up.
  std::vector<std::uint32_t> buffer;  // the capture, word-aligned
  std::unique_ptr<std::FILE, FileCloser> file;
  bool timing_written = false;
  bool capture_armed = false;
  bool frame_pending = false;
  // The start value equals no recordable frame index, so a frame is not flagged as scripted before
  // an action was put in.
  std::uint32_t action_frame = 0xFFFFFFFF;
  Frame frame;
  std::vector<CaptureTimerSample> pending_samples;
};

Runner& runner() {
  static Runner value(ScenarioSeams{process_environment(), [](int code) { std::exit(code); }});
  return value;
}

void say(const std::string& message) { log_line("scenario: %s\n", message.c_str()); }

// The exit after the seam keeps the noreturn promise even if a replaced end_process comes back.
[[noreturn]] void stop(int code, const std::string& message) {
  say(message);
  runner().seams.end_process(code);
  std::exit(code);
}

std::uint8_t* capture_bytes(Runner& r) { return reinterpret_cast<std::uint8_t*>(r.buffer.data()); }

// An empty action list may hand in a null pointer, which memcpy must not get even for a size of 0.
void put(Runner& r, std::uint32_t offset, const void* data, std::size_t size) {
  if (size != 0) std::memcpy(capture_bytes(r) + offset, data, size);
}
void put_word(Runner& r, std::uint32_t offset, std::uint32_t value) { put(r, offset, &value, 4); }
std::uint32_t capture_word(Runner& r, std::uint32_t offset) {
  std::uint32_t value;
  std::memcpy(&value, capture_bytes(r) + offset, 4);
  return value;
}

// The exchange is sequentially consistent, so a thread that reads the new state also sees the
// capture bytes written before it. The word buffer gives atomic_ref the alignment it needs.
void set_state(Runner& r, std::uint32_t state) {
  std::atomic_ref<std::uint32_t>(r.buffer[kState / 4]).exchange(state);
}

void press(std::uint32_t address, std::uint8_t value) { arena::store(address, &value, 1); }

// The guest bytes; a MemoryFault names the range when they are not committed.
const std::byte* guest_bytes(std::uint32_t address, std::uint32_t size) {
  const std::byte* host = arena::host_range(address, size, false);
  if (host == nullptr) {
    char text[96];
    std::snprintf(text, sizeof text, "scenario: %u guest bytes at %08x are not committed", size, address);
    throw runtime::MemoryFault(text);
  }
  return host;
}

double guest_double(std::uint32_t address) {
  double value;
  std::memcpy(&value, guest_bytes(address, 8), 8);
  return value;
}

// Writes the bytes at the file offset; a short or failed write stops with 67.
void write_at(Runner& r, std::uint32_t offset, const void* data, std::size_t size) {
  // The flush hands each write to the system at once, so the frames recorded so far survive if the
  // process ends early.
  if (std::fseek(r.file.get(), offset, SEEK_SET) != 0 || std::fwrite(data, 1, size, r.file.get()) != size ||
      std::fflush(r.file.get()) != 0) {
    stop(67, "cannot write the capture " + r.path);
  }
}

void fill_header(Runner& r, std::uint32_t length) {
  const ScenarioSettings& s = r.settings;
  // Intervals beyond kMostIntervals are left out; the stored count and the copy below use the same
  // clamped number.
  const auto intervals = static_cast<std::uint32_t>(std::min<std::size_t>(s.actions.size(), kMostIntervals));
  put(r, 0, kMagic, sizeof kMagic);
  const std::uint32_t head[] = {kVersion,    kHeaderBytes,  kScenarioOffset, kScenarioBytes, kTimingOffset,
                                kTimingBytes, kFirstFrame,  length,          kFirstFrame,    0,
                                s.frames,    kConfigured,   0,               s.level,        0x400000,
                                kSkaterBytes, static_cast<std::uint32_t>(platform::current_process_id())};
  // The 17 words take 68 bytes from offset 8, so they end at 76, where the digest begins.
  put(r, 8, head, sizeof head);
  put(r, 76, s.sha256.data(), 32);
  const std::uint32_t section[] = {kVersion, kScenarioBytes, s.frames, intervals, s.level, 0};
  // Six words fill the first 24 bytes of the section, the digest the next 32, and the intervals
  // follow at 56.
  put(r, kScenarioOffset, section, sizeof section);
  put(r, kScenarioOffset + 24, s.sha256.data(), 32);
  put(r, kScenarioOffset + 56, s.actions.data(), sizeof(CaptureActionInterval) * intervals);
  put_word(r, kTimingOffset, kTimingBytes);
}

// Without PN_SCENARIO the runner stays inactive; a failure in these steps stops with 66, or with
// 67 from the first write. The settings and the capacity are checked before the file is opened,
// since "wb" would already empty an existing capture.
void set_up(Runner& r) {
  const std::optional<std::string> scenario = r.seams.environment("PN_SCENARIO");
  if (!given(scenario)) return;
  const files::WholeRead read = files::read_whole_file(*scenario);
  if (read.fault != files::ReadFault::kNone) stop(66, "cannot read PN_SCENARIO " + *scenario);
  ScenarioFile parsed = parse_scenario(as_text(read.bytes));
  if (parsed.error) stop(66, *parsed.error);
  r.settings = std::move(parsed.settings);

  r.path = r.seams.environment("PN_SCENARIO_OUT").value_or("");
  if (r.path.empty()) stop(66, "PN_SCENARIO needs PN_SCENARIO_OUT");
  r.active = true;

  const std::optional<std::string> mapping = r.seams.environment("PN_SCENARIO_MAPPING_MB");
  std::uint64_t megabytes = given(mapping) ? std::strtoull(mapping->c_str(), nullptr, 10) : kDefaultMappingMb;
  // Text that is no number reads as 0 and falls back to 64 like other values out of range. The
  // upper limit keeps the byte length within 32 bits: 1024 << 20 is 0x40000000.
  if (megabytes < 64 || megabytes > 1024) megabytes = kDefaultMappingMb;
  const auto length = static_cast<std::uint32_t>(megabytes << 20);
  r.buffer.assign(length / 4, 0);
  fill_header(r, length);
  // Dividing the room by the frame size, rather than multiplying the frame count, keeps a huge
  // count from wrapping around and passing.
  if (r.settings.frames == 0 || (length - kFirstFrame) / kFrameBytes < r.settings.frames) {
    stop(66, "frames " + std::to_string(r.settings.frames) + " is outside the capture's capacity");
  }
  if (pn_capture_buffer_init(&r.context, r.buffer.data(), length) == 0) {
    stop(66, "the capture buffer refused its configuration");
  }

  r.file.reset(std::fopen(r.path.c_str(), "wb"));
  if (!r.file) stop(66, "cannot create " + r.path);
  std::error_code error;
  // The file gets its full length first, so it has room for each frame at its final offset; only
  // the part before the frames is written now.
  std::filesystem::resize_file(r.path, length, error);
  if (error) stop(66, "cannot size " + r.path);
  write_at(r, 0, capture_bytes(r), kFirstFrame);
  say("level " + std::to_string(r.settings.level) + ", " + std::to_string(r.settings.frames) + " frames, " +
      std::to_string(r.settings.actions.size()) + " action intervals -> " + r.path);
}

// The state is read from the capture itself, so the buffer must be set up; callers check that the
// scenario is active first.
bool recording(Runner& r) {
  const std::uint32_t state = capture_word(r, kState);
  return state == kConfigured || state == kRecording;
}

// Enter is held while the count is 0 to 4 and released from 5 to 19; the twentieth step ends the
// sequence. Key queries and controller polls both advance this one count.
void goals_confirm_step(Runner& r) {
  if (!r.goals_confirm || r.confirm_count >= kConfirmPolls) return;
  press(kEnterKey, r.confirm_count < kConfirmPressed ? 128 : 0);
  if (++r.confirm_count == kConfirmPolls) r.goals_confirm = false;
}

CaptureTimerSample sample(std::uint32_t kind, std::uint32_t frame) {
  CaptureTimerSample value{};
  value.kind = kind;
  value.frame = frame;
  // The first two addresses lie 4 and 12 bytes into the 20-byte timer record.
  const std::uint32_t addresses[6] = {0x6A05A4, 0x6A05AC, kClockWords[0], kClockWords[1], kClockWords[2],
                                      kClockWords[3]};
  for (int i = 0; i < 6; ++i) value.words[i] = arena::load_word(addresses[i]);
  value.simulation_time = guest_double(kSimulationTime);
  value.play_time = guest_double(kPlayTime);
  return value;
}

void read_frame_words(std::uint32_t (&words)[kFrameWords]) {
  for (std::size_t i = 0; i < kFrameWords; ++i) words[i] = arena::load_word(kFrameWordAddresses[i]);
}

// Runs once per runner, just before the first frame can start. After the length word come the
// 20-byte record, two doubles at 24 and 32, and the clock words at 40, 44, 48 and 52.
void write_timing(Runner& r) {
  r.timing_written = true;
  put(r, kTimingOffset + 4, guest_bytes(kTimerRecord, 20), 20);
  put(r, kTimingOffset + 24, guest_bytes(kSimulationTime, 8), 8);
  put(r, kTimingOffset + 32, guest_bytes(kPlayTime, 8), 8);
  for (int i = 0; i < 4; ++i) put_word(r, kTimingOffset + 40 + 4 * i, arena::load_word(kClockWords[i]));
  write_at(r, kTimingOffset, capture_bytes(r) + kTimingOffset, kTimingBytes);
}

void start_frame(Runner& r, std::uint32_t skater) {
  Frame& frame = r.frame;
  // The number of frames written so far is also the index of the frame about to be recorded.
  frame.index = capture_word(r, kFramesWritten);
  frame.samples = std::move(r.pending_samples);
  r.pending_samples.clear();
  frame.samples.push_back(sample(1, frame.index));
  std::memcpy(frame.start.data(), guest_bytes(skater, kSkaterBytes), kSkaterBytes);
  read_frame_words(frame.start_words);
  frame.skater = skater;
  frame.action = arena::load_word(kActionMasks);
  // Bit 0 tells whether the flag source word is nonzero, bit 1 whether a scripted action was put
  // in for this very index; both together give 3.
  frame.flags = (arena::load_word(kFlagSource) != 0 ? 1u : 0u) | (r.action_frame == frame.index ? 2u : 0u);
  r.frame_pending = true;
  set_state(r, kRecording);
  session_end_movie_skip();
}

void before_physics(Runner& r, const std::vector<std::uint32_t>& words) {
  // A frame still pending blocks a new one, so a nested physics call cannot overwrite the
  // snapshot.
  if (words.empty() || !r.capture_armed || r.frame_pending || !recording(r)) return;
  if (capture_word(r, kFramesWritten) >= r.settings.frames) return;
  // Physics is running with the capture armed, so the rest of the Enter sequence is dropped.
  r.goals_confirm = false;
  if (!r.timing_written) write_timing(r);
  // Calls for another skater go unrecorded. The zero test keeps an unset player pointer from
  // matching a zero word.
  if (words[0] != 0 && words[0] == arena::load_word(kPlayerSkater)) start_frame(r, words[0]);
}

void after_physics(Runner& r) {
  Frame& frame = r.frame;
  frame.samples.push_back(sample(4, frame.index + 1));
  // Dropping from the front keeps the newest samples, among them the end sample just added.
  if (frame.samples.size() > kMostSamples) frame.samples.erase(frame.samples.begin(), frame.samples.end() - kMostSamples);
  std::vector<std::uint8_t> end(kSkaterBytes);
  std::memcpy(end.data(), guest_bytes(frame.skater, kSkaterBytes), kSkaterBytes);
  std::uint32_t end_words[kFrameWords];
  read_frame_words(end_words);
  if (pn_capture_append_frame(&r.context, frame.index, frame.action, frame.flags, frame.skater, frame.start.data(),
                              end.data(), frame.start_words, end_words, nullptr, 0, frame.samples.data(),
                              static_cast<std::uint32_t>(frame.samples.size())) == 0) {
    stop(68, "the capture refused frame " + std::to_string(frame.index));
  }
  r.frame_pending = false;
  const std::uint32_t written = capture_word(r, kFramesWritten);
  const bool complete = written >= r.settings.frames;
  // Set before the header is written below, so that the file also carries the completed state.
  if (complete) set_state(r, kComplete);
  const std::uint32_t offset = kFirstFrame + kFrameBytes * frame.index;
  // The frame goes out before the header that counts it, so a run cut off between the two writes
  // leaves no header claiming a missing frame.
  write_at(r, offset, capture_bytes(r) + offset, kFrameBytes);
  write_at(r, 0, capture_bytes(r), kHeaderBytes);
  if (!complete) return;
  // No write follows on the closed file, because recording() is false once the state is complete.
  r.file.reset();
  say("recorded " + std::to_string(written) + " frames; stopping");
  session_stop();
}

void choose_skater(const Runner& r) {
  const ScenarioSettings& s = r.settings;
  // A negative value asks for nothing; if just one of the two is negative, both are still passed
  // on as they are.
  if (s.skater < 0 && s.look < 0) return;
  const std::int32_t look = options_choose_skater(s.skater, s.look);
  say("skater " + std::to_string(static_cast<std::int32_t>(arena::load_word(kSelectedSkater))) + ", look " +
      std::to_string(look) + " (asked " + std::to_string(s.skater) + ", " + std::to_string(s.look) + ")");
}

}  // namespace

void reset_scenario(ScenarioSeams seams) {
  runner() = Runner(std::move(seams));
  // Turns the watcher bit back on; had an earlier run cleared it, scenario_active would return
  // false without reaching the set-up.
  note_call_watcher(CallWatcher::kScenario, true);
}

bool detail::scenario_set_up_and_active() {
  Runner& r = runner();
  if (!r.set_up) {
    // Marked before the work starts, so an active check made during set-up does not begin it
    // again.
    r.set_up = true;
    set_up(r);
    note_call_watcher(CallWatcher::kScenario, r.active);
  }
  return r.active;
}

bool scenario_before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native,
                          LiveAddressMap live, std::uint32_t& result) {
  Runner& r = runner();
  if (!scenario_active()) return false;
  // Calls answered below report 0.
  result = 0;
  switch (address) {
    case kKeyDown:
      if (r.main_menu_key_armed && !words.empty() && words[0] == 16 && native != nullptr &&
          std::strcmp(native, kMainMenuNative) == 0) {
        r.main_menu_key_armed = false;
        press(kConfirmKey, 128);
        say("main menu: the confirm key is down");
      }
      goals_confirm_step(r);
      return false;
    case kPhysicsFrame:
      before_physics(r, words);
      return false;
    case kPrintfLog:
      // The address of this one log line marks the goals screen. Enter goes down at once, and
      // goals_confirm_step takes over from count 0.
      if (r.goals_armed && !words.empty() && words[0] == kGoalsLogLine) {
        r.goals_armed = false;
        r.goals_confirm = true;
        r.confirm_count = 0;
        press(kEnterKey, 128);
        say("goals screen: Enter is down");
      }
      return false;
    case kPreLoad:
      // The level screen's load is skipped only after the main menu was answered, which clears
      // main_menu_answer_armed; other lists load normally.
      if (r.level_select_stage != 0 || words.size() < 2 || words[1] != kLevelScreenList || r.main_menu_answer_armed) {
        return false;
      }
      r.level_select_stage = 1;
      return true;
    case kLevelSelect:
      if (r.level_select_stage != 1 || words.size() < 2) return false;
      // The second word is a guest address that receives the level, and live maps it before the
      // store.
      arena::store_word(live(words[1]), r.settings.level);
      r.level_select_stage = 2;
      say("level select: skipped, level " + std::to_string(r.settings.level));
      choose_skater(r);
      return true;
    case kPreUnload:
      // The matching load was skipped, so the unload of the same list is answered too instead of
      // reaching the retail function.
      if (r.level_select_stage != 2 || words.size() < 2 || words[1] != kLevelScreenList) return false;
      r.level_select_stage = 3;
      return true;
    case kLaunchLevel:
      // Only the first launch has its level replaced, and the call itself still runs with the
      // changed word.
      if (!r.launch_armed || words.empty()) return false;
      r.launch_armed = false;
      say("launch: level " + std::to_string(words[0]) + " becomes " + std::to_string(r.settings.level));
      words[0] = r.settings.level;
      return false;
    default:
      return false;
  }
}

void scenario_after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live) {
  Runner& r = runner();
  // Reads the flag directly, so this hook never starts the set-up.
  if (!r.active) return;
  // The answer is stored after the menu function returned, so it replaces whatever that function
  // left there.
  if (address == kMainMenu && r.main_menu_answer_armed && words.size() >= 2) {
    r.main_menu_answer_armed = false;
    arena::store_word(live(words[1]), kMainMenuAnswer);
    say("main menu: the answer is 0x26");
  } else if (address == kPhysicsFrame && r.frame_pending) {
    after_physics(r);
  }
}

void scenario_after_keyboard() {
  if (!scenario_active()) return;
  // Both keys are released on each poll, so a scripted press does not stay down;
  // scenario_before_bindings may then press Enter again.
  press(kConfirmKey, 0);
  press(kEnterKey, 0);
}

void scenario_before_bindings() {
  Runner& r = runner();
  // With control mode 0 the Enter sequence advances only through key queries.
  if (!scenario_active() || arena::load_word(kControlMode) == 0) return;
  goals_confirm_step(r);
}

void scenario_after_bindings() {
  Runner& r = runner();
  if (!scenario_active() || !recording(r)) return;
  // Physics calls before the first such poll are not recorded, so frame 0 has already had its
  // action looked up.
  r.capture_armed = true;
  const std::uint32_t mask = pn_capture_action_mask(capture_bytes(r) + kScenarioOffset, capture_word(r, kFramesWritten));
  if (mask == 0) return;
  r.action_frame = capture_word(r, kFramesWritten);
  const std::uint32_t masks = arena::load_word(kActionMasks);
  // Only the low half is replaced: masks 0x00120034 with a scripted 0x5 become 0x00120005. A zero
  // mask returned above, leaving the guest's own input.
  arena::store_word(kActionMasks, (masks & 0xFFFF0000u) | (mask & 0xFFFF));
}

}  // namespace plankrun::kitdll
