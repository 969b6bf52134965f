#pragma once
// The release check: on a thread of its own, asks the release service
// whether a release newer than the running launcher exists and reads its
// description. The interface thread polls the shared object.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "launcher/update/release.h"

namespace bowlside2 {

class UpdateCheck {
 public:
  enum State : std::int32_t {
    checking = 0,
    newer = 1,  // a newer release exists
    up_to_date = 2,
    no_release = 3,  // no release tag found
    failed = 4,      // the service could not be asked
  };

  // Starts the check of `service` for the launcher of version `version` and
  // returns at once. An empty repository address ends it in state 4 without
  // any network traffic.
  static std::shared_ptr<UpdateCheck> start(const update::ReleaseService& service, const std::string& version);

  // A check that already holds that answer; no thread.
  static std::shared_ptr<UpdateCheck> answered(State state, const std::string& latest,
                                               const std::optional<update::Release>& release);

  State state() const;
  std::string latest() const;
  std::optional<update::Release> release() const;

  void finish(State state, const std::string& latest);
  void finish_release(const update::Release& release);

 private:
  static void run(const std::shared_ptr<UpdateCheck>& check, const update::ReleaseService& service,
                  const std::string& version);

  mutable std::mutex mutex_;
  State state_ = checking;
  std::string latest_;
  std::optional<update::Release> release_;
};

}  // namespace bowlside2
