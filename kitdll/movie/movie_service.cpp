#include "kitdll/movie/movie_service.h"

namespace plankrun::kitdll {

bool call_movie_service(const std::string&, const std::vector<std::uint32_t>&, std::uint32_t&) { return false; }

}  // namespace plankrun::kitdll
