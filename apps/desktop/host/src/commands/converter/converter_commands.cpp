#include "commands/converter/converter_commands.h"

#include <atomic>
#include <memory>
#include <string>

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
  std::size_t queue_limit = 0;
  std::atomic<std::size_t> queued{0};  // conversions posted and not yet finished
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
  service->queue_limit = options.queue_limit;
  service->settings.limits.cancel = &service->cancelled;
  table.add("dwg_to_dxf", [service](CommandCall& call) {
    // The size is judged before the drawing is decoded or queued.
    if (call.args.byte_length("data") > service->settings.size_limit) {
      call.reply.reject(drawing_too_large_text(service->settings));
      return;
    }
    const MainThreadPoster& post = service->post_to_main;
    if (!post) {
      answer(call.reply, dwg_to_dxf(service->settings, call.args.bytes("data")), bytes_json);
      return;
    }
    if (service->queued.load() >= service->queue_limit) {
      call.reply.reject("图纸转换任务过多（已有 " + std::to_string(service->queue_limit) +
                        " 个在进行或等待），请等前面的转换完成后再试。");
      return;
    }
    Bytes drawing = call.args.bytes("data");
    ++service->queued;
    // The raw pointer stays valid: the worker belongs to the service, which outlives its jobs.
    ConverterService* raw = service.get();
    service->worker.post([raw, post, reply = call.reply, drawing = std::move(drawing)]() mutable {
      auto shared_result = std::make_shared<Outcome<Bytes>>(dwg_to_dxf(raw->settings, drawing));
      --raw->queued;
      post([reply, shared_result]() mutable {
        answer(reply, std::move(*shared_result), bytes_json);
      });
    });
  });
}

}  // namespace tarnvale
