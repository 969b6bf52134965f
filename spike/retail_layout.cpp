/*
 * Prepares guest memory in two steps: prepare_arena reserves and commits the span, then
 * lay_retail_data copies the retail parts into it and prints what it did. The order matters, since
 * the copy does not check its writes and relies on the commit.
 */
#include <cstdio>

#include "platform/modules.h"
#include "spike/guest_layout.h"
#include "spike/guest_setup.h"
#include "spike/process_arena.h"

namespace plankrun::spike {

int prepare_arena(GuestArena& arena) {
  unsigned long error = 0;
  if (!arena.reserve(&error) || !arena.commit(kCommittedBegin, kCommittedEnd - kCommittedBegin, &error)) {
    std::fprintf(stderr, "cannot reserve and commit the guest arena (error %lu)\n", error);
    return kExitArena;
  }
  // Published only after both steps succeed, so a reader that sees a base from here sees an arena
  // that is already committed.
  g_arena_base.store(arena.base());
  std::printf(
      "this process's own image is %p..; the retail range %08x..%08x is inside its zero-filled section / "
      "committed arena span %08lx..%08lx\n",
      reinterpret_cast<void*>(platform::own_image_base()), kImageBase, static_cast<unsigned>(kRetailEnd),
      static_cast<unsigned long>(kCommittedBegin), static_cast<unsigned long>(kCommittedEnd));
  return 0;
}

void lay_retail_data(GuestArena& arena, const RetailData& data) {
  const bool executable = data.form == RetailForm::kExecutable;
  std::size_t total = 0;
  for (const main::Part& part : data.parts) {
    const std::uint64_t address = kImageBase + part.offset;
    if (executable) {
      std::printf("section %-6s %08x +%08x raw %08x%s\n", part.name.c_str(), static_cast<unsigned>(address),
                  part.virtual_size, part.raw_size, part.code ? "  (code: not loaded)" : "");
    }
    // Such a part has been listed above if it came from an executable, but adds nothing to the
    // total.
    if (part.data == nullptr) continue;
    // Every part lies inside the retail range, which is committed.
    arena.write(address, part.data, part.length);
    total += part.length;
  }
  // The two words are read back from guest memory, not assumed; an unreadable one prints as 0.
  std::printf("regions: %zu bytes of initialised data from the %s; .text is zero (first words %08x %08x)\n", total,
              executable ? "executable file" : "static-data image", arena.read_u32(0x401000).value_or(0),
              arena.read_u32(0x401004).value_or(0));
}

}  // namespace plankrun::spike
