#pragma once
// The service host of a live host: a process in which the retail functions
// are callable at their own retail addresses and guest addresses are host
// addresses. Each service call of a kit calls the retail function itself, so
// natives can run side by side with the code they replace. Only the live
// calls and "vcall_" names are known here.
//
// The words are passed as this platform's C calling convention passes
// 32-bit arguments: a function of N words (code 0 and 1), or of the object
// word, a zero word and N words (code 2).

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/service_host.h"

namespace plankrun::kitdll {

class LiveHost final : public runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args,
                     const std::string& text) override;
};

// The conversions of a format text ("%" not followed by a second "%"),
// looking at no more than 512 characters or up to the text's NUL.
std::size_t count_format_conversions(std::uint32_t format);

}  // namespace plankrun::kitdll
