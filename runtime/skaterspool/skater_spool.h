#pragma once
// SkaterSpool: keeps the models of the characters nearest the player-select
// cursor loaded in the background through the player spooler, with each
// model's part order and a face image per character. It works on the spool
// record the player-select view embeds, reaches the roster, the view and the
// resource layer by retail address and calls the aggregate's PlayerSpooler
// directly.

#include <cstdint>
#include <string>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/psx/psx_spool.h"
#include "runtime/pspool/player_spooler.h"

namespace plankrun::runtime::skaterspool {

class SkaterSpool {
 public:
  SkaterSpool(flat_memory::RetailMemory& memory, RetailServices& services, pspool::PlayerSpooler* spooler,
              psx::PsxSpool* psx)
      : bridge(memory, services), spooler(spooler), psx(psx) {}

  // Gives the character a model buffer, freeing the one it had.
  void set_slot_buffer(std::uint32_t spool, std::int32_t character, std::uint32_t buffer);
  // The character's face image (0 = none).
  std::uint32_t preview(std::uint32_t spool, std::int32_t character);
  // 1 when the character has its model, or needs none (a custom character).
  bool slot_usable(std::uint32_t spool, std::int32_t character);
  // Copies the character's model into PSX region `region` (0..19) and parses
  // it there.
  void install_model(std::uint32_t spool, std::uint32_t region, std::int32_t character);
  // Writes, for each of the character's parts, the number of the reference part of the same name.
  void resolve_part_indices(std::uint32_t spool, std::int32_t character, std::uint32_t reference_list,
                            std::int32_t reference_count, std::uint32_t part_list, std::int32_t part_count);
  // Gives the model object's parts the character's part order.
  void apply_part_indices(std::uint32_t spool, std::uint32_t model, std::int32_t character);
  std::int32_t loaded_count(std::uint32_t spool) const;

  // Starts the spool: an empty queue, nothing loaded, the costumes the
  // players before the choosing one have chosen.
  void begin(std::uint32_t spool);
  // The per-frame step around the start character.
  void update(std::uint32_t spool, std::int32_t start);
  // Takes the model and the manifest that are ready.
  void finish_loads(std::uint32_t spool);
  // Evicts the far characters and queues the nearest one not yet loaded.
  void load_resources(std::uint32_t spool, std::int32_t start);
  // 1 while any of the three player-spooler entries is in use.
  bool busy(std::uint32_t spool) const;

  pcplatform::PcKit bridge;
  pspool::PlayerSpooler* spooler;
  psx::PsxSpool* psx;  // the PSX regions' material counts (a routine without a retail address)

 private:
  template <typename T>
  T get(std::uint32_t address) const {
    return guest::read_scalar<T>(bridge.memory, address);
  }
  template <typename T>
  void put(std::uint32_t address, T value) {
    guest::write_scalar<T>(bridge.memory, address, value);
  }
  bool character_checked(std::int32_t character);
  bool is_custom(std::int32_t character) const;
  std::uint32_t player_spooler() const;
  void clear_entries(std::uint32_t spool);
  std::uint32_t model_name_address(std::uint32_t spool, std::int32_t character);
  std::string model_name(std::uint32_t spool, std::int32_t character);
  void take_model(std::uint32_t spool);
  void take_manifest(std::uint32_t spool);
};

}  // namespace plankrun::runtime::skaterspool
