/*
 * Installs the options' callbacks when its one function is called.
 */
#include "kitdll/options/connect_options.h"

#include "kitdll/options/display_record.h"
#include "kitdll/options/free_look_options.h"
#include "kitdll/options/trick_data.h"
#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

void connect_game_options() {
  // Starts from the current links, so those not assigned here are passed back unchanged.
  HostLinks links = host_links();
  links.display_size = [](std::int32_t& width, std::int32_t& height) {
    width = display()->width;
    height = display()->height;
  };
  links.freelook_each_poll = &freelook_each_poll;
  connect_host_links(links);
  connect_trick_data(&trick_data_of);
}

}  // namespace plankrun::kitdll
