/*
 * Joins the stored views into a text only when one is asked for.
 */
#include "kitdll/resolver/call_what.h"

#include "runtime/bridge/address_names.h"

namespace plankrun::kitdll {

std::string CallWhat::str() const {
  if (service_.empty()) return std::string(origin_);
  std::string text = "service '";
  // For an address service, service_ is only the prefix.
  text += by_address_ ? runtime::address_service_name(service_, address_) : std::string(service_);
  text += "'";
  return text;
}

}  // namespace plankrun::kitdll
