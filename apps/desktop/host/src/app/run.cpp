#include "app/run.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

#include "commands/all_commands.h"
#include "commands/assets/application_data_folder.h"
#include "commands/files/handed_out_paths.h"
#include "commands/startup_cleanup.h"
#include "commands/updates/update_service.h"
#include "commands/updates/updater_settings.h"
#include "core/app_context.h"
#include "core/dispatcher.h"
#include "core/document_path.h"
#include "core/program_data.h"
#include "core/shared_state.h"
#include "core/web_sandbox_probe.h"
#include "commands/windows/second_instance.h"
#include "platform/gtk/gtk_host_application.h"
#include "platform/gtk/memory_release_message.h"
#include "platform/gtk/single_instance.h"
#include "tarnvale/build_config.h"

namespace tarnvale {

namespace {

constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "tarnvale: %s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

struct ContextBuild {
  std::optional<AppContext> context;
  bool failed = false;
};

// The context is built on a thread of its own with a generous stack and handed back to the main thread.
AppContext build_context_on_own_thread() {
  ContextBuild build;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  const int error = pthread_create(
      &thread, &attributes,
      [](void* p) -> void* {
        auto* out = static_cast<ContextBuild*>(p);
        pthread_setname_np(pthread_self(), "tv-context");
        try {
          out->context = generate_context();
        } catch (...) {
          out->failed = true;
        }
        return nullptr;
      },
      &build);
  pthread_attr_destroy(&attributes);
  if (error != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
  pthread_join(thread, nullptr);
  if (build.failed || !build.context) fatal("the generated application context failed during creation");
  return std::move(*build.context);
}

bool has_flag(const std::vector<std::string>& arguments, const char* flag) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == flag) return true;
  }
  return false;
}

}  // namespace

int run(const std::vector<std::string>& arguments) {
  // 1, 2: the program data folder and the version file; failures leave the settings commands to report.
  if (auto folder = program_data_dir()) write_version_file(*folder.folder, build_config::kVersion);

  // 3: platform facilities are set up by the desktop layer when it starts running.
  gtk::GtkHostOptions options;
  options.automation = has_flag(arguments, "--automation");

  // 4-6: the pending initial document and the shared state, in place before any window exists.
  const std::optional<std::string> initial_document = pick_document_argument(arguments);
  SharedState state(initial_document);

  // The paths the file commands accept, kept beside the assets; the named document is one of them.
  const auto app_data = default_application_data_folder()();
  auto handed_out = std::make_shared<HandedOutPaths>(app_data.ok() ? app_data.value() / HandedOutPaths::kStoreName
                                                                   : std::filesystem::path());
  if (initial_document) handed_out->add(*initial_document);
  options.handed_out = handed_out;

  // 7: the one handler of the page's named commands.
  CommandTable commands;
  HostCommandSettings command_settings = default_host_command_settings();
  command_settings.post_to_main = gtk::post_to_main_loop;
  command_settings.handed_out = handed_out;
  add_host_commands(commands, command_settings);
  const Dispatcher dispatcher(commands);

  // 8: the application context.
  const AppContext context = build_context_on_own_thread();

  // 9: a start while another instance runs hands its arguments over and opens no window.
  std::string runtime_error;
  gtk::SingleInstance instance(context.identifier, gtk::SingleInstance::runtime_folder(runtime_error));
  std::error_code no_folder;
  const std::string working_folder = std::filesystem::current_path(no_folder).string();
  const auto role = instance.claim(arguments, working_folder);
  if (role == gtk::SingleInstance::Role::HandedOver) return 0;
  if (role == gtk::SingleInstance::Role::Alone) {
    std::fprintf(stderr, "tarnvale: running without single-instance hand-over: %s%s\n", instance.error().c_str(),
                 runtime_error.empty() ? "" : (" (" + runtime_error + ")").c_str());
  }

  // Checked before any web view exists: a sandbox that cannot start ends the web process with a trap
  // and no window. Only the flag, never the default, runs the pages without it.
  options.web_sandbox = !has_flag(arguments, kNoWebSandboxFlag);
  if (options.web_sandbox) {
    if (auto cause = web_sandbox_problem()) {
      std::fprintf(stderr, "tarnvale: %s\n", web_sandbox_refusal(*cause).c_str());
      return 1;
    }
  } else {
    std::fprintf(stderr, "tarnvale: running the web pages without the web-process sandbox (%s)\n", kNoWebSandboxFlag);
  }

  // What an earlier run left mid-write: broken in-place writes are put back (the user is told once),
  // temporary files of the host's own writers go.
  options.startup_notice = clean_up_after_earlier_runs(command_settings.program_data, command_settings.app_data);
  if (!options.startup_notice.empty()) std::fprintf(stderr, "tarnvale: %s\n", options.startup_notice.c_str());

  // The updater, which outlives the windows: its worker ends after the event loop.
  const ProgramLocation location = current_program_location();
  UpdateService updates(
      updater_config_for(context, location.program_file, options.automation, updater_test_settings_from_environment()),
      gtk::post_to_main_loop);
  options.updates = &updates;
  if (location.program_file) {
    options.web_extensions = (location.program_file->parent_path() / gtk::kWebExtensionFolder).string();
    options.restart_command = {location.program_file->string()};
    options.restart_command.insert(options.restart_command.end(), arguments.begin() + (arguments.empty() ? 0 : 1),
                                   arguments.end());
  }

  // The window event loop, until the last window has closed.
  gtk::GtkHostApplication app(context, dispatcher, state, options);
  instance.listen([&app, handed_out](const std::vector<std::string>& handed, const std::string& folder) {
    handle_second_instance(app, handed, folder, handed_out.get());
  });
  return app.run();
}

}  // namespace tarnvale
