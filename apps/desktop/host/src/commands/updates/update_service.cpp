/*
 * Runs update checks and installations on one background thread and turns their outcomes into
 * replies and window events. Both go through start(), which refuses an operation while another has
 * busy set, and otherwise runs the work, clears busy and posts the closure that the work returned.
 * A check leaves its result in the shared `offered` field and an installation copies its update
 * from there, so a check that found one has to come first. The mutex guards `busy` and `offered`;
 * the configuration is only read after construction.
 */
#include "commands/updates/update_service.h"

#include <utility>

#include "core/host_application.h"

namespace tarnvale {

namespace {

constexpr const char* kProgressEvent = "updater:progress";

void emit_progress(HostApplication& app, const std::string& label, const Json& payload) {
  if (HostWindow* window = app.window(label)) window->emit(kProgressEvent, payload);
}

}  // namespace

UpdateService::UpdateService(UpdaterConfig config, Poster post) : state_(std::make_shared<State>()) {
  state_->config = std::move(config);
  state_->post = std::move(post);
}

UpdateService::~UpdateService() {
  // Destroying a std::thread that is still joinable ends the program, so a started worker must be
  // joined or detached here.
  if (!worker_.joinable()) return;
  bool busy = false;
  {
    std::lock_guard lock(state_->mutex);
    busy = state_->busy;
  }
  // A running download keeps its own share of the state and ends with the process.
  if (busy) {
    worker_.detach();
  } else {
    worker_.join();
  }
}

bool UpdateService::start(std::function<std::function<void()>(State&)> work, Reply& reply) {
  std::lock_guard lock(state_->mutex);
  if (state_->busy) {
    reply.reject("另一项更新操作正在进行：请等它结束后再试");
    return false;
  }
  state_->busy = true;
  if (worker_.joinable()) worker_.join();  // the previous operation has ended: it cleared busy
  // The thread holds the state through its own shared pointer and never uses `this`, so it can
  // outlive the service.
  worker_ = std::thread([state = state_, work = std::move(work)] {
    std::function<void()> answer = work(*state);
    {
      std::lock_guard done(state->mutex);
      state->busy = false;
    }
    // Only now: a page that acts on the answer at once finds the updater free.
    state->post(std::move(answer));
  });
  return true;
}

void UpdateService::check(Reply reply) {
  start(
      [reply](State& state) mutable {
        auto result = check_for_update(state.config);
        {
          std::lock_guard lock(state.mutex);
          // A failed check, or one that found nothing, also clears an earlier offer.
          state.offered = result.ok() ? result.value() : std::nullopt;
        }
        return [reply, result = std::move(result)]() mutable {
          if (!result.ok()) return reply.reject(result.error());
          if (!result.value()) return reply.resolve(nullptr);
          const AvailableUpdate& update = *result.value();
          reply.resolve(Json{{"version", update.version},
                             {"currentVersion", update.current_version},
                             {"notes", update.notes},
                             {"date", update.date}});
        };
      },
      reply);
}

void UpdateService::download_and_install(HostApplication& app, const std::string& window_label, Reply reply) {
  std::optional<AvailableUpdate> update;
  {
    std::lock_guard lock(state_->mutex);
    update = state_->offered;
  }
  if (!update) return reply.reject("没有可安装的更新：请先检查更新");
  start(
      [&app, window_label, reply, update = *update](State& state) mutable {
        auto send = [&](Json payload) {
          // The posted function runs later, so it carries its own copies of the label and the
          // payload.
          state.post([&app, window_label, payload = std::move(payload)] { emit_progress(app, window_label, payload); });
        };
        DownloadEvents events;
        events.started = [&](std::optional<std::uint64_t> length) {
          send(Json{{"event", "Started"}, {"contentLength", length ? Json(*length) : Json(nullptr)}});
        };
        events.progress = [&](std::size_t bytes) { send(Json{{"event", "Progress"}, {"chunkLength", bytes}}); };
        events.finished = [&] { send(Json{{"event", "Finished"}}); };
        Status installed = download_and_install_update(state.config, update, events);
        if (installed.ok()) {
          std::lock_guard lock(state.mutex);
          // After a success a further install request needs a new check; after a failure the offer
          // stays and can be tried again.
          state.offered.reset();
        }
        return [reply, installed]() mutable {
          if (!installed.ok()) return reply.reject(installed.error());
          reply.resolve(nullptr);
        };
      },
      reply);
}

}  // namespace tarnvale
