// One running tarnvale per user: the first start owns a lock and a Unix socket in the user's runtime
// folder; a later start hands its arguments and working folder over that socket and ends. The running
// program accepts hand-overs only from processes of its own user.
#pragma once

#include <glib.h>

#include <functional>
#include <string>
#include <vector>

namespace tarnvale::gtk {

class SingleInstance {
 public:
  using Handler = std::function<void(const std::vector<std::string>& arguments, const std::string& working_folder)>;

  enum class Role {
    Primary,     // this process runs the windows and receives later starts
    HandedOver,  // another instance runs and has the arguments now; this process should end
    Alone,       // no hand-over is possible (see error()); this process runs on its own
  };

  SingleInstance(std::string identifier, std::string runtime_folder);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Role claim(const std::vector<std::string>& arguments, const std::string& working_folder);
  // Primary only: calls `handler` from the main loop for every later start.
  void listen(Handler handler);
  const std::string& error() const { return error_; }

  // $XDG_RUNTIME_DIR, or when it is unset a 0700 folder of our own under /tmp whose owner is checked.
  static std::string runtime_folder(std::string& error);

 private:
  static gboolean on_connection(gint fd, GIOCondition condition, gpointer self);

  std::string identifier_;
  std::string folder_;
  std::string error_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  unsigned source_ = 0;
  Handler handler_;
};

}  // namespace tarnvale::gtk
