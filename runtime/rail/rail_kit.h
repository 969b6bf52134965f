#pragma once
// RailKit: the rails built from the level's trigger nodes and the grinds along
// them. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.
//
// Rail nodes are the trigger nodes of type 10 (free) and 11 (taken into a
// rail). Each carries a rail trigger word after its position: bits 0-3 the
// rail type, bits 4-5 a player-count mask, bit 6 "starts inactive", bit 15
// "starts a rail". A node's successor is the last rail node of its link list
// whose trigger word is below 0x8000 (0xFFFF reads as 0); node 0 means none.
// A rail (`CRail`, 40 bytes) keeps its start node, type, state and the box of
// its nodes' positions, in a doubly linked list pushed at the head.
//
// The kit begins with the collision kit: the rail break probes of custom
// parks are its line queries, and the rail creation flushes its face cache.

#include <array>
#include <cstdint>
#include <string>

#include "runtime/collision/collision_kit.h"

namespace plankrun::runtime::rail {

class RailKit : public collision::CollisionKit {
 public:
  using CollisionKit::CollisionKit;

  // --- Node questions (rail_nodes.cpp); node arguments use their low 16 bits ---
  // TRG_ReadRailTriggerWord: the rail trigger word, 0xFFFF read as 0.
  std::uint32_t read_trigger_word(std::uint32_t node);
  // Rail_Type: the trigger word's low four bits.
  std::uint32_t rail_type(std::uint32_t node);
  // Rail_FlagsPointer: the guest address of the trigger word; 0 when it holds 0xFFFF.
  std::uint32_t flags_pointer(std::uint32_t node);
  // Rail_IsRailNode: 1 for a node of type 10 or 11 that the player-count mask admits.
  std::uint32_t is_rail_node(std::uint32_t node);
  // Rail_GetLink: entry `index` of the node's link list.
  std::uint32_t get_link(std::uint32_t node, std::uint32_t index);
  // Rail_NumLinks: the length of the node's link list.
  std::uint32_t num_links(std::uint32_t node);
  // Rail_NextNode: the successor, 0 when none.
  std::uint32_t next_node(std::uint32_t node);
  // Rail_PrevNode: the first rail node whose successor is `node`, 0 when none.
  std::uint32_t prev_node(std::uint32_t node);
  // Rail_PrevNodeQuick: the predecessor found by walking successors from `hint`.
  std::uint32_t prev_node_quick(std::uint32_t node, std::uint32_t hint);

  // --- Rail state (rail_list.cpp) ---
  // Rail_SetState: the state byte of the rail that holds the node.
  void set_state(std::uint32_t node, std::uint32_t state);
  // Rail_ClearState / Rail_ActivateNode: set_state with 0 / 1.
  void clear_state(std::uint32_t node);
  void activate_node(std::uint32_t node);

  // --- Rail node lookup (rail_lookup.cpp), alive only while rails are built ---
  // GetIndexOfNode: the lookup entry of the node, 0 when absent.
  std::uint32_t index_of_node(std::uint32_t node);
  // SetupLookup: the rail nodes in ascending order with their predecessor entries.
  void setup_lookup();

  // --- The rail list (rail_list.cpp) ---
  // Rail_CreateRails: one rail for every chain of rail nodes of the level.
  void create_rails();
  // Rail_Init: destroys every rail and empties the list.
  void rail_init();
  // Rail_DeleteAll: destroys every rail, leaving the head to their unlinking.
  void delete_all();
  // Rail_CreateRuntimeRecord: fills the rail from its start node and links it in.
  std::uint32_t create_runtime_record(std::uint32_t rail, std::uint32_t start);
  // CRail_destruct: unlinks, and frees the rail when bit 0 of flags is set.
  std::uint32_t crail_destruct(std::uint32_t rail, std::uint32_t flags);
  // CRail_destroy: unlinks the rail from the list.
  void crail_destroy(std::uint32_t rail);

  // --- Helpers without a retail address ---
  // Under scripted replay, fills `size` bytes at `address` from the answers of `name`.
  void take_filled(std::uint32_t address, std::uint32_t size, const std::string& name);
  // TRG_DecodeNodePosition into the decode scratch; the position end.
  std::uint32_t decode_node(std::uint32_t node);
  // The guest address of the node's rail trigger word.
  std::uint32_t trigger_pointer(std::uint32_t node);
  // The node's Q12 position.
  std::array<std::int32_t, 3> decode_position(std::uint32_t node);
  // Destroys one list object through slot 0 of its virtual table.
  void destroy_object(std::uint32_t object);

 private:
  std::uint32_t node_count();
  std::uint32_t node_address(std::uint32_t node);
  std::uint32_t node_type(std::uint32_t node);
  std::uint32_t links_of(std::uint32_t node);
  // The start node of the rail whose first free node is `node` (lookup entry `entry`).
  std::uint32_t rail_start(std::uint32_t node, std::uint32_t entry);
  // Whether the segment from P to R crosses a break (custom parks only).
  bool rail_break(const std::array<std::int32_t, 3>& p, const std::array<std::int32_t, 3>& r);
};

}  // namespace plankrun::runtime::rail
