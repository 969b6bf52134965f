/*
 * Points the atmosphere entries of the host links at the runtime's shared atmosphere state, so
 * option text and hotkeys work on the same hour and weather. The links are copied, changed and
 * handed back whole, which carries along the entries that other connectors have set.
 */
#include "kitdll/atmosphere/connect_atmosphere.h"

#include "kitdll/seams/host_links.h"
#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/atmosphere/option_string.h"

namespace plankrun::kitdll {

namespace atmosphere = runtime::atmosphere;

void connect_atmosphere() {
  HostLinks links = host_links();
  links.atmosphere_parse = [](const char* text, float& hour) {
    const bool understood = atmosphere::parse(text, atmosphere::state());
    // The hour is filled in even when the text was not understood.
    hour = atmosphere::state().hour;
    return understood;
  };
  links.atmosphere_read = [](float& hour, std::int32_t& weather) {
    const atmosphere::State& state = atmosphere::state();
    hour = state.hour;
    weather = state.weather;
    return state.enabled;
  };
  links.atmosphere_step_hour = [](float step) { atmosphere::step_hour(step); };
  links.atmosphere_set_weather = &atmosphere::set_weather;
  links.atmosphere_weather_name = &atmosphere::weather_name;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll
