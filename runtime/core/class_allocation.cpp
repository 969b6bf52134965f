// The class new and delete of the retail object classes: zeroed blocks of
// the retail heap, counted in the class-memory word.

#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"

namespace plankrun::runtime::core {

namespace {

constexpr std::uint32_t kClassMemory = 0x56A920;  // bytes handed out by the class new, less what was freed
constexpr std::uint32_t kHeapInUse = 0x56A970;    // the retail heap's bytes in use, kept by the heap

}  // namespace

// 0x466B70 CClass_OpNew
// The count grows by the size rounded up to whole words, plus 4. A heap that
// cannot supply the block stops the game here rather than at a write to
// guest 0.
std::uint32_t CoreKit::class_new(std::uint32_t size) {
  auto& memory = bridge.memory;
  const std::uint32_t block = alloc(size, 0, 1, 0);
  if (block == 0) {
    throw RetailFailure("CClass_OpNew: the retail heap could not supply a block of " + std::to_string(size) +
                        " bytes");
  }
  const std::uint32_t words = (size + 3) / 4;  // 32-bit: size + 3 wraps
  if (words != 0) {
    const std::vector<std::uint8_t> zeroes(std::size_t{words} * 4, 0);
    memory.write(block, zeroes);
  }
  const std::uint32_t counted = ((size + 3) & ~3u) + 4;
  views::set_global_word(memory, kClassMemory, views::global_word(memory, kClassMemory) + counted);
  return block;
}

// 0x466BB0 CClass_OpDelete
// The count falls by what the heap gave back, whatever size the block was
// counted with. In replay mode the scripted value of "mem_delete" stands for
// the heap word the heap would have written.
void CoreKit::class_delete(std::uint32_t block) {
  auto& memory = bridge.memory;
  const std::uint32_t before = views::global_word(memory, kHeapInUse);
  mem_delete(block);
  if (bridge.services.host == nullptr) views::set_global_word(memory, kHeapInUse, bridge.services.value("mem_delete", 0));
  const std::uint32_t after = views::global_word(memory, kHeapInUse);
  views::set_global_word(memory, kClassMemory, views::global_word(memory, kClassMemory) - before + after);
}

}  // namespace plankrun::runtime::core
