#pragma once
// Guest globals and retail addresses that the game sound's topics share.

#include <cstdint>

namespace plankrun::runtime::pcplatform::audio {

// The sound table: for each sound id the guest address of its sound record,
// 0 when no bank supplies the id. The audio-ready word lies right behind it.
inline constexpr std::uint32_t kSoundTable = 0x29D7D20;
inline constexpr std::int32_t kSoundCount = 400;
inline constexpr std::uint32_t kAudioReady = 0x29D8360;

// The host's voice slots: word +0 is nonzero while the slot holds a sound.
inline constexpr std::uint32_t kVoiceTable = 0x29D6920;
inline constexpr std::uint32_t kVoiceRecordSize = 40;
inline constexpr std::uint32_t kVoiceSlots = 128;

// The sound record's fields.
inline constexpr std::uint32_t kRecordPitch = 4;            // f32 pitch factor
inline constexpr std::uint32_t kRecordReplayExempt = 44;    // byte: not recorded into a replay

inline constexpr std::uint32_t kEffectVolume = 0x52BE44;    // Q14, 0x4000 is unity
inline constexpr std::uint32_t kPitchScale = 0x519728;      // f32
inline constexpr std::uint32_t kLastPitch = 0x56BED8;
inline constexpr std::uint32_t kReverbDepth = 0x56C058;
inline constexpr std::uint32_t kReverbRecord = 0x7FF00700;  // scratch handed to the reverb routine

inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kCurrentSkater = 0x56A958;
inline constexpr std::uint32_t kSkaterCharacter = 0x2CC0;   // word of the skater object
inline constexpr std::uint32_t kCharacterRecords = 0x53A514;
inline constexpr std::uint32_t kCharacterRecordSize = 368;

// Retail log and assertion texts.
inline constexpr std::uint32_t kMissingSoundLine = 0x537A40;
inline constexpr std::uint32_t kReverbFailedText = 0x537A60;
inline constexpr std::uint32_t kReverbUnsupportedText = 0x537A7C;
inline constexpr std::uint32_t kReverbPresetText = 0x537A98;
inline constexpr std::uint32_t kReverbDepthText = 0x537AC0;

// Host audio seams.
inline constexpr std::uint32_t kPlaySound = 0x4F2E20;
inline constexpr std::uint32_t kSetVoiceVolume = 0x4F34B0;
inline constexpr std::uint32_t kSetVoiceFrequency = 0x4F3690;
inline constexpr std::uint32_t kGetVoiceFrequency = 0x4F3720;
inline constexpr std::uint32_t kStopSound = 0x4F37C0;
inline constexpr std::uint32_t kPauseLooping = 0x4F3900;
inline constexpr std::uint32_t kResumeLooping = 0x4F3940;

// Other retail routines.
inline constexpr std::uint32_t kSpatialAttenuation = 0x4CA690;
inline constexpr std::uint32_t kRecordSoundStart = 0x4CB3F0;
inline constexpr std::uint32_t kReverbAttributes = 0x4E8C30;
inline constexpr std::uint32_t kReverbEnable = 0x4E8C10;
inline constexpr std::uint32_t kReverbSwitch = 0x4E8C20;

}  // namespace plankrun::runtime::pcplatform::audio

namespace plankrun::runtime::pcplatform::audio {

// The media stream shared with the host's stream thread.
inline constexpr std::uint32_t kStreamActive = 0x6A6CE0;  // byte: a music stream is open
inline constexpr std::uint32_t kStreamPaused = 0x6A6CE2;  // byte: paused, its thread ended
inline constexpr std::uint32_t kMediaHandle = 0x6A6CE4;
inline constexpr std::uint32_t kStreamWord = 0x6A6D08;
inline constexpr std::uint32_t kStreamStop = 0x54B0A8;    // byte: asks the stream thread to end

// Movie seams and the stream thread.
inline constexpr std::uint32_t kStartMovie = 0x4E6590;
inline constexpr std::uint32_t kCreateSurface = 0x4E6020;
inline constexpr std::uint32_t kCloseMovie = 0x4E6DA0;
inline constexpr std::uint32_t kBeginThread = 0x501E57;
inline constexpr std::uint32_t kStreamThread = 0x4E71D0;
inline constexpr std::uint32_t kFrameTick = 0x4F7CE0;
inline constexpr std::uint32_t kSetupFullScreen = 0x4E5720;
inline constexpr std::uint32_t kDrawFullScreen = 0x4E5A80;
inline constexpr std::uint32_t kNextFrame = 0x4E6890;

// The game movies: the movie table (records whose first word is the name's
// guest address) and the number of the current movie.
inline constexpr std::uint32_t kMovieTable = 0x52D4A8;    // pointer
inline constexpr std::uint32_t kMovieRecordSize = 36;
inline constexpr std::uint32_t kCurrentMovie = 0x561D36;  // byte

}  // namespace plankrun::runtime::pcplatform::audio
