#pragma once
// Puts Home's columns, the record pages and the record readers into the
// App's frame hooks.

namespace bowlside2 {

class App;

void install_pages(App& app);

}  // namespace bowlside2
