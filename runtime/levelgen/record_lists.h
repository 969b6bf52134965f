#pragma once
// The lists of the level generator record (piece and floor objects, gap
// members, start records): items linked through a word of their own, the
// list ending at a link of 0. Every walk is bounded, so a list that loops
// stops the game with a line naming the routine and the list.

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::levelgen {

// visit(item) for each item of the list whose first item `head_word` holds,
// in list order; an item's link is read after its visit.
template <typename Visit>
void each_linked(const flat_memory::RetailMemory& memory, std::uint32_t head_word, std::uint32_t next,
                 std::string_view routine, std::string_view what, Visit visit) {
  BoundedLoop walk(routine, what, kObjectListLimit);
  for (std::uint32_t item = core::views::word_at(memory, head_word); item != 0;
       item = core::views::word_at(memory, item + next)) {
    walk.step();
    visit(item);
  }
}

// The items of the list, in list order.
inline std::vector<std::uint32_t> linked_items(const flat_memory::RetailMemory& memory, std::uint32_t head_word,
                                               std::uint32_t next, std::string_view routine, std::string_view what) {
  std::vector<std::uint32_t> items;
  each_linked(memory, head_word, next, routine, what, [&](std::uint32_t item) { items.push_back(item); });
  return items;
}

// `item` linked in at the list's tail.
inline void append_linked(flat_memory::RetailMemory& memory, std::uint32_t head_word, std::uint32_t next,
                          std::uint32_t item, std::string_view routine, std::string_view what) {
  BoundedLoop walk(routine, what, kObjectListLimit);
  std::uint32_t link = head_word;
  for (std::uint32_t at = core::views::word_at(memory, link); at != 0; at = core::views::word_at(memory, link)) {
    walk.step();
    link = at + next;
  }
  core::views::set_word_at(memory, link, item);
}

}  // namespace plankrun::runtime::levelgen
