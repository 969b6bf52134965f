// A theme's piece model as park generation reads it: binding the model data
// to an input model (grid sizes and wall faces as model infos), the
// transparency switch, and a piece object taking one output node per model
// info, whose model data is then measured and written for the editor and for
// play, then everything handed back. Each run either finishes or stops on a
// RetailFailure or a MemoryFault (a model whose counts lead past its data),
// never writes past the model info table or the node pool's words, never
// leaves a node taken, every model info it makes is a flat polygon of 3 or 4
// points, and the model data written fills exactly the bytes measured for it.
// Input: the piece kind byte, then the model data, laid at the end of guest
// memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/bridge/service_host.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"

namespace {

namespace L = plankrun::runtime::genobjs::layout;

constexpr std::uint32_t kFirst = 0x520000, kEnd = 0x1000000;
constexpr std::uint32_t kHeap = 0x600000, kHeapEnd = 0xF00000;
constexpr std::uint32_t kModel = 0x580000, kPiece = 0x581000;
constexpr std::uint32_t kWritten = 0x590000;  // the model data written, at most 65535 bytes
constexpr std::uint32_t kPiece7 = 7;
constexpr std::uint32_t kSentinel = 0x5EA1ED;
constexpr std::uint32_t kAfterInfoTable = L::kInfoPool + 4 * L::kInfoPoolBlocks;

using Window = plankrun::fuzz::GuestWindow<kFirst, kEnd - kFirst>;

// "alloc" from a bump heap inside the window (0 when it is used up); every
// other service answers 0.
class Host final : public plankrun::runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name != "alloc") return 0;
    const std::uint64_t size = (std::uint64_t{args.at(0)} + 15) & ~std::uint64_t{15};
    if (next + size > kHeapEnd) return 0;
    const std::uint32_t at = next;
    next += static_cast<std::uint32_t>(size);
    return at;
  }
  std::uint32_t next = kHeap;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + L::kModelHeaderBytes || size > 0x40000) return 0;
  static Window window;
  static Host host;
  plankrun::runtime::RetailServices services;
  services.host = &host;
  window.clear();
  host.next = kHeap;
  // Theme 0: one piece record with the input's kind, then the table's end.
  window.put(L::kPieceRecords, &kPiece7, 1);
  window.put(L::kPieceRecords + L::kPieceKind, data, 1);
  window.put_u32(L::kPieceRecords + L::kPieceRecordBytes, 0xFFFFFFFF);
  window.put_u32(L::kCellSize, 340);
  window.put_u32(L::kHeightStep, 170);
  window.put_u32(kAfterInfoTable, kSentinel);
  window.put_u32(L::kInfoBlockCount + 4, kSentinel);
  const std::uint32_t model_data = window.lay_at_end(data + 1, size - 1);

  plankrun::runtime::genobjs::GenObjs kit(window.memory, services);
  try {
    kit.model_info_clear(true);
    kit.in_set_data(kModel, model_data, kPiece7);
    const std::uint32_t faces = window.byte(model_data + L::kModelFaces) | window.byte(model_data + L::kModelFaces + 1) << 8;
    std::uint32_t infos = 0;
    for (std::uint32_t info = window.u32(kModel + L::kInInfos); info != 0; info = window.u32(info + L::kInfoNext)) {
      FUZZ_REQUIRE(info >= kHeap && info + L::kInfoBytes <= kHeapEnd);
      FUZZ_REQUIRE(window.byte(info + L::kInfoCount) == 3 || window.byte(info + L::kInfoCount) == 4);
      FUZZ_REQUIRE(window.byte(info + L::kInfoPlane) <= 3);
      FUZZ_REQUIRE(++infos <= faces);
    }
    kit.in_set_transparency(kModel, true);
    kit.out_init();
    kit.out_construct(kPiece, kModel, 0);
    FUZZ_REQUIRE(window.u32(L::kNodesTaken) == infos);
    for (const std::uint8_t drop : {0, 1}) {
      const std::uint32_t bytes = kit.out_data_size(kPiece, drop);
      FUZZ_REQUIRE(bytes <= 0xFFFF);
      window.put_u32(kWritten - 4, kSentinel);
      window.put_u32(kWritten + bytes, kSentinel);
      FUZZ_REQUIRE(kit.out_create_data(kPiece, kWritten, drop) == bytes);
      FUZZ_REQUIRE(window.u32(kWritten - 4) == kSentinel);
      FUZZ_REQUIRE(window.u32(kWritten + bytes) == kSentinel);
    }
    kit.out_release_nodes(kPiece);
    FUZZ_REQUIRE(window.u32(L::kNodesTaken) == 0);
    kit.in_destruct(kModel);
    kit.model_info_free_all();
    kit.out_cleanup();
  } catch (const plankrun::runtime::RetailFailure&) {
  } catch (const plankrun::runtime::MemoryFault&) {
  }
  FUZZ_REQUIRE(window.u32(kAfterInfoTable) == kSentinel);
  FUZZ_REQUIRE(window.u32(L::kInfoBlockCount + 4) == kSentinel);
  return 0;
}
