#pragma once
// The upscale job's download step: fetches what the download plan lists,
// checks each file against its pins, and unpacks the upscaler's zip.

#include <string>

#include "launcher/texture/job/upscale_task.h"

namespace bowlside2 {

// True when everything the options need is in `upscaler` afterwards; false
// with `error` set on the first failure or when cancelled.
bool download_all(const std::filesystem::path& upscaler, const upscale::Options& options, const JobLog& log,
                  UpscaleProgress& progress, std::string& error);

}  // namespace bowlside2
