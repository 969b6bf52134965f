/*
 * Fills the App's hook table with the record readers and the page functions, so the App can call
 * them through its hooks without naming them; nothing is called here.
 */
#include "launcher/pages/install_pages.h"

#include "launcher/main/app.h"
#include "launcher/pages/home_columns.h"
#include "launcher/pages/record_pages.h"

namespace bowlside2 {

void install_pages(App& app) {
  app.hooks.load_scores = load_scores;
  app.hooks.note_last_card = note_last_card;
  app.hooks.pages.home_setup = home_setup;
  app.hooks.pages.home_modes = home_modes;
  app.hooks.load_stats = load_stats;
  app.hooks.pages.scores_page = scores_page;
  app.hooks.pages.stats_page = stats_page;
  app.hooks.pages.tricks_page = tricks_page;
  app.hooks.pages.new_trick_set = new_trick_set;
}

}  // namespace bowlside2
