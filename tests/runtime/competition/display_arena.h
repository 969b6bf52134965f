#pragma once
// The competition arena for the displays: the retail texts behind the
// displays' text words, competitor names in the character table, the message
// font, and each drawn line read back with the message state in force when it
// was drawn (colour, scale, justification), from the calls the live host saw.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {

struct Drawn {
  int x, y;
  std::string text;
  std::uint32_t red, green, blue, scale, justification;
};

class DisplayArena : public CompetitionArena {
 protected:
  static constexpr std::uint32_t kMessageFont = 0x56A9A0;

  DisplayArena() {
    make_font(kMessageFont, 128, 0);
    for (std::uint32_t c = 0; c < 20; ++c) a.put_text(0x53A3B8 + 368 * c + 0x20, "SKATER " + std::to_string(c));
    for (std::uint32_t k = 0; k < 8; ++k) {
      put_u8(participant(k) + 6, static_cast<std::uint8_t>(k));
      put_u8(kObject + 236 + k, static_cast<std::uint8_t>(k));
    }
  }

  // Every line drawn, in order, with the state set before it.
  std::vector<Drawn> drawn() const {
    std::vector<Drawn> out;
    std::uint32_t rgb[3] = {0, 0, 0}, scale = 0, justification = 0;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "engine_00473580") {
        for (int i = 0; i < 3; ++i) rgb[i] = call.args.at(i);
      } else if (call.name == "engine_004734f0") {
        scale = call.args.at(0);
      } else if (call.name == "engine_004734b0") {
        justification = call.args.at(0);
      } else if (call.name == "engine_004739e0") {
        out.push_back({static_cast<int>(call.args.at(0)), static_cast<int>(call.args.at(1)), call.text, rgb[0],
                       rgb[1], rgb[2], scale, justification});
      }
    }
    return out;
  }
  // The texts drawn, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Drawn& d : drawn()) out.push_back(d.text);
    return out;
  }
  // The first line drawn at (x, y); fails the test when there is none.
  Drawn at(int x, int y) const {
    for (const Drawn& d : drawn()) {
      if (d.x == x && d.y == y) return d;
    }
    ADD_FAILURE() << "nothing drawn at " << x << ", " << y;
    return {};
  }
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& args : args_of("sfx")) out.push_back(args.at(0));
    return out;
  }
  std::size_t banners() const { return args_of("engine_004dc0c0").size(); }
};

}  // namespace plankrun::testing
