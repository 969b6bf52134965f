// The custom-skater record check over a record (and a texture-set table)
// from outside: it reads only the record's 128 bytes and the table, and a
// record it passes names only sets the table holds.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/create/custom_record_check.h"
#include "runtime/create/texture_set_layout.h"

namespace {

using namespace plankrun;
namespace layout = runtime::create::texture_set;

constexpr std::uint32_t kManager = 0x500000;
constexpr std::uint32_t kTableBytes = layout::kRecordCount + 4;
using Window = fuzz::GuestWindow<kManager, 0x8000>;

}  // namespace

// Input: the 128-byte record, then the table's bytes from its first record on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < runtime::create::kCustomRecordBytes) return 0;
  static Window window;
  window.clear();
  const std::size_t table = std::min<std::size_t>(size - runtime::create::kCustomRecordBytes, kTableBytes - 4);
  window.put(kManager + 4, data + runtime::create::kCustomRecordBytes, table);
  std::uint32_t count = 0;
  if (table >= 4) std::memcpy(&count, data + runtime::create::kCustomRecordBytes, 4);  // the first id doubles as the count
  window.put_u32(kManager + layout::kRecordCount, count);
  const std::uint32_t record = window.lay_at_end(data, runtime::create::kCustomRecordBytes);
  bool usable = false;
  try {
    usable = runtime::create::custom_record_usable(window.memory, record, kManager);
  } catch (const runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    fuzz::broken("no read outside the record and the table", __FILE__, __LINE__);
  }
  if (usable) {
    for (std::uint32_t g = 0; g < 7; ++g) {
      std::int32_t id;
      std::memcpy(&id, data + 100 + 4 * g, 4);
      FUZZ_REQUIRE(layout::index_of_id(window.memory, kManager, id) >= 0);
    }
    FUZZ_REQUIRE(runtime::create::custom_record_usable(window.memory, record, 0));
  }
  return 0;
}
