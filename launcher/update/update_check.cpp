/*
 * Finds the newest release by running curl on a detached thread and publishes the result in two
 * steps: state and tag together, then the release description if it can be read. A poller can
 * therefore see "newer" while release() is still empty, and it stays empty when the second request
 * fails. One mutex guards all three fields, and the getters hand out copies.
 */
#include "launcher/update/update_check.h"

#include <filesystem>
#include <vector>

#include "launcher/update/version.h"
#include "platform/threads.h"
#include "shared/process/program_paths.h"
#include "shared/process/run_process.h"

namespace bowlside2 {

std::shared_ptr<UpdateCheck> UpdateCheck::start(const update::ReleaseService& service, const std::string& version) {
  auto check = std::make_shared<UpdateCheck>();
  // The thread owns a share of the object and its own copies of both arguments, since the caller
  // may drop all of them while curl still runs.
  plankrun::platform::start_thread([check, service, version] { run(check, service, version); }).detach();
  return check;
}

std::shared_ptr<UpdateCheck> UpdateCheck::answered(State state, const std::string& latest,
                                                   const std::optional<update::Release>& release) {
  auto check = std::make_shared<UpdateCheck>();
  // No lock is needed: no other thread knows the object yet.
  check->state_ = state;
  check->latest_ = latest;
  check->release_ = release;
  return check;
}

UpdateCheck::State UpdateCheck::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string UpdateCheck::latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::optional<update::Release> UpdateCheck::release() const {
  std::lock_guard lock(mutex_);
  return release_;
}

void UpdateCheck::finish(State state, const std::string& latest) {
  std::lock_guard lock(mutex_);
  state_ = state;
  latest_ = latest;
}

void UpdateCheck::finish_release(const update::Release& release) {
  std::lock_guard lock(mutex_);
  release_ = release;
}

// The latest-release page redirects to the newest release's tag; only the
// headers are fetched and the redirect is not followed. Then the release
// description is read from the API, when the service has one.
void UpdateCheck::run(const std::shared_ptr<UpdateCheck>& check, const update::ReleaseService& service,
                      const std::string& version) {
  const std::filesystem::path curl = system_program("curl");
  std::error_code ignored;
  if (service.repository.empty() || !std::filesystem::is_regular_file(curl, ignored)) {
    check->finish(failed, {});
    return;
  }
  const std::filesystem::path folder = curl.parent_path();
  const std::string agent = "Bowlside2/" + version;

  std::string redirect;
  std::string error;
  // The headers go to /dev/null, so the redirect target is the only thing curl writes to its
  // output. A page that does not redirect leaves the text empty, which ends in no_release below,
  // not in failed.
  const int code = run_process(
      curl,
      {"--silent", "--head", "--ssl-no-revoke", "--proto", "=https", "--connect-timeout", "5", "--max-time", "10",
       "--user-agent", agent, "--output", "/dev/null", "--write-out", "%{redirect_url}",
       service.repository + "/releases/latest"},
      folder, {},
      [&redirect](const std::string& line) {
        if (redirect.empty() && !line.empty()) redirect = line;
      },
      {}, error);
  if (code != 0 || !error.empty()) {
    check->finish(failed, {});
    return;
  }
  const std::optional<std::string> tag = update::tag_from_redirect(redirect, service.repository);
  if (!tag) {
    check->finish(no_release, {});
    return;
  }
  const bool newer_release = update::is_newer(*tag, version);
  // Published before the second request, so the interface need not wait up to 15 seconds more for
  // the notes. Each return from here on leaves this answer standing.
  check->finish(newer_release ? newer : up_to_date, *tag);
  if (!newer_release) return;

  const std::string api = update::api_url(service, *tag);
  if (api.empty()) return;
  std::string answer;
  // With --fail an HTTP error gives a nonzero exit code instead of an error page to parse. The
  // line callback still adds a line when the text is exactly at the limit, so a longer description
  // ends above kMaxDescription and parse_release refuses it instead of reading a cut-off text.
  const int described = run_process(
      curl,
      {"--silent", "--fail", "--ssl-no-revoke", "--proto", "=https", "--connect-timeout", "5", "--max-time", "15",
       "--user-agent", agent, "--header", "Accept: application/vnd.github+json", api},
      folder, {},
      [&answer](const std::string& line) {
        // A description past the reader's limit is refused anyway; more of it is not kept.
        if (answer.size() <= update::kMaxDescription) answer += line + "\n";
      },
      {}, error);
  if (described != 0) return;
  if (const std::optional<update::Release> release = update::parse_release(answer, *tag)) {
    check->finish_release(*release);
  }
}

}  // namespace bowlside2
