// The model pipeline over a stored model record: the normal lighting, the
// model state, the vertex transform and the face submission either finish or
// stop on a RetailFailure or a MemoryFault, never write a packet past the
// primitive buffer, never link one outside the ordering table and never move
// the shared-vertex or saved-light pointers outside their tables. The record
// is laid at the end of guest memory, so a read past it faults.

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/bridge/service_host.h"
#include "runtime/renderkit/render_kit.h"

namespace {

constexpr std::uint32_t kFirst = 0x500000, kEnd = 0xE00000;
constexpr std::uint32_t kRendererPage = 0x29DA000, kRendererEnd = 0x29DB000;
constexpr std::uint32_t kView = 0xC00000, kCamera = 0xC01000, kTable = 0xC10000, kPackets = 0xC20000;
constexpr std::uint32_t kTableEnd = kTable + 8 * 4096, kPacketRoom = 64 * 192;
constexpr std::uint32_t kNext = 0x560FD0, kPrimitiveEnd = 0x568628;
constexpr std::uint32_t kSavePointer = 0x59D330, kSaveArea = 0x58F328, kSaveAreaEnd = 0x59D328;
constexpr std::uint32_t kLightPointer = 0x58F324, kSavedLights = 0x56E874, kSavedLightsEnd = 0x570874;
constexpr std::uint32_t kSentinel = 0x5EA1ED;

class Arena final : public plankrun::runtime::ServiceHost {
 public:
  Arena() : guest_(kRendererEnd - kFirst) {
    memory.direct = false;
    memory.probing = true;
    memory.probe = &inside;
    memory.base = reinterpret_cast<std::byte*>(guest_.data()) - kFirst;
    services.host = this;
  }
  std::uint32_t call(const std::string&, const std::vector<std::uint32_t>&, const std::string&) override { return 0; }

  template <typename T>
  void put(std::uint32_t address, T value) {
    std::memcpy(guest_.data() + (address - kFirst), &value, sizeof value);
  }
  template <typename T>
  T get(std::uint32_t address) const {
    T value;
    std::memcpy(&value, guest_.data() + (address - kFirst), sizeof value);
    return value;
  }
  // Clears guest memory, lays the scene and the record at the end; the record's address.
  std::uint32_t lay(const std::uint8_t* data, std::size_t size) {
    std::memset(guest_.data(), 0, kEnd - kFirst);
    const std::uint16_t view[] = {640, 480, 0, 0, 100, 1000, 0, 256, 320, 240};
    std::memcpy(guest_.data() + (kView - kFirst), view, sizeof view);
    put(0x563A38, kView);
    put(0x5620E0, kCamera);
    put(0x549D98, 1.0f);
    for (std::uint32_t i = 0; i < 4; ++i) put(0x549D50 + 4 * i, i);
    put(0x518D70, 1.0f);
    put(0x518910, 1.0f / 4096);
    put(0x519938, 255.0f);
    put(0x56433C, kTable);
    put(kTable - 4, kSentinel);
    put(kTableEnd, kSentinel);
    put(kNext, kPackets);
    put(kPrimitiveEnd, kPackets + kPacketRoom);
    put(0x564358, 0xFFFF0000u);
    const std::int16_t identity[] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    std::memcpy(guest_.data() + (0x563A18 - kFirst), identity, sizeof identity);
    std::memcpy(guest_.data() + (kCamera + 116 - kFirst), identity, sizeof identity);
    put(0x563B00, std::int32_t{400});
    put(kSavePointer, kSaveArea);
    put(kLightPointer, kSavedLights);
    const auto record = static_cast<std::uint32_t>(kEnd - size);
    std::memcpy(guest_.data() + (record - kFirst), data, size);
    return record;
  }

  plankrun::runtime::flat_memory::RetailMemory memory;
  plankrun::runtime::RetailServices services;

 private:
  static bool inside(std::uint32_t address, std::uint64_t size, bool) {
    const std::uint64_t end = std::uint64_t{address} + size;
    return (address >= kFirst && end <= kEnd) || (address >= kRendererPage && end <= kRendererEnd);
  }
  std::vector<std::uint8_t> guest_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Four bytes of model-state flags, then the model record.
  if (size < 4 + 28 || size > 0x40000) return 0;
  static Arena arena;
  std::uint32_t flags;
  std::memcpy(&flags, data, 4);
  const std::uint32_t model = arena.lay(data + 4, size - 4);
  arena.put(0x29DA3A0, flags >> 28);  // the renderer word
  plankrun::runtime::renderkit::RenderKit kit(arena.memory, arena.services);
  try {
    const std::uint32_t vertices = arena.get<std::uint16_t>(model + 2);
    const std::uint32_t normals = arena.get<std::uint16_t>(model + 4);
    kit.submit_geometry_packets(model + 28 + 8 * vertices, static_cast<std::int32_t>(normals), 0, 0);
    kit.model_submit_state(model, flags & 0x0FFF);
  } catch (const std::runtime_error&) {
    // A RetailFailure (a table full, a face of length 0, the arena full) or a
    // MemoryFault (a stored count or address reaching past guest memory).
  }
  FUZZ_REQUIRE(arena.get<std::uint32_t>(kNext) <= kPackets + kPacketRoom + 192);
  FUZZ_REQUIRE(arena.get<std::uint32_t>(kTable - 4) == kSentinel);
  FUZZ_REQUIRE(arena.get<std::uint32_t>(kTableEnd) == kSentinel);
  const std::uint32_t saves = arena.get<std::uint32_t>(kSavePointer);
  FUZZ_REQUIRE(saves >= kSaveArea && saves <= kSaveAreaEnd);
  const std::uint32_t lights = arena.get<std::uint32_t>(kLightPointer);
  FUZZ_REQUIRE(lights >= kSavedLights && lights <= kSavedLightsEnd);
  return 0;
}
