// The retail sound layer's seams, called by retail address through the
// resolver on the retail records: banks loaded from WAV files through the file
// seams, voices on buffers 1..7, volumes and pans in millibels, the vehicle
// sound fix, and looping sounds paused and resumed. The audio table records
// every call and keeps time as the silent table does.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/audio/silent_audio.h"
#include "kitdll/audio/standalone_audio.h"
#include "kitdll/clock/frame_clock.h"
#include "platform/environment.h"
#include "tests/kitdll/attached_library.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_builder.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::peek_word;
using testing::poke;
using testing::poke_text;
using testing::poke_word;

// Calls the sound layer by address on records laid out in guest memory and checks three things:
// the records, the calls that reach the audio backend, and the log. The fixture writes the
// constants, strings and WAV files the seams read, then installs a table that records calls and
// passes the voice calls on to the silent table for timing. A test first needs kSoundStartUp, then
// kSoundBankLoad for bank 2; only then can sounds be played by id or changed by voice id. Volumes
// go through the constants in SetUp, so the expected millibels depend on them.
constexpr std::uint32_t kSoundOn = 0x29D8360;
// 128 records of 40 bytes: eight buffer handles, the flags at 0x20 and the address of the bank
// entry at 0x24. They end where kIdTable begins (128 x 40 = 0x1400), and its 400 words end at
// kSoundOn.
constexpr std::uint32_t kRecords = 0x29D6920;
constexpr std::uint32_t kIdTable = 0x29D7D20;
// Banks are 3432 bytes apart, room for 66 entries of 52 bytes.
constexpr std::uint32_t kBank2 = 0x54CA50 + 2 * 3432;
constexpr std::uint32_t kControlMode = 0x6A6964;
constexpr std::uint32_t kContextLow = 0x5685F4;
constexpr std::uint32_t kContextHigh = 0x56A8D4;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

std::uint32_t entry(std::uint32_t number) { return kBank2 + 52 * number; }
// A handle in use is 0x80000000 with the sound index in bits 8 and up and the buffer number in the
// low bits: 0x80000100 is buffer 0 of sound 1. 0 means not in use.
std::uint32_t handle(std::uint32_t index, std::uint32_t buffer) { return peek_word(kRecords + 40 * index + 4 * buffer); }
// Bit 2 marks a looping sound and bit 1 a loop that is running, so a loop goes from 2 to 3 when it
// starts.
std::uint32_t record_flags(std::uint32_t index) { return peek_word(kRecords + 40 * index + 0x20); }
void poke_float(std::uint32_t address, float value) { poke_word(address, std::bit_cast<std::uint32_t>(value)); }

// The audio table of the tests: the silent table's timing, every call written down.
// Voice and sound ids are left out: they count over the whole process.
struct Recorder {
  // Static, because the table's entries are plain function pointers and cannot carry state. SetUp
  // clears the list and sets ready back to 1.
  static inline std::vector<std::string> calls;
  static inline int ready = 1;
  static inline std::uint32_t last_sound = 0;
  static void add(const std::string& call) { calls.push_back(call); }
};

std::string params_text(const PnHalVoiceParams* p) {
  return std::to_string(p->volume) + " " + std::to_string(p->pan) + " " + std::to_string(p->frequency) + " " +
         std::to_string(p->flags);
}

// Starts as a copy of kSilent, so an entry not replaced here keeps the silent behaviour.
const PnHalAudio kRecording = [] {
  PnHalAudio table = kSilent;
  table.name = "recording";
  // A result of 0 makes start-up leave sound off.
  table.init = [] { return Recorder::ready; };
  table.sound_create = [](const PnHalSoundDesc* d) {
    Recorder::add("create " + std::to_string(d->format.sample_rate) + " " + std::to_string(d->format.channels) + " " +
                  std::to_string(d->format.bits) + " " + std::to_string(d->length) + " " +
                  std::string(static_cast<const char*>(d->data), 4));
    Recorder::last_sound = kSilent.sound_create(d);
    return Recorder::last_sound;
  };
  table.sound_destroy = [](std::uint32_t) { Recorder::add("destroy"); };
  table.voice_play = [](std::uint32_t sound, const PnHalVoiceParams* p, std::uint32_t at) {
    // The silent table gives out the voice and later decides when it has ended, which is what
    // frees a buffer for PlaySound.
    const std::uint32_t voice = kSilent.voice_play(sound, p, at);
    Recorder::add("play: " + params_text(p) + " at " + std::to_string(at));
    return voice;
  };
  table.voice_update = [](std::uint32_t voice, const PnHalVoiceParams* p) {
    Recorder::add("update: " + params_text(p));
    kSilent.voice_update(voice, p);
  };
  table.voice_stop = [](std::uint32_t voice) {
    Recorder::add("stop");
    kSilent.voice_stop(voice);
  };
  return table;
}();

std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words = {}) {
  return pn_standalone_call(address, words.data(), static_cast<std::uint32_t>(words.size()));
}

struct Entry {
  std::uint32_t id;
  const char* name;
  bool loops = false;
};

// Every test attaches again and gets its own data folder. Guest memory may still hold the words of
// an earlier test, so tests begin with kSoundStartUp, which clears the records and the id table.
class AudioSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::attach_library();
    for (const auto& [address, size] : std::initializer_list<std::pair<std::uint32_t, std::uint32_t>>{
             {0x519000, 0x1000}, {0x54C000, 0x14000}, {0x568000, 0x1000}, {0x56A000, 0x1000}, {0x6A6000, 0x1000},
             {0x29D6000, 0x3000}}) {
      testing::commit_guest(address, size);
    }
    // Volumes are the louder side times 22.5, at most 2857, minus 2857: 127 gives 0 mB, 64 gives
    // 1440 - 2857 = -1417 and 10 gives -2632.
    poke_float(0x519A6C, 22.5f);
    poke_float(0x519A68, 2857.0f);
    poke_float(0x519A64, -1000.0f);
    poke_float(0x519A60, 1000.0f);
    poke_float(0x519A5C, 1.0f);
    poke_float(0x519A58, 1.0f);
    // The 2 makes a frequency read back differ from the one set: 22050 Hz reads as 44100.
    poke_float(0x519A70, 2.0f);
    poke_float(0x51998C, 1.0f);
    poke_text(0x55BBC8, "sounds\\");
    poke_text(0x55BBC0, ".wav");
    poke_text(0x55FE10, "nosound");
    poke_word(kControlMode, 0);
    platform::set_env("PLANKRUN_DATA_DIR", folder.path().string());
    // 44100 bytes of 16-bit mono at 22050 Hz last exactly one second, which the test that reuses a
    // buffer counts on.
    testing::write_file(folder / "sounds" / "shot.wav", testing::pcm_wav(1, 22050, 16, std::string(44100, 's')));
    testing::write_file(folder / "sounds" / "engine.wav", testing::pcm_wav(2, 11025, 8, std::string(11025, 'e')));
    testing::write_file(folder / "sounds" / "bad.wav", "RIFF");
    install_audio_backend(&kRecording);
    Recorder::ready = 1;
    Recorder::calls.clear();
  }
  void TearDown() override { install_audio_backend(nullptr); }

  // Entry layout: id at 0, volume at 4, frequency at 8, name at 12, loop byte at 44 and sound
  // index at 48. The index starts as 0x1234 so that a test can tell an entry the loader skipped
  // from one it set to an index or to kNone.
  void write_bank(const std::vector<Entry>& entries) {
    for (std::uint32_t n = 0; n < entries.size(); ++n) {
      std::vector<std::uint8_t> bytes(52, 0);
      std::memcpy(bytes.data(), &entries[n].id, 4);
      const float volume = 1.0f;
      std::memcpy(bytes.data() + 4, &volume, 4);
      const std::int32_t frequency = 22050;
      std::memcpy(bytes.data() + 8, &frequency, 4);
      std::strcpy(reinterpret_cast<char*>(bytes.data() + 12), entries[n].name);
      bytes[44] = entries[n].loops ? 1 : 0;
      const std::int32_t untouched = 0x1234;
      std::memcpy(bytes.data() + 48, &untouched, 4);
      poke(entry(n), bytes.data(), bytes.size());
    }
    // An id of kNone ends the bank; without it the loader would run on into whatever follows.
    poke_word(entry(static_cast<std::uint32_t>(entries.size())), kNone);
  }

  // Starts the sound layer and loads bank 2: "shot" (id 5) as sound 0, the
  // looping "engine" (id 9) as sound 1.
  void start_with_bank() {
    write_bank({{5, "shot"}, {9, "engine", true}});
    quiet(kSoundStartUp, {0});
    quiet(kSoundBankLoad, {2});
    // Dropped so that a test sees only the calls it causes itself, not the two creations.
    Recorder::calls.clear();
  }

  // Keeps what the call wrote to stderr in log, replacing the previous text. quiet comes through
  // here too, so log has to be checked before the next call of either.
  std::uint32_t logged(std::uint32_t address, std::vector<std::uint32_t> words) {
    CaptureStderr();
    const std::uint32_t result = call(address, std::move(words));
    log = GetCapturedStderr();
    return result;
  }
  std::uint32_t quiet(std::uint32_t address, std::vector<std::uint32_t> words = {}) { return logged(address, words); }

  bool logged_line(const std::string& line) const { return log.find(line) != std::string::npos; }

  testing::TempDir folder;
  std::string log;
};

TEST_F(AudioSeams, StartUpClearsTheRecordsAndTurnsSoundOn) {
  // Leftovers in a record and in the last word of the id table show that start-up clears both
  // right to the end.
  poke_word(kRecords + 40 * 5, 0x80000500);
  poke_word(kIdTable + 4 * 399, 0x1234);
  EXPECT_EQ(quiet(kSoundStartUp, {0}), 0u);
  EXPECT_EQ(peek_word(kSoundOn), 0xA0D10001u);
  EXPECT_EQ(handle(5, 0), 0u);
  EXPECT_EQ(peek_word(kIdTable + 4 * 399), 0u);

  Recorder::ready = 0;
  quiet(kSoundStartUp, {0});
  EXPECT_EQ(peek_word(kSoundOn), 0u);
}

TEST_F(AudioSeams, ABankLoadsItsWavFilesThroughTheFileSeams) {
  write_bank({{5, "shot"}, {7, "nosound"}, {9, "engine", true}, {12, "missing"}, {450, "bad"}});
  quiet(kSoundStartUp, {0});
  EXPECT_EQ(logged(kSoundBankLoad, {2}), 0u);

  EXPECT_EQ(peek_word(entry(0) + 48), 0u);
  EXPECT_EQ(peek_word(entry(1) + 48), 0x1234u);  // the placeholder entry is left untouched
  EXPECT_EQ(peek_word(entry(2) + 48), 1u);
  EXPECT_EQ(peek_word(entry(3) + 48), kNone);
  EXPECT_EQ(peek_word(entry(4) + 48), kNone);
  EXPECT_EQ(handle(0, 0), 0x80000000u);
  EXPECT_EQ(handle(1, 0), 0x80000100u);
  // Only files that load use up an index, so the engine is sound 1 although it is the third entry,
  // and record 2 stays empty.
  EXPECT_EQ(handle(2, 0), 0u);
  EXPECT_EQ(peek_word(kRecords + 0x24), entry(0));
  EXPECT_EQ(record_flags(0), 0u);
  EXPECT_EQ(record_flags(1), 2u);  // the sound loops
  EXPECT_EQ(peek_word(kIdTable + 4 * 5), entry(0));
  EXPECT_EQ(peek_word(kIdTable + 4 * 7), 0u);
  EXPECT_EQ(peek_word(kIdTable + 4 * 9), entry(2));
  // A file that failed to load still has its id entered, while the placeholder's id is not.
  EXPECT_EQ(peek_word(kIdTable + 4 * 12), entry(3));

  EXPECT_EQ(Recorder::calls[0], "create 22050 1 16 44100 ssss");
  EXPECT_EQ(Recorder::calls[1], "create 11025 2 8 11025 eeee");
  EXPECT_TRUE(logged_line("audio:   sound_create(0, 22050, 44100)\n")) << log;
  EXPECT_TRUE(logged_line("game: ERROR!!!!!! Loading WAV file sounds\\missing.wav (no such file)\n")) << log;
  EXPECT_TRUE(logged_line("game: ERROR!!!!!! Loading WAV file sounds\\bad.wav (WAV header is not RIFF/WAVE: "
                          "sounds\\bad.wav)\n"))
      << log;
}

TEST_F(AudioSeams, ABankFileTheGuestHeapCannotHoldFailsItsEntry) {
  write_bank({{5, "shot"}});
  quiet(kSoundStartUp, {0});
  std::vector<std::uint32_t> taken;  // the heap filled up to less than 4 KiB free in one piece
  // Takes blocks of 1 GiB until one is refused, then halves the size, down to 4 KiB. What is left
  // cannot hold the file of 44100 + 44 bytes.
  for (std::uint32_t size = 0x40000000; size >= 0x1000;) {
    if (const std::uint32_t block = arena::heap_allocate(size)) {
      taken.push_back(block);
    } else {
      size /= 2;
    }
  }
  logged(kSoundBankLoad, {2});
  // Given back at once, or later tests would find the heap full.
  for (const std::uint32_t block : taken) arena::heap_release(block);
  EXPECT_TRUE(logged_line("game: ERROR!!!!!! Loading WAV file sounds\\shot.wav (the guest heap cannot hold 44144 bytes)\n"))
      << log;
  EXPECT_EQ(peek_word(entry(0) + 48), kNone);
  EXPECT_EQ(handle(0, 0), 0u);
}

TEST_F(AudioSeams, WithSoundOffEveryEntryIsTooMany) {
  write_bank({{5, "shot"}, {9, "engine"}});
  Recorder::ready = 0;
  quiet(kSoundStartUp, {0});
  logged(kSoundBankLoad, {2});
  // With sound off no index can be given out, so the first entry already gets the message for a
  // full table.
  EXPECT_TRUE(logged_line("game: ERROR: Too many sound effects (sounds\\shot.wav)\n")) << log;
  EXPECT_TRUE(logged_line("game: ERROR: Too many sound effects (sounds\\engine.wav)\n")) << log;
  EXPECT_EQ(peek_word(entry(0) + 48), kNone);
  EXPECT_EQ(peek_word(entry(1) + 48), kNone);
  EXPECT_EQ(quiet(kPlaySound, {5, 100, 100}), kNone);
  EXPECT_EQ(quiet(kSoundBankLoad, {19}), 0u);  // no such bank
}

TEST_F(AudioSeams, PlaySoundTakesBuffersOneToSevenThenRefuses) {
  start_with_bank();
  for (std::uint32_t buffer = 1; buffer <= 7; ++buffer) {
    // A voice id is the buffer number in the upper 16 bits and the sound index below: buffer 3 of
    // sound 0 is 0x30000.
    EXPECT_EQ(quiet(kPlaySound, {5, 127, 64}), buffer << 16);
    EXPECT_EQ(handle(0, buffer), 0x80000000u | buffer);
  }
  EXPECT_EQ(quiet(kPlaySound, {5, 127, 64}), kNone);
  // The refused eighth call did not reach the backend. Buffer 0 is passed over here; PlaySound
  // uses it only in the control mode tested next.
  EXPECT_EQ(Recorder::calls, std::vector<std::string>(7, "play: 0 -503 22050 0 at 0"));

  // Once a voice has ended its buffer is taken again.
  standalone_advance_clock(1000000);
  // The one-second sound has just ended in all buffers, so the search finds buffer 1 again.
  EXPECT_EQ(logged(kPlaySound, {5, 64, 127}), 1u << 16);
  EXPECT_TRUE(logged_line("audio: PlaySound(5, 64, 127)\n")) << log;
  // The engine was created last, so the shot's sound id is one less.
  EXPECT_TRUE(logged_line("audio: hal voice_play sound " + std::to_string(Recorder::last_sound - 1) +
                          " volume 0 pan 503 frequency 22050 flags 0 at 0\n"))
      << log;
  EXPECT_EQ(Recorder::calls.back(), "play: 0 503 22050 0 at 0");

  EXPECT_EQ(quiet(kPlaySound, {400, 100, 100}), kNone);  // no such sound id
  // The volume word for the second side is missing, and the call is refused.
  EXPECT_EQ(quiet(kPlaySound, {5, 100}), kNone);
}

TEST_F(AudioSeams, TheControlModeRestartsBufferZero) {
  start_with_bank();
  poke_word(kControlMode, 1);
  // The result 0 is a valid voice id, buffer 0 of sound 0, not a failure, which would be kNone.
  EXPECT_EQ(quiet(kPlaySound, {5, 127, 127}), 0u);
  EXPECT_EQ(quiet(kPlaySound, {5, 127, 127}), 0u);
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"play: 0 0 22050 0 at 0", "stop", "play: 0 0 22050 0 at 0"}));
}

TEST_F(AudioSeams, SilentVolumesStopTheSound) {
  start_with_bank();
  // Both volumes 0: the voice id, and nothing plays.
  EXPECT_EQ(logged(kPlaySound, {5, 0, 0}), 1u << 16);
  EXPECT_TRUE(Recorder::calls.empty());
  EXPECT_TRUE(logged_line("audio:   stop(0, 0, 0)\n")) << log;

  // SetVoiceVolume 0, 0 on a one-shot sound stops every buffer.
  quiet(kPlaySound, {5, 100, 100});
  quiet(kPlaySound, {5, 100, 100});
  Recorder::calls.clear();
  // The id names buffer 2, but the voice of buffer 1 is stopped as well.
  EXPECT_EQ(quiet(kSetVoiceVolume, {2u << 16, 0, 0}), 0u);
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"stop", "stop"}));
  EXPECT_EQ(handle(0, 1), 0x80000001u);  // the buffers stay in use
}

TEST_F(AudioSeams, SetVoiceVolumeAppliesMillibelsOrReportsThem) {
  start_with_bank();
  const std::uint32_t voice = quiet(kPlaySound, {5, 127, 127});
  Recorder::calls.clear();
  EXPECT_EQ(logged(kSetVoiceVolume, {voice, 10, 64}), 0u);
  EXPECT_TRUE(logged_line("audio: SetVoiceVolume(65536, 10, 64)\n")) << log;
  // Buffer 0, the master copy, plays too.
  EXPECT_EQ(Recorder::calls,
            (std::vector<std::string>{"play: -1417 156 22050 0 at 0", "update: -1417 156 22050 0"}));

  poke_float(0x519A68, 10000.0f);  // a ceiling above 0 millibels
  Recorder::calls.clear();
  EXPECT_EQ(logged(kSetVoiceVolume, {voice, 200, 0}), 0u);
  // 200 x 22.5 = 4500 is now below the ceiling, and the 2857 taken off does not change with it:
  // 4500 - 2857 = 1643. A value above 0 is reported and not applied.
  EXPECT_TRUE(logged_line("game: SND_SetVolume Err: ID 0 Vol 1643\n")) << log;
  EXPECT_TRUE(Recorder::calls.empty());
  EXPECT_EQ(quiet(kSetVoiceVolume, {128, 50, 50}), 0u);  // sound index above 127: ignored
}

TEST_F(AudioSeams, FrequenciesAreSetAndReadBack) {
  start_with_bank();
  const std::uint32_t voice = quiet(kPlaySound, {5, 127, 127});
  EXPECT_EQ(quiet(kGetVoiceFrequency, {voice}), 44100u);  // 22050 by the read-back factors
  poke_word(entry(0) + 8, 30000);
  Recorder::calls.clear();
  // The call carries no frequency; the new one is read from the bank entry changed above. The
  // words not passed show as zeros in the log.
  EXPECT_EQ(logged(kSetVoiceFrequency, {voice}), 0u);
  EXPECT_TRUE(logged_line("audio: SetVoiceFrequency(65536, 0, 0)\n")) << log;
  EXPECT_EQ(Recorder::calls, std::vector<std::string>{"update: 0 0 30000 0"});
  EXPECT_EQ(quiet(kGetVoiceFrequency, {voice}), 60000u);
  // The voice already has buffer 1 in its upper half, and 1 | 5 is 5, so this names buffer 5.
  EXPECT_EQ(quiet(kGetVoiceFrequency, {voice | 5u << 16}), 0u);  // buffer 5 is not in use
}

TEST_F(AudioSeams, TheVehicleFixKeepsTheLoudestRequestOfAContext) {
  start_with_bank();
  // The two words together name the context; changing either one begins a new one. The rule is
  // switched on by PN_VEHICLE_SOUND_FIX, which the test program sets before main.
  poke_word(kContextLow, 1);
  poke_word(kContextHigh, 0);
  EXPECT_EQ(quiet(kSetVoiceVolume, {1, 64, 64}), 0u);  // starts the loop on buffer 0
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"play: -1417 0 22050 1 at 0", "update: -1417 0 22050 1"}));
  EXPECT_EQ(record_flags(1), 3u);
  Recorder::calls.clear();
  quiet(kSetVoiceVolume, {1, 10, 10});  // quieter in the same context: ignored
  EXPECT_TRUE(Recorder::calls.empty());
  quiet(kSetVoiceVolume, {1, 127, 127});  // louder: applied
  EXPECT_EQ(Recorder::calls, std::vector<std::string>{"update: 0 0 22050 1"});
  Recorder::calls.clear();
  poke_word(kContextHigh, 7);
  quiet(kSetVoiceVolume, {1, 10, 10});  // the first call of a new context always applies
  EXPECT_EQ(Recorder::calls, std::vector<std::string>{"update: -2632 0 22050 1"});

  // Silence while the loop runs silences it once, without stopping it.
  Recorder::calls.clear();
  poke_word(kContextHigh, 8);
  quiet(kSetVoiceVolume, {1, 0, 0});
  // -10000 mB is a drop of 100 dB, which cannot be heard, so the loop keeps its voice and its
  // running flag.
  EXPECT_EQ(Recorder::calls, std::vector<std::string>{"update: -10000 0 22050 1"});
  EXPECT_EQ(record_flags(1), 3u);
  poke_word(kContextHigh, 9);
  Recorder::calls.clear();
  quiet(kSetVoiceVolume, {1, 64, 64});  // a new context after silence: stopped, then started again
  EXPECT_EQ(Recorder::calls, (std::vector<std::string>{"stop", "play: -1417 0 22050 1 at 0", "update: -1417 0 22050 1"}));
}

TEST_F(AudioSeams, LoopingSoundsPauseAndResumeStopped) {
  start_with_bank();
  quiet(kSetVoiceVolume, {1, 64, 64});
  quiet(kPlaySound, {5, 100, 100});
  // 0.1 s leaves the one-second shot playing, so the single stop below can be told to be the
  // loop's.
  standalone_advance_clock(100000);
  Recorder::calls.clear();
  EXPECT_EQ(quiet(kPauseLooping), 0u);
  EXPECT_EQ(Recorder::calls, std::vector<std::string>{"stop"});  // the loop's voice; the one-shot plays on
  EXPECT_EQ(record_flags(1), 3u);                                 // the flags stay

  Recorder::calls.clear();
  EXPECT_EQ(quiet(kResumeLooping), 0u);
  EXPECT_TRUE(Recorder::calls.empty());  // nothing left to stop
  // Resuming only clears the running bit, 3 to 2; the loop starts again with the next volume
  // request.
  EXPECT_EQ(record_flags(1), 2u);        // the loop no longer runs
  // A new context, so that the equal volume kept from the first request cannot hold this one back.
  poke_word(kContextHigh, peek_word(kContextHigh) + 1);
  quiet(kSetVoiceVolume, {1, 64, 64});
  EXPECT_EQ(Recorder::calls.front(), "play: -1417 0 22050 1 at 0");
}

TEST_F(AudioSeams, FreeingABankForgetsItsSounds) {
  start_with_bank();
  quiet(kPlaySound, {5, 100, 100});
  EXPECT_EQ(quiet(kFreeSoundBank, {2}), 0u);
  EXPECT_EQ(peek_word(entry(0) + 48), kNone);
  EXPECT_EQ(peek_word(entry(1) + 48), kNone);
  EXPECT_EQ(peek_word(kIdTable + 4 * 5), 0u);
  EXPECT_EQ(handle(0, 0), 0u);
  EXPECT_EQ(handle(0, 1), 0u);
  // One destroy for each loaded sound; the buffer taken by PlaySound adds none.
  EXPECT_EQ(std::count_if(Recorder::calls.begin(), Recorder::calls.end(),
                          [](const std::string& c) { return c == "destroy"; }),
            2);
  EXPECT_EQ(quiet(kPlaySound, {5, 100, 100}), kNone);
  quiet(kSoundBankLoad, {2});  // the freed indexes are taken again
  EXPECT_EQ(peek_word(entry(0) + 48), 0u);
}

}  // namespace
}  // namespace plankrun::kitdll
