/*
 * Serves releases from a local HTTPS server and zips the packages put on it. The setters register
 * answers under the same paths that service() hands out: pages and downloads below /owner/repo,
 * descriptions below /api, so the two have to change together.
 */
#include "tests/launcher/update/update_fixture.h"

#include "shared/process/launcher_environment.h"
#include "shared/process/zip_folder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

ReleaseServer::ReleaseServer() {
  // curl checks the server's certificate against this bundle, so it has to be in place before the
  // first request.
  LauncherEnvironment::instance().apply({{"CURL_CA_BUNDLE", server_.certificate().string()}});
}

update::ReleaseService ReleaseServer::service() const {
  return {repository(), server_.origin() + "/", server_.origin() + "/api"};
}

void ReleaseServer::latest(const std::string& tag) {
  server_.answer("/owner/repo/releases/latest",
                 {302, {{"Location", repository() + "/releases/tag/" + tag}}, "moved", false});
}

void ReleaseServer::description(const std::string& tag, const std::string& json) {
  server_.answer("/api/repos/owner/repo/releases/tags/" + tag, {200, {}, json, false});
}

void ReleaseServer::asset(const std::string& tag, const std::string& name, plankrun::testing::HttpAnswer answer) {
  server_.answer(asset_path(tag, name), std::move(answer));
}

std::string ReleaseServer::asset_path(const std::string& tag, const std::string& name) const {
  return "/owner/repo/releases/download/" + tag + "/" + name;
}

std::string release_zip(const std::filesystem::path& work, const std::map<std::string, std::string>& files) {
  const std::filesystem::path top = work / "bowlside2-win64";
  // Files left by an earlier call with the same `work` would otherwise be zipped into this package
  // too.
  std::filesystem::remove_all(top);
  for (const auto& [name, content] : files) {
    // Matches only at the start of the content. "->Build/plankrun" makes a link to the relative
    // path "Build/plankrun".
    if (content.rfind("->", 0) == 0) {
      std::filesystem::create_directories((top / name).parent_path());
      std::filesystem::create_symlink(content.substr(2), top / name);
    } else {
      plankrun::testing::write_file(top / name, content);
    }
  }
  std::string error;
  const std::filesystem::path zip = work / "release.zip";
  if (!zip_folder(top, zip, error)) throw std::runtime_error(error);
  return plankrun::testing::read_file(zip);
}

std::map<std::string, std::string> complete_release() {
  // When run, this script leaves restarted.txt beside itself as a trace.
  return {{"Bowlside2", "#!/bin/sh\necho new >\"$(dirname \"$0\")/restarted.txt\"\n"},
          {"Build/plankrun", "new runner"},
          {"Build/plankrun_standalone.so", "new game library"},
          {"Licenses/LICENSE.txt", "licence"},
          {"README.md", "new readme"}};
}

}  // namespace bowlside2::testing
