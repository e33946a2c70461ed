#include "commands/converter/converter_commands.h"

#include <atomic>
#include <memory>

#include "commands/converter/serial_worker.h"
#include "commands/files/answer.h"

namespace tarnvale {

namespace {

struct ConverterService {
  // Stops a running conversion when the table goes away (the host is closing), so that the worker's
  // join does not wait for the converter's time limit.
  ~ConverterService() { cancelled = true; }

  ConverterSettings settings;
  MainThreadPoster post_to_main;
  std::atomic<bool> cancelled{false};
  SerialWorker worker;  // last: joined first, while the settings are still there
};

}  // namespace

void add_converter_commands(CommandTable& table, ConverterCommandOptions options) {
  auto service = std::make_shared<ConverterService>();
  service->settings = std::move(options.settings);
  // Parts left empty by the caller take the installation's own.
  const ConverterSettings defaults = default_converter_settings();
  if (!service->settings.app_data) service->settings.app_data = defaults.app_data;
  if (!service->settings.program_file) service->settings.program_file = defaults.program_file;
  service->post_to_main = std::move(options.post_to_main);
  service->settings.limits.cancel = &service->cancelled;
  table.add("dwg_to_dxf", [service](CommandCall& call) {
    Bytes drawing = call.args.bytes("data");
    const MainThreadPoster& post = service->post_to_main;
    if (!post) {
      answer(call.reply, dwg_to_dxf(service->settings, drawing), bytes_json);
      return;
    }
    // The raw pointer stays valid: the worker belongs to the service, which outlives its jobs.
    ConverterService* raw = service.get();
    service->worker.post([raw, post, reply = call.reply, drawing = std::move(drawing)]() mutable {
      auto shared_result = std::make_shared<Outcome<Bytes>>(dwg_to_dxf(raw->settings, drawing));
      post([reply, shared_result]() mutable {
        answer(reply, std::move(*shared_result), bytes_json);
      });
    });
  });
}

}  // namespace tarnvale
