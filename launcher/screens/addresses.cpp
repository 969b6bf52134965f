/*
 * Gives the build-time addresses as strings, deriving the report form from the project page when
 * no form is set.
 */
#include "launcher/screens/addresses.h"

namespace bowlside2 {

std::string project_page() { return BOWLSIDE2_PROJECT_PAGE; }

std::string report_form() {
  const std::string form = BOWLSIDE2_REPORT_FORM;
  if (!form.empty()) return form;
  const std::string page = project_page();
  return page.empty() ? std::string() : page + "/issues/new?template=bug.md";
}

}  // namespace bowlside2
