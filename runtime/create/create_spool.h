#pragma once
// CreateSpool: the spooler of custom-skater models and texts. Its methods, one
// per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.
//
// Two families: the request slots of the create texture spooler (64 entries
// of 44 bytes from spooler +8), and the word-wrapping layout of the framed
// text box (eight 128-byte lines at most 500 pixels wide).

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class CreateSpool {
 public:
  CreateSpool(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;

  // The pixel width of a candidate line.
  using Measure = std::function<std::int32_t(const std::string&)>;

  // --- Spool entries (create_spool.cpp) ---
  // 0x424780 Spool_Add: queues a texture request, or renames the pending one
  // of the same checksum and slot.
  void add(std::uint32_t spooler, std::uint32_t checksum, std::uint32_t name, std::uint32_t slot,
           std::uint32_t set_id, std::uint32_t flag, std::uint32_t skater);
  // 0x424870 Spool_Compact: pending entries to the front in order, the rest free.
  void compact(std::uint32_t spooler);
  // 0x4248E0 Spool_FindFree: compacts; the first free entry (the pending
  // count), or -1 when all 64 are pending.
  std::int32_t find_free(std::uint32_t spooler);

  // --- Text layout (text_layout.cpp) ---
  // 0x425CA0 Text_Layout: the text word-wrapped into the box's lines,
  // measured with the box's font (the "text_width" service without a host).
  void layout(std::uint32_t box, std::uint32_t text);
  // The layout with a measuring function of the caller's; an empty one takes
  // the widths from the "text_width" service.
  void layout(std::uint32_t box, std::uint32_t text, const Measure& measure);
  // 0x425F20 Text_NextWord: copies the word at `text` into `buffer`; where the
  // next word starts (past one space; "&" and the end stay).
  std::uint32_t next_word(std::uint32_t text, std::uint32_t buffer);
};

}  // namespace plankrun::runtime::create
