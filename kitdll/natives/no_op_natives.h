#pragma once
// The natives that do nothing whatever their words (the built-in
// no-operations): a caller may pass them words their rows do not count.

#include <cstdint>

namespace plankrun::kitdll {

// True when the natives row at the address is a built-in no-operation.
bool native_is_no_op(std::uint32_t address);

}  // namespace plankrun::kitdll
