/*
 * Fills an audio function table with small functions that turn calls into lines of text in
 * RecordingAudio::calls. The log, the id counters and the refusal switches are static, because the
 * table's functions get no context to find an object by. They therefore carry over from one test
 * to the next until reset() is called. Init, the voice queries and the stream functions give fixed
 * answers and leave no line.
 */
#include "tests/support/recording_audio.h"

namespace plankrun::testing {

namespace {

// The pointer is read without a check, so play and update need real parameters.
std::string params_text(const PnHalVoiceParams* p) {
  return std::to_string(p->volume) + " " + std::to_string(p->pan) + " " + std::to_string(p->frequency) + " " +
         std::to_string(p->flags);
}

void add(std::string call) { RecordingAudio::calls.push_back(std::move(call)); }

// The lambdas capture nothing, which is what lets them convert to the table's plain function
// pointers.
PnHalAudio make_table() {
  PnHalAudio table{};
  table.name = "recording";
  table.init = [] { return 1; };
  table.shutdown = [] { add("shutdown"); };
  table.sound_create = [](const PnHalSoundDesc* d) -> std::uint32_t {
    // Logged before the refusal is looked at, so a refused sound still leaves its line but uses up
    // no id.
    add("create " + std::to_string(d->format.sample_rate) + " " + std::to_string(d->format.channels) + " " +
        std::to_string(d->format.bits) + " " + std::to_string(d->length));
    return RecordingAudio::refuse_sounds ? 0 : ++RecordingAudio::sounds;
  };
  // Only the byte count is kept; the samples themselves are not looked at.
  table.sound_write = [](std::uint32_t sound, std::uint32_t offset, const void*, std::uint32_t bytes) {
    add("write " + std::to_string(sound) + " " + std::to_string(offset) + " " + std::to_string(bytes));
  };
  table.sound_destroy = [](std::uint32_t sound) { add("destroy " + std::to_string(sound)); };
  table.voice_play = [](std::uint32_t sound, const PnHalVoiceParams* p, std::uint32_t) -> std::uint32_t {
    add("play " + std::to_string(sound) + " " + params_text(p));
    return RecordingAudio::refuse_voices ? 0 : ++RecordingAudio::voices;
  };
  table.voice_update = [](std::uint32_t voice, const PnHalVoiceParams* p) {
    add("update " + std::to_string(voice) + " " + params_text(p));
  };
  table.voice_stop = [](std::uint32_t voice) { add("stop " + std::to_string(voice)); };
  table.voice_pause = [](std::uint32_t voice, std::int32_t paused) {
    add("pause " + std::to_string(voice) + " " + std::to_string(paused));
  };
  // Answers 1 for any id, even after voice_stop, so a voice never ends by itself here.
  table.voice_playing = [](std::uint32_t) -> std::int32_t { return 1; };
  table.voice_position = [](std::uint32_t) -> std::uint32_t { return 0; };
  table.voice_set_position = [](std::uint32_t voice, std::uint32_t offset) {
    add("seek " + std::to_string(voice) + " " + std::to_string(offset));
  };
  table.stream_open = [](const PnHalPcmFormat*) -> std::uint32_t { return 0; };
  table.stream_write = [](std::uint32_t, const void*, std::uint32_t) -> std::uint32_t { return 0; };
  table.stream_queued = [](std::uint32_t) -> std::uint32_t { return 0; };
  table.stream_set_volume = [](std::uint32_t, std::int32_t) {};
  table.stream_pause = [](std::uint32_t, std::int32_t) {};
  table.stream_close = [](std::uint32_t) {};
  return table;
}

}  // namespace

void RecordingAudio::reset() {
  calls.clear();
  sounds = 0;
  voices = 0;
  refuse_sounds = false;
  refuse_voices = false;
}

// Built once, on the first call. The functions read the static switches when they run, so a later
// change or reset() takes effect without a new table.
const PnHalAudio& RecordingAudio::table() {
  static const PnHalAudio kTable = make_table();
  return kTable;
}

}  // namespace plankrun::testing
