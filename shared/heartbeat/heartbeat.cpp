/*
 * Turns a process id into the heartbeat mapping's name.
 */
#include "shared/heartbeat/heartbeat.h"

namespace plankrun::heartbeat {

std::string heartbeat_name(std::uint32_t runner_process_id) {
  // Id 42 gives "PlankRunHeartbeat-42", without padding.
  return "PlankRunHeartbeat-" + std::to_string(runner_process_id);
}

}  // namespace plankrun::heartbeat
