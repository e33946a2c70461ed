// The updater as the page sees it: "updater:check" answers the offered update (or null) and keeps it;
// "updater:download_and_install" downloads and installs the update that the last check offered,
// sending "updater:progress" events to the calling window meanwhile. The page never names the package
// address itself. The network work runs on a worker thread, one operation at a time; answers and
// events are delivered from the window event loop.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "commands/updates/updater.h"
#include "core/command.h"
#include "core/update_facility.h"

namespace tarnvale {

class UpdateService : public UpdateFacility {
 public:
  using Poster = std::function<void(std::function<void()>)>;

  // `post` runs a function from the window event loop.
  UpdateService(UpdaterConfig config, Poster post);
  ~UpdateService() override;
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;

  // {version, currentVersion, notes, date} or null.
  void check(Reply reply) override;
  // Progress events go to the window `window_label` of `app`, as long as it exists.
  void download_and_install(HostApplication& app, const std::string& window_label, Reply reply) override;

  const UpdaterConfig& config() const { return state_->config; }

 private:
  // Shared with the worker, which a program that ends during a download does not wait for.
  struct State {
    UpdaterConfig config;
    Poster post;
    std::mutex mutex;
    bool busy = false;
    std::optional<AvailableUpdate> offered;
  };
  // `work` runs on the worker and gives the answer, which is posted once the operation counts as ended.
  bool start(std::function<std::function<void()>(State&)> work, Reply& reply);

  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace tarnvale
