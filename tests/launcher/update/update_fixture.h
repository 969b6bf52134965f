#pragma once
// The release service the update tests talk to: an HTTPS server of their own
// on 127.0.0.1 whose certificate curl is given through CURL_CA_BUNDLE, with
// the repository "owner/repo" on it.

#include <filesystem>
#include <map>
#include <string>

#include "launcher/update/release.h"
#include "tests/support/https_server.h"
#include "tests/support/wait_until.h"

namespace bowlside2::testing {

class ReleaseServer {
 public:
  ReleaseServer();

  plankrun::testing::HttpsServer& http() { return server_; }
  update::ReleaseService service() const;
  std::string repository() const { return server_.origin() + "/owner/repo"; }

  // The latest-release page redirects to the release of `tag`.
  void latest(const std::string& tag);
  // The API's description of the release of `tag`.
  void description(const std::string& tag, const std::string& json);
  // An asset of the release of `tag`.
  void asset(const std::string& tag, const std::string& name, plankrun::testing::HttpAnswer answer);
  std::string asset_path(const std::string& tag, const std::string& name) const;

 private:
  plankrun::testing::HttpsServer server_;
};

using plankrun::testing::wait_until;

// A release package: the files (path below the top folder "bowlside2-win64"
// and content) zipped with the system's archiver; links are made for
// contents that begin with "->".
std::string release_zip(const std::filesystem::path& work, const std::map<std::string, std::string>& files);

// The files a release needs.
std::map<std::string, std::string> complete_release();

}  // namespace bowlside2::testing
