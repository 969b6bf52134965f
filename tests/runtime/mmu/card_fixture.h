#pragma once
// The card kit's natives over a card folder held in memory: the folder host
// answers the file seams, and the card's retail texts are laid.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/card_folder.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

using Bytes = std::vector<std::uint8_t>;

class CardFixture : public KitsArena {
 protected:
  static constexpr std::uint32_t kManager = 0x600000;
  static constexpr std::uint32_t kBuffer = 0x610000;
  static constexpr std::uint32_t kName = 0x620000;
  static constexpr std::uint32_t kCareerBytes = 7680;

  CardFixture() {
    a.services.host = &folder;
    lay_card_texts(a.memory);
  }

  std::vector<std::uint32_t> card_assertions() const {
    std::vector<std::uint32_t> texts;
    for (const CardCall& c : folder.calls("assert")) texts.push_back(c.args.at(0));
    return texts;
  }
  std::uint32_t scan(std::uint32_t filter = 0) { return method(0x474D70, kManager, filter); }
  std::uint32_t count() const { return u32(kManager + 2840); }
  std::string record_name(std::uint32_t index) const { return a.memory.cstring(kManager + 4 + 148 * index, 129); }
  std::string display(std::uint32_t index) const { return a.memory.cstring(kManager + 2344 + 33 * index, 33); }
  void add_buffer(std::uint32_t address, std::uint32_t size) { method(0x475840, kManager, address, size); }
  // A save file of the label and name whose title is the label and name.
  void put_save(const std::string& label, const std::string& name, Bytes buffer, std::int32_t time = 1) {
    folder.put(label + name + ".sav", build_card_save({label + name, {std::move(buffer)}}), time);
  }

  CardFolder folder{a.memory};
};

}  // namespace plankrun::testing
