/*
 * Synthesises the ambience loops as interleaved 16-bit stereo, from filtered noise and short
 * tones. make_loop seeds the generator with a fixed number for each loop, so an index gives the
 * same samples every time, and the order of the random draws is part of each sound. The end is
 * made to meet the start: filters run through the loop twice, slow modulation completes whole
 * cycles, and tones wrap round or finish early. Each builder scales its result to a loudness or
 * peak target before samples are rounded.
 */
#include "runtime/weather_sound/loop_synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace plankrun::runtime::weather_sound {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kLoopRate);

struct LoopInfo {
  const char* name;
  double seconds;  // double: 9.4 s must give 300,800 samples
  std::uint64_t seed;
};
constexpr LoopInfo kLoops[kLoopCount] = {{"rain hiss", 7.3, 0x5241494E48495353ULL},
                                         {"rain patter", 11.1, 0x5041545445520001ULL},
                                         {"rain on the roof", 9.4, 0x524F4F4652414E31ULL},
                                         {"wind", 23.0, 0x57494E4447555354ULL},
                                         {"crickets", 16.6, 0x435249434B455453ULL}};

using Channel = std::vector<float>;

// SplitMix64, drawn as floats in [0, 1).
struct Random {
  std::uint64_t state;
  float next() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    // Keeps the top 24 bits, which a float holds exactly, so 1 is never returned.
    return static_cast<float>(z >> 40) * (1.0F / 16777216.0F);
  }
  Channel noise(std::size_t n) {
    Channel out(n);
    for (float& v : out) v = 2 * next() - 1;
    return out;
  }
};

// A two-pole state-variable filter in trapezoidal form.
struct Filter {
  float a1 = 0, a2 = 0, a3 = 0, k = 0;
  // The filter's memory. Retuning leaves it alone, so a sweep carries on from the present signal
  // without a restart.
  float z1 = 0, z2 = 0;
  float low = 0, band = 0, high = 0;

  static Filter with(float a1, float a2, float a3, float k) { return {a1, a2, a3, k}; }
  void tune(float fc, float q_k) {
    // The frequency must stay under half the sample rate, where the tangent runs off to infinity.
    // q_k is the reciprocal of the Q: smaller values ring more.
    const float g = std::tan(kPi * fc / kRate);
    k = q_k;
    a1 = 1 / (1 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void run(float x) {
    const float d = x - z2;
    band = a1 * z1 + a2 * d;
    low = z2 + a2 * z1 + a3 * d;
    // The memory is advanced only after band and low have been worked out from its old values.
    z1 = 2 * band - z1;
    z2 = 2 * low - z2;
    high = x - k * band - low;
  }
};

// Each k is 1 / Q. The coefficients below are what tune yields at the named frequencies for 32,000
// samples a second, so another rate needs new ones.
constexpr float kK0707 = 1.4144272F;
constexpr float kK06 = 1.0F / 0.6F;
// The 420 Hz filter serves as a high pass (rain hiss) and a low pass (roof).
Filter svf420() { return Filter::with(0.94334567F, 0.03891941F, 0.00160569F, kK0707); }
Filter bp1800() { return Filter::with(0.75215185F, 0.13431726F, 0.02398602F, kK06); }
Filter lp8500() { return Filter::with(0.26469612F, 0.29204717F, 0.3222244F, kK0707); }
Filter bp130() { return Filter::with(0.9908057F, 0.012646062F, 0.00016140692F, 1.0F / 1.4F); }
Filter lp380() { return Filter::with(0.9402038F, 0.035091914F, 0.0013097612F, kK06); }

float modulation(std::size_t n, std::size_t total, std::initializer_list<std::array<float, 3>> terms) {
  float m = 1;
  const float x = static_cast<float>(n) / static_cast<float>(total);
  // Each term is depth, c and phase. An even c makes c / 2 whole cycles over the loop, so 6 gives
  // three; an odd one would leave a jump at the seam.
  for (const auto& [w, c, phase] : terms) m += w * std::sin(c * kPi * x + phase);
  return m;
}

std::int16_t sample_of(float v) {
  // The clamp comes first because a value beyond 16 bits would not survive the cast.
  return static_cast<std::int16_t>(std::round(std::clamp(v, -1.0F, 1.0F) * 32767.0F));
}

std::vector<std::int16_t> interleave(const Channel& left, const Channel& right, float gain) {
  std::vector<std::int16_t> out(left.size() * 2);
  for (std::size_t n = 0; n < left.size(); ++n) {
    out[2 * n] = sample_of(left[n] * gain);
    out[2 * n + 1] = sample_of(right[n] * gain);
  }
  return out;
}

float peak_of(const Channel& left, const Channel& right) {
  // Starts just above 0, so callers can divide by the peak of a silent loop.
  float peak = 1e-9F;
  for (const Channel* c : {&left, &right}) {
    for (const float v : *c) peak = std::max(peak, std::fabs(v));
  }
  return peak;
}

// Scales the two channels to the loudness target, never past 0.95 of full
// scale, and interleaves them.
std::vector<std::int16_t> finish(const Channel& left, const Channel& right, float target) {
  const float peak = peak_of(left, right);
  double sum = 0;
  for (std::size_t n = 0; n < left.size(); ++n) {
    sum += static_cast<double>(left[n]) * left[n] + static_cast<double>(right[n]) * right[n];
  }
  const auto rms = static_cast<float>(std::sqrt(sum / (2.0 * static_cast<double>(left.size()))));
  float gain = rms > 0 ? target / rms : 1;  // silence keeps a gain of 1
  // The smaller gain wins. With target 0.11, RMS 0.05 and peak 0.5, loudness asks for 2.2 but the
  // peak allows 1.9, so the loop ends up quieter than its target.
  gain = std::min(gain, 0.95F / peak);
  return interleave(left, right, gain);
}

// A short decaying tone placed in the loop, wrapping past its end.
struct Tone {
  float (*frequency)(float u);
  float (*decay)(float u);
  float (*amplitude)(float u);
  float (*pan)(float u);
  float length_factor;
  float glide;
};

void add_tone(Random& random, const Tone& tone, Channel& left, Channel& right) {
  const std::size_t total = left.size();
  // Drawn in separate initialisers, which fixes their order; as arguments of one call the order
  // would be open and the sound could differ between compilers.
  const float u1 = random.next(), u2 = random.next(), u3 = random.next();
  const float u4 = random.next(), u5 = random.next(), u6 = random.next();
  const std::size_t start = static_cast<std::size_t>(u1 * static_cast<float>(total)) % total;
  const float f = tone.frequency(u2);
  const float tau = tone.decay(u3);
  const float a = tone.amplitude(u4);
  const float phi = 2 * kPi * u5;
  const float p = tone.pan(u6);
  // After 7 decay times about 0.001 of the tone is left, after 6 about 0.0025, so cutting it there
  // makes no audible click.
  const auto length = static_cast<std::size_t>(tau * tone.length_factor * kRate);
  // Cosine and sine keep the power equal across the stereo field: pan 0 is left, 1 is right, and
  // 0.5 gives both sides 0.707.
  const float to_left = std::cos(p * kPi / 2);
  const float to_right = std::sin(p * kPi / 2);
  for (std::size_t s = 0; s < length; ++s) {
    const float t = static_cast<float>(s) / kRate;
    // The glide sits inside the phase, so the heard pitch moves twice as far: with glide 0.6 it is
    // 2.2 f after one decay time. The ramp over the first 0.4 ms, about 13 samples, avoids a click
    // at the start.
    const float value = std::sin(2 * kPi * f * (1 + tone.glide * t / tau) * t + phi) * std::exp(-t / tau) *
                        std::min(t / 0.0004F, 1.0F) * a;
    left[(start + s) % total] += value * to_left;
    right[(start + s) % total] += value * to_right;
  }
}

void add_tones(Random& random, int count, const Tone& tone, Channel& left, Channel& right) {
  for (int e = 0; e < count; ++e) add_tone(random, tone, left, right);
}

// Runs a per-sample chain twice over the loop, keeping the second pass:
// the filters enter the loop in the state they leave it.
template <typename Step>
void warmed(std::size_t total, Step step) {
  for (int pass = 0; pass < 2; ++pass) {
    // Both passes must feed the filters the same input for each n, so noise is drawn beforehand; a
    // draw inside the step would break the join.
    for (std::size_t n = 0; n < total; ++n) step(n, pass == 1);
  }
}

std::vector<std::int16_t> rain_hiss(Random& random, std::size_t total) {
  const Channel a = random.noise(total);
  const Channel b = random.noise(total);
  Channel out[2] = {Channel(total), Channel(total)};
  struct Chain {
    float p1 = 0, p2 = 0, p3 = 0;
    Filter hp = svf420(), bp = bp1800(), lp = lp8500();
    float run(float x) {
      // Three one-pole low passes plus a little raw noise approximate pink noise, whose power
      // falls by 3 dB an octave. The high pass then removes rumble, the band at 1800 Hz adds body
      // and the low pass softens the top.
      p1 = 0.99765F * p1 + 0.099046F * x;
      p2 = 0.963F * p2 + 0.2965164F * x;
      p3 = 0.57F * p3 + 1.0526913F * x;
      hp.run(0.1848F * x + p1 + p2 + p3);
      const float h = hp.high;
      bp.run(h);
      lp.run(h + 0.6F * bp.band);
      return lp.low;
    }
  } chains[2];
  warmed(total, [&](std::size_t n, bool keep) {
    // A small share of the other channel narrows the stereo image without making both sides alike.
    const float x[2] = {0.85F * a[n] + 0.15F * b[n], 0.85F * b[n] + 0.15F * a[n]};
    const float m = modulation(n, total, {{0.07F, 6, 0.4F}, {0.05F, 14, 2.1F}, {0.03F, 26, 5.0F}});
    for (int c = 0; c < 2; ++c) {
      const float y = chains[c].run(x[c]);
      if (keep) out[c][n] = y * m;
    }
  });
  return finish(out[0], out[1], 0.11F);
}

std::vector<std::int16_t> rain_patter(Random& random, std::size_t total) {
  Channel left(total), right(total);
  const float seconds = static_cast<float>(total) / kRate;
  // About 1,665 short ticks from 1600 to 6500 Hz. The power of u spreads them evenly by octave
  // rather than by hertz.
  add_tones(random, static_cast<int>(seconds * 150),
            {[](float u) { return 1600 * std::pow(4.0625F, u); }, [](float u) { return 0.0015F + 0.0045F * u; },
             [](float u) { return 0.08F + 0.9F * u * u * u; }, [](float u) { return 0.05F + 0.9F * u; }, 7, 0},
            left, right);
  // Far fewer, longer drops from 650 to 1700 Hz, whose rising glide gives them a liquid sound.
  add_tones(random, static_cast<int>(seconds * 5),
            {[](float u) { return 650 * std::pow(2.6153846F, u); }, [](float u) { return 0.01F + 0.014F * u; },
             [](float u) { return 0.3F + 0.45F * u; }, [](float u) { return 0.1F + 0.8F * u; }, 6, 0.6F},
            left, right);
  return finish(left, right, 0.075F);
}

std::vector<std::int16_t> rain_on_the_roof(Random& random, std::size_t total) {
  const Channel a = random.noise(total);
  const Channel b = random.noise(total);
  Channel out[2] = {Channel(total), Channel(total)};
  struct Chain {
    Filter bp = bp130(), lp1 = svf420(), lp2 = svf420();
    float run(float x) {
      bp.run(x);
      lp1.run(x);
      // The second low pass in series doubles the steepness of the cut above 420 Hz.
      lp2.run(lp1.low);
      return 0.25F * bp.band + lp2.low;
    }
  } chains[2];
  warmed(total, [&](std::size_t n, bool keep) {
    const float x[2] = {0.8F * a[n] + 0.2F * b[n], 0.8F * b[n] + 0.2F * a[n]};
    const float m = modulation(n, total, {{0.1F, 4, 1.0F}, {0.06F, 10, 3.3F}});
    for (int c = 0; c < 2; ++c) {
      const float y = chains[c].run(x[c]);
      if (keep) out[c][n] = y * m;
    }
  });
  Channel& left = out[0];
  Channel& right = out[1];
  const float peak = peak_of(left, right);
  // Brings the noise bed to a peak of 0.55 before the tones are added, because their amplitudes
  // are fixed and the balance would otherwise depend on the filters' output.
  if (peak > 1e-9F) {
    for (Channel* c : {&left, &right}) {
      for (float& v : *c) v *= 0.55F / peak;
    }
  }
  const float seconds = static_cast<float>(total) / kRate;
  add_tones(random, static_cast<int>(seconds * 70),
            {[](float u) { return 110 * std::pow(3.8181818F, u); }, [](float u) { return 0.008F + 0.014F * u; },
             [](float u) { return 0.1F + 0.5F * u * u; }, [](float u) { return 0.15F + 0.7F * u; }, 6, -0.15F},
            left, right);
  // Single ringing drips, 0.9 to 2.1 seconds apart.
  for (float t = 0.2F + 0.6F * random.next(); t < seconds - 0.05F; t += 0.9F + 1.2F * random.next()) {
    const std::size_t start = static_cast<std::size_t>(t * kRate) % total;
    const float f = 850 * std::pow(1.4705882F, random.next());
    const float amplitude = 0.25F + 0.2F * random.next();
    const float phi = 2 * kPi * random.next();
    // 3840 samples are 0.12 seconds, about 5.5 decay times.
    for (std::size_t s = 0; s < 3840; ++s) {
      const float t1 = static_cast<float>(s) / kRate;
      const float value = std::sin(2 * kPi * f * (1 + 0.9F * t1 / 0.022F) * t1 + phi) * std::exp(-t1 / 0.022F) *
                          std::min(t1 / 0.0004F, 1.0F) * amplitude;
      // The two factors are the cosine and sine for a pan of 0.22, so each drip comes from the
      // left at full power.
      left[(start + s) % total] += value * 0.9408808F;
      right[(start + s) % total] += value * 0.33873793F;
    }
  }
  return finish(left, right, 0.1F);
}

float gust(float x) {
  // Whole numbers of cycles, 2, 5, 11 and 23, close the loop. The floor keeps the wind from dying
  // away: the sines alone could take the sum down to 0.04.
  return std::max(0.12F, 0.55F + 0.24F * std::sin(4 * kPi * x + 0.3F) + 0.15F * std::sin(10 * kPi * x + 1.7F) +
                             0.08F * std::sin(22 * kPi * x + 4.1F) + 0.04F * std::sin(46 * kPi * x + 2.2F));
}

std::vector<std::int16_t> wind(Random& random, std::size_t total) {
  const Channel a = random.noise(total);
  const Channel b = random.noise(total);
  Channel out[2] = {Channel(total), Channel(total)};
  Filter swept[2], low[2] = {lp380(), lp380()};
  const float base[2] = {230, 240};
  const auto size = static_cast<float>(total);
  warmed(total, [&](std::size_t n, bool keep) {
    const float e[2] = {gust(static_cast<float>(n) / size),
                        gust(static_cast<float>((n + total - 14400) % total) / size)};
    const float x[2] = {a[n], b[n]};
    for (int c = 0; c < 2; ++c) {
      // Retuning every 16 samples, half a millisecond, spares a tangent for each one. It happens
      // at n = 0 too, before the swept filters first run; untuned they would give no band output.
      if (n % 16 == 0) {
        // The centre rises an octave for each 0.625 of gust: the left one is 230 Hz at 0.3 and 460
        // Hz at 0.925.
        swept[c].tune(std::clamp(base[c] * std::exp2((e[c] - 0.3F) * 1.6F), 10.0F, 14400.0F), 0.45454544F);
      }
      swept[c].run(x[c]);
      low[c].run(x[c]);
      // The gust is squared, so swells stand out: half the gust leaves a quarter of the level.
      if (keep) out[c][n] = (1.3F * swept[c].band + 0.7F * low[c].low) * e[c] * e[c];
    }
  });
  return finish(out[0], out[1], 0.1F);
}

struct Voice {
  float frequency, pulses, spacing, period, amplitude, pan;
};
// The two differ in pitch, side and chirp period, so they drift in and out of step.
constexpr Voice kVoices[2] = {{4650, 4, 0.021F, 0.78F, 0.55F, 0.3F}, {4180, 3, 0.026F, 1.07F, 0.35F, 0.78F}};

std::vector<std::int16_t> crickets(Random& random, std::size_t total) {
  Channel left(total), right(total);
  // The last chirp starts before this limit and lasts under 0.08 seconds, so it is over before the
  // seam.
  const float limit = static_cast<float>(total) / kRate - 0.2F;
  for (const Voice& voice : kVoices) {
    const float to_left = std::cos(voice.pan * kPi / 2);
    const float to_right = std::sin(voice.pan * kPi / 2);
    float t = 1.5F * random.next();
    while (t < limit) {
      // A song lasts 2.5 to 5.5 seconds unless the limit cuts it short; a pause of 1.5 to 4
      // seconds follows.
      const float song_end = std::min(limit, t + 2.5F + 3.0F * random.next());
      while (t < song_end) {
        for (int i = 0; i < static_cast<int>(voice.pulses); ++i) {
          const std::size_t start = static_cast<std::size_t>((t + static_cast<float>(i) * voice.spacing) * kRate) % total;
          const float f = voice.frequency * (0.995F + 0.01F * random.next());
          const float amplitude = voice.amplitude * (0.8F + 0.2F * random.next());
          for (std::size_t s = 0; s < 352; ++s) {
            const float t1 = static_cast<float>(s) / kRate;
            // 352 samples are the 11 ms of one pulse. The squared half sine is 0 at both ends, so
            // pulses start and stop without a click.
            const float shape = std::sin(kPi * t1 / 0.011F);
            const float value = std::sin(2 * kPi * f * t1) * amplitude * shape * shape;
            left[(start + s) % total] += value * to_left;
            right[(start + s) % total] += value * to_right;
          }
        }
        t += (0.95F + 0.1F * random.next()) * voice.period;
      }
      t += 1.5F + 2.5F * random.next();
    }
  }
  // Scaled by peak rather than loudness, because the long pauses would pull the RMS down and ask
  // for too much gain.
  return interleave(left, right, 0.5F / peak_of(left, right));
}

}  // namespace

const char* loop_name(int index) { return index >= 0 && index < kLoopCount ? kLoops[index].name : "?"; }

float loop_seconds(int index) { return index >= 0 && index < kLoopCount ? static_cast<float>(kLoops[index].seconds) : 0; }

std::vector<std::int16_t> make_loop(int index) {
  if (index < 0 || index >= kLoopCount) return {};
  Random random{kLoops[index].seed};
  const auto total = static_cast<std::size_t>(kLoops[index].seconds * kLoopRate);
  switch (index) {
    case 0:
      return rain_hiss(random, total);
    case 1:
      return rain_patter(random, total);
    case 2:
      return rain_on_the_roof(random, total);
    case 3:
      return wind(random, total);
    // Only index 4 arrives here, as the range was checked above.
    default:
      return crickets(random, total);
  }
}

}  // namespace plankrun::runtime::weather_sound
