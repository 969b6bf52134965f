/*
 * Checks the sound-effect routines from the outside. Tests plant sound records, voice slots and
 * volume words at fixed addresses in the arena, call a routine by its address, then compare its
 * result, the host calls it made and the words it left in memory. What a host function returns is
 * scripted through a.host.answers. Recorded calls pile up within a test, so tests with several
 * steps use forget_calls between them; otherwise a later comparison would also see the earlier
 * calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/pcplatform/audio_game.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kPlayX = 0x4AD620, kPlayLR = 0x4AD750, kPositional = 0x4AD7D0;
// These tables touch: 128 voice slots of 40 bytes run from 0x29D6920 to 0x29D7D20, where the sound
// table starts, and 400 four-byte entries later comes the ready word at 0x29D8360. Indexing with
// sound id 400 therefore lands on the ready word.
constexpr std::uint32_t kSoundTable = 0x29D7D20, kAudioReady = 0x29D8360, kVoiceTable = 0x29D6920;
constexpr std::uint32_t kEffectVolume = 0x52BE44, kPitchScale = 0x519728, kLastPitch = 0x56BED8;
constexpr std::uint32_t kReverbDepth = 0x56C058;
constexpr std::uint32_t kRecords = 0x600000;  // the test's sound records, 64 bytes apart
constexpr std::uint32_t kSkater = 0x700000;
constexpr char kPlay[] = "engine_004f2e20";
constexpr char kVolume[] = "engine_004f34b0";
constexpr char kStop[] = "engine_004f37c0";
constexpr char kRecord[] = "engine_004cb3f0";
constexpr char kAttenuation[] = "engine_004ca690";
constexpr char kReverb[] = "engine_004e8c30";
constexpr char kReverbEnable[] = "engine_004e8c10";
constexpr char kReverbSwitch[] = "engine_004e8c20";

std::uint32_t w(std::int32_t value) { return static_cast<std::uint32_t>(value); }

struct SoundEffects : KitsArena {
  // 0x4000 is the neutral volume: a level v becomes v * 4 * 0x4000 >> 16, which is v again.
  SoundEffects() { put_u32(kEffectVolume, 0x4000); }

  // A sound record for the id, listed in the sound table.
  std::uint32_t give_sound(std::uint32_t id, float pitch = 1.0f, bool replay_exempt = false) {
    // Id 7 gets the record at 0x6001C0 and the table word at 0x29D7D3C. An id not passed through
    // here keeps its empty table entry and counts as a missing sound.
    const std::uint32_t record = kRecords + 64 * id;
    a.put(record + 4, pitch);
    a.put<std::uint8_t>(record + 44, replay_exempt ? 1 : 0);
    put_u32(kSoundTable + 4 * id, record);
    return record;
  }
  // A game of `players` whose current skater plays a character with the flag set.
  void flagged_character(std::int32_t players) {
    put_u32(0x533F3C, w(players));
    put_u32(0x56A958, kSkater);
    // The number 3 ties both writes together: the skater names character 3, and the flag sits in
    // that character's 368-byte record, at 0x53A514 + 1104. Changing one without the other leaves
    // the flag on a character nobody plays.
    put_u32(kSkater + 0x2CC0, 3);
    a.put<std::uint8_t>(0x53A514 + 3 * 368, 1);
  }
  std::vector<std::uint32_t> log_lines() const {
    std::vector<std::uint32_t> lines;
    // The first argument is the address of the format text, so a log line is identified by address
    // and not by wording.
    for (const auto& args : args_of("printf_log")) lines.push_back(args.at(0));
    return lines;
  }
  // Returns the text of the first call with this name, so earlier calls of it must be forgotten
  // first. The fallback keeps an absent call distinct from one recorded with empty text.
  std::string text_of(const std::string& name) const {
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) return call.text;
    }
    return "(no call)";
  }
};

TEST_F(SoundEffects, EveryRoutineIsReachableByItsRetailAddress) {
  struct Row {
    std::uint32_t address;
    const char* name;
    int stack_words;
  };
  const Row rows[] = {
      {0x4AD620, "SFX_PlayX", 3},           {0x4AD750, "SFX_PlayLR", 4},
      {0x4AD7D0, "Audio_PlayPositionalSound", 3}, {0x4AD870, "SFX_GetVoiceFrequency", 1},
      {0x4AD890, "SFX_SetVoiceFrequency", 2}, {0x4AD8B0, "SFX_ModifyPos", 2},
      {0x4AD950, "Audio_UpdatePositionalSound", 3}, {0x4AD9C0, "SFX_Pause", 0},
      {0x4AD9D0, "SFX_Resume", 0},          {0x4AD9F0, "SFX_StopVoice", 1},
      {0x4ADA20, "SFX_SetReverb", 1},       {0x4ADB90, "SFX_ReverbOff", 0},
      {0x4ADBA0, "SFX_SetReverbDepth", 2},  {0x4F38D0, "Audio_StopAll", 0},
      {0x4AD9B0, "SFX_ClearFlag", 0},
  };
  for (const Row& row : rows) {
    const kitdll::Native* found = kitdll::find_native(row.address);
    // Stops the test here, because the next lines dereference the entry.
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(std::string(found->name), row.name);
    EXPECT_EQ(found->convention, 0) << row.name;
    EXPECT_EQ(found->stack_words, row.stack_words) << row.name;
  }
}

TEST_F(SoundEffects, SoundMinusOneAndMinusOneVoicesMakeNoHostCall) {
  give_sound(5);
  EXPECT_EQ(call(kPlayX, w(-1), 0x2000, 0), w(-1));
  EXPECT_EQ(call(kPlayLR, w(-1), 0x2000, 0x2000, 0), w(-1));
  // The positional start answers 0 for sound -1, unlike the two plain starts, which answer -1.
  EXPECT_EQ(call(kPositional, w(-1), 0x500000, 0), 0u);
  EXPECT_EQ(call(0x4AD870, w(-1)), w(-1));
  call(0x4AD890, w(-1), 100);
  call(0x4AD8B0, w(-1), 0x500000);
  call(0x4AD950, w(-1), 1, 1);
  call(0x4AD9F0, w(-1));
  EXPECT_TRUE(call_names().empty());
}

TEST_F(SoundEffects, PlayXScalesTheLow16BitsSignedByTheEffectVolume) {
  give_sound(7);
  a.host.answers[kPlay] = 42;
  struct Case {
    std::uint32_t volume;
    std::int32_t master;
    std::int32_t level;
  };
  // The level is the signed low half times 4 times the master volume, kept to 32 bits and shifted
  // right by 16. In the last row 0x7FFF * 4 * 0x8000 is 0xFFFE0000, negative as a signed word, so
  // the level is -2.
  const Case cases[] = {
      {0x2000, 0x4000, 0x2000},
      {0x18000, 0x4000, -0x8000},  // only the low 16 bits: 0x8000 is negative
      {0x4000, 0x2000, 0x2000},
      {0x7FFF, 0x8000, static_cast<std::int32_t>(0x7FFFu * 4u * 0x8000u) >> 16},  // wraps negative
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kEffectVolume, w(c.master));
    EXPECT_EQ(call(kPlayX, 7, c.volume, 9), 42u);
    EXPECT_EQ(args_of(kPlay), (std::vector<Words>{{7, w(c.level), w(c.level), 9}})) << std::hex << c.volume;
  }
}

TEST_F(SoundEffects, APlayXStartIsRecordedIntoTheReplayUnlessTheSoundIsExempt) {
  give_sound(7);
  give_sound(8, 1.0f, true);
  call(kPlayX, 7, 0x12000, 3);
  EXPECT_EQ(call_names(), (std::vector<std::string>{kRecord, kPlay}));
  // The replay gets the volume as the caller passed it, 0x12000, before the cut to 16 bits and the
  // scaling.
  EXPECT_EQ(args_of(kRecord), (std::vector<Words>{{7, 0x12000, 3}}));
  forget_calls();
  call(kPlayX, 8, 0x2000, 0);
  EXPECT_EQ(call_names(), (std::vector<std::string>{kPlay}));
}

TEST_F(SoundEffects, MissingSoundsLogTheRetailLineAndGiveMinusOne) {
  put_u32(kAudioReady, 0x1234);  // the word behind the table is not a record
  // An empty entry, the first id past the table, and an id that is negative when read as signed.
  for (const std::uint32_t id : {5u, 400u, 0x80000000u}) {
    forget_calls();
    EXPECT_EQ(call(kPlayX, id, 0x2000, 0), w(-1)) << id;
    EXPECT_EQ(call(kPlayLR, id, 0x2000, 0x2000, 0), w(-1)) << id;
    EXPECT_EQ(log_lines(), (Words{0x537A40, 0x537A40})) << id;
    EXPECT_TRUE(args_of(kPlay).empty() && args_of(kRecord).empty()) << id;
  }
  forget_calls();
  EXPECT_EQ(call(kPositional, 400, 0x500000, 0), w(-1));
  // The positional start asks for the attenuation before it looks up the sound, so a missing sound
  // still costs that one host call.
  EXPECT_EQ(call_names(), (std::vector<std::string>{kAttenuation, "printf_log"}));
}

TEST_F(SoundEffects, AFlaggedCharacterInATwoPlayerGamePlaysItsSubstitutes) {
  for (const std::uint32_t id : {28u, 180u, 188u, 393u, 394u, 395u, 384u, 385u, 29u}) give_sound(id);
  a.host.answers[kPlay] = 11;
  struct Case {
    std::uint32_t asked;
    std::uint32_t plays;
  };
  // 180 and 188 frame the substituted range and stay themselves. 181 plays although it has no
  // record, so the id is replaced before the table lookup, and the replay also receives the
  // substitute.
  const Case cases[] = {{28, 393}, {181, 394}, {183, 394}, {184, 394}, {185, 395},
                        {186, 395}, {187, 395}, {384, 385}, {180, 180}, {188, 188}};
  flagged_character(2);
  for (const Case& c : cases) {
    forget_calls();
    EXPECT_EQ(call(kPlayX, c.asked, 0x2000, 0), 11u) << c.asked;
    ASSERT_EQ(args_of(kPlay).size(), 1u) << c.asked;
    EXPECT_EQ(args_of(kPlay)[0][0], c.plays) << c.asked;
    EXPECT_EQ(args_of(kRecord), (std::vector<Words>{{c.plays, 0x2000, 0}})) << c.asked;
  }
  // Dropped sounds return 0, not -1. Neither id logs a missing sound, although 30 has no record,
  // so the drop comes before the lookup too.
  for (const std::uint32_t dropped : {29u, 30u}) {
    forget_calls();
    EXPECT_EQ(call(kPlayX, dropped, 0x2000, 0), 0u);
    EXPECT_TRUE(call_names().empty());
  }
  // One player, or no current skater: the same character plays its own sounds.
  flagged_character(1);
  forget_calls();
  EXPECT_EQ(call(kPlayX, 29, 0x2000, 0), 11u);
  EXPECT_EQ(args_of(kPlay)[0][0], 29u);
  flagged_character(2);
  put_u32(0x56A958, 0);
  forget_calls();
  call(kPlayX, 183, 0x2000, 0);
  EXPECT_EQ(log_lines(), (Words{0x537A40}));  // 183 itself, which has no record
}

TEST_F(SoundEffects, PlayLRScalesEachChannelAndIsNeverRecorded) {
  give_sound(12);
  flagged_character(2);
  call(kPlayLR, 12, 0x1000, 0x1C000, 5);  // right: low half 0xC000, -0x4000
  // Sound 12 is not replay-exempt, so the same start through PlayX would also have made a record
  // call.
  EXPECT_EQ(call_names(), (std::vector<std::string>{kPlay}));
  EXPECT_EQ(args_of(kPlay), (std::vector<Words>{{12, 0x1000, w(-0x4000), 5}}));
}

TEST_F(SoundEffects, PositionalLevelsShiftBy14AtTheStartAndBy16WhenMoved) {
  give_sound(3);
  put_u32(kEffectVolume, 0x2000);
  a.host.answers[kAttenuation] = 0xF100'1400;  // left 0x400, right 0x100: bits above 12 dropped
  a.host.answers[kPlay] = 77;
  EXPECT_EQ(call(kPositional, 3, 0x500000, 6), 77u);
  EXPECT_EQ(args_of(kAttenuation), (std::vector<Words>{{0x500000, 0x400, 0x2000}}));
  // Left is 0x400 * 4 * 0x2000 = 0x2000000, and shifted by 14 that is 0x800; right is 0x100 * 4 *
  // 0x2000 >> 14 = 0x200. The move below forms the same products but shifts by 16, giving a
  // quarter of each: 0x200 and 0x80.
  EXPECT_EQ(args_of(kPlay), (std::vector<Words>{{3, 0x800, 0x200, 6}}));
  EXPECT_TRUE(args_of(kRecord).empty());
  call(0x4AD8B0, 77, 0x500010);
  EXPECT_EQ(args_of(kVolume), (std::vector<Words>{{77, 0x200, 0x80}}));
}

TEST_F(SoundEffects, UpdatedPositionalLevelsAreLimitedFromAboveOnly) {
  put_u32(kEffectVolume, 0x2000);
  call(0x4AD950, 4, 0x5000, w(-0x800));
  // 0x5000 is cut to 0x3FFF before scaling, which gives 0x1FFF. The negative right level passes
  // unlimited: -0x800 at half volume is -0x400.
  EXPECT_EQ(args_of(kVolume), (std::vector<Words>{{4, 0x3FFF * 0x2000 >> 14, w(-0x400)}}));
}

TEST_F(SoundEffects, VoiceFrequencyStopAndPauseReachTheirSeams) {
  a.host.answers["engine_004f3720"] = 22050;
  EXPECT_EQ(call(0x4AD870, 9), 22050u);
  call(0x4AD890, 9, 0x12345);
  // Just the low 16 bits of the frequency reach the host.
  EXPECT_EQ(args_of("engine_004f3690"), (std::vector<Words>{{9, 0x2345}}));
  call(0x4AD9F0, 9);
  EXPECT_EQ(args_of(kStop), (std::vector<Words>{{9}}));
  forget_calls();
  put_u32(0x6A6CE4, 0x51);  // an open stream: the music pauses with the loops
  call(0x4AD9C0);
  EXPECT_EQ(u32(0x56B880), 1u);
  call(0x4AD9D0);
  EXPECT_EQ(u32(0x56B880), 0u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004f3900", "win32_BinkPause", "engine_004f3940",
                                                    "win32_BinkPause"}));
  EXPECT_EQ(args_of("win32_BinkPause"), (std::vector<Words>{{0x51, 1}, {0x51, 0}}));
}

TEST_F(SoundEffects, StopAllStopsEveryBusySlotOnlyOnceTheAudioIsReady) {
  // A non-zero first word marks a slot as busy. Slots 0 and 127 are the two ends of the table, so
  // a loop that starts late or stops early fails here.
  for (const std::uint32_t slot : {0u, 3u, 127u}) put_u32(kVoiceTable + 40 * slot, 1);
  call(0x4F38D0);
  EXPECT_TRUE(call_names().empty());
  put_u32(kAudioReady, 1);
  call(0x4F38D0);
  EXPECT_EQ(args_of(kStop), (std::vector<Words>{{0}, {3}, {127}}));
}

TEST_F(SoundEffects, ThePitchFactorTimesTheScaleIsTruncatedIntoTheLastPitchWord) {
  struct Case {
    float factor;
    float scale;
    std::uint32_t pitch;
  };
  // The product is cut toward zero, so 4.5 gives 4 and -2.5 gives -2. The last row is 10000000000
  // less two times 2^32. NaN and products too large for a signed 64-bit integer store 0.
  const Case cases[] = {
      {1.5f, 3.0f, 4},
      {-2.5f, 1.0f, w(-2)},
      {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0},
      {3e18f, 4.0f, 0},                                        // 2^63 or more
      {1e10f, 1.0f, 1410065408},                               // the low 32 bits
  };
  for (const Case& c : cases) {
    const std::uint32_t record = give_sound(1, c.factor);
    a.put(kPitchScale, c.scale);
    kits->audio_game.store_pitch(record);
    EXPECT_EQ(u32(kLastPitch), c.pitch) << c.factor;
  }
}

TEST_F(SoundEffects, ReverbPresetsPassTheirModeInTheAttributeRecord) {
  put_u32(kReverbDepth, 7);
  call(0x4ADA20, 10);
  // Mode 10, with no answer scripted for the enable call, raises two assertions, yet the routine
  // carries on: the attribute record still goes out with mode 10 and the switch is made with 0.
  // The depth word keeps its 7.
  EXPECT_EQ(assertions(), (Words{0x537A98, 0x537A7C}));
  EXPECT_EQ(text_of(kReverb), runtime::pcplatform::dwords(1, 10, 0));
  // The argument is the address of the attribute record; its twelve bytes are what the host
  // recorded as text.
  EXPECT_EQ(args_of(kReverb), (std::vector<Words>{{0x7FF00700}}));
  EXPECT_EQ(args_of(kReverbSwitch), (std::vector<Words>{{0, 0xFFFFFF}}));
  EXPECT_EQ(u32(kReverbDepth), 7u);

  forget_calls();
  a.host.answers[kReverbEnable] = 1;
  call(0x4ADA20, 3);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(args_of(kReverbEnable), (std::vector<Words>{{1}}));
  EXPECT_EQ(args_of(kReverbSwitch), (std::vector<Words>{{1, 0xFFFFFF}}));
  EXPECT_EQ(u32(kReverbDepth), 240u);

  forget_calls();
  call(0x4ADB90);
  EXPECT_EQ(text_of(kReverb), runtime::pcplatform::dwords(1, 0, 0));
  EXPECT_TRUE(args_of(kReverbEnable).empty());
  EXPECT_EQ(args_of(kReverbSwitch), (std::vector<Words>{{0, 0xFFFFFF}}));
  // Switching off clears the 240 left by the preset above, without an enable call.
  EXPECT_EQ(u32(kReverbDepth), 0u);

  forget_calls();
  a.host.answers[kReverb] = 0xFFFFFFFF;
  call(0x4ADA20, 3);
  EXPECT_EQ(assertions(), (Words{0x537A60}));
  // A failed attribute call ends the routine at its assertion; no switch call follows.
  EXPECT_EQ(call_names().back(), "assert");
}

TEST_F(SoundEffects, ReverbDepthsTravelAsTheThirdAttributeWord) {
  a.host.answers[kReverb] = 5;
  EXPECT_EQ(call(0x4ADBA0, 0x80, 0), 5u);
  EXPECT_EQ(assertions(), (Words{0x537AC0}));
  // Each depth is shifted up by 8 inside its own half of the third word, the first in the low
  // half: 0x12 and 0x34 become 0x34001200. 0x80 raises an assertion but is still sent, as 0x8000.
  EXPECT_EQ(text_of(kReverb), runtime::pcplatform::dwords(6, 0, 0x8000));
  forget_calls();
  call(0x4ADBA0, 0x12, 0x34);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(text_of(kReverb), runtime::pcplatform::dwords(6, 0, 0x34001200));
  // Pins down the helper the expectations above rely on: low byte first in each word. The explicit
  // length 12 is needed because the literal contains zero bytes.
  EXPECT_EQ(runtime::pcplatform::dwords(0x04030201, 0, 0xA0B0C0D0),
            std::string("\x01\x02\x03\x04\0\0\0\0\xD0\xC0\xB0\xA0", 12));
}

}  // namespace
}  // namespace plankrun::testing
