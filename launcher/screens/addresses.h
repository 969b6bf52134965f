#pragma once
// The web addresses of the project, set when the launcher is built.

#include <string>

namespace bowlside2 {

// The project's page; empty when the build names none.
std::string project_page();

// The new-issue form for bug reports: the build's own address, else the
// project page's "/issues/new?template=bug.md"; empty without either.
std::string report_form();

}  // namespace bowlside2
