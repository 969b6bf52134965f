#include "kitdll/resolver/call_what.h"

namespace plankrun::kitdll {

std::string CallWhat::str() const {
  if (service_.empty()) return std::string(origin_);
  std::string text = "service '";
  text += service_;
  text += "'";
  return text;
}

}  // namespace plankrun::kitdll
