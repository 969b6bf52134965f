#pragma once
// CustomSkaters: the custom-skater records, their definition files and their
// colours. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.
//
// The four records of 128 bytes lie in the career save image from guest
// 0x56A488 (custom_record_layout.h); each custom slot plays as the live
// character that its roster maps it to.

#include <cstdint>
#include <string>

#include "runtime/create/texture_sets.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::create {

// The home town a new custom skater starts with: game content not known
// here, a placeholder in this one place.
inline constexpr const char* kDefaultHomeTown = "Hometown";

class CustomSkaters {
 public:
  CustomSkaters(flat_memory::RetailMemory& memory, RetailServices& services, skater::SkaterManager* skaters,
                TextureSets* texture_sets)
      : bridge(memory, services), skaters(skaters), texture_sets(texture_sets) {}

  // --- Natives.
  // 0x422F20 CustomSkater_Init: the slot's record set to its defaults, its
  // character's tricks, equipment and stats reset, then its looks randomised.
  void init_record(std::uint32_t slot, std::uint32_t manager, std::uint32_t trick_manager);
  // 0x423370 CustomSkater_Randomize: a random stat profile and select flag,
  // random texture sets and colours, in the game's order of draws.
  void randomize(std::uint32_t slot, std::uint32_t manager, std::uint32_t trick_manager);
  // 0x422640 CustomSkater_SaveColours: the skater object's colours and fatten mode into the record.
  void save_colours(std::uint32_t skater, std::uint32_t slot);
  // 0x422690 CustomSkater_LoadColours: the same fields back into the object.
  void load_colours(std::uint32_t skater, std::uint32_t slot);
  // 0x42EF50 CustomSave_CopySlot: the live slot a into slot b of the save
  // screen's loaded image, which then becomes the live image.
  void copy_slot(std::uint32_t save, std::uint32_t source, std::uint32_t destination);
  // 0x42EF30 CustomSave_CommitImage: the save screen's loaded image becomes the live one.
  void commit_image(std::uint32_t save);

  // --- Direct operations.
  // A number 0..n-1 from the game's generator ("rnd" {n}).
  std::uint32_t rnd(std::uint32_t n);
  // Character c's equipment selection reset (and a player's who plays it).
  void enable_live_character(std::uint32_t character);
  // The text and its NUL at the guest address.
  void put_text(std::uint32_t address, const std::string& text);

  pcplatform::PcKit bridge;
  skater::SkaterManager* skaters;  // a roster of its own, not the career's
  TextureSets* texture_sets;
  std::string default_home_town = kDefaultHomeTown;

 private:
  // The assertions both record natives begin with; true when the slot is
  // one of the four (the manager word is then set).
  bool begin_record_work(std::uint32_t slot, std::uint32_t manager, std::uint32_t trick_manager);
  std::uint32_t live_character(std::uint32_t slot);
  // The group's id from the table, asserting a clear manager word first.
  std::int32_t group_set(std::uint32_t manager, std::int32_t group, bool checked = true);
};

}  // namespace plankrun::runtime::create
