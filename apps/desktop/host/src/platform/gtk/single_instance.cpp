/*
 * Lets one process hold a file lock and receive the arguments of later starts over a Unix socket
 * beside it. claim() tries the lock without waiting: the winner binds the socket, while a loser
 * connects to it, writes one JSON object and shuts its sending side. After a Primary result,
 * listen() hooks the socket into the GLib main loop; on_connection accepts a peer and on_readable
 * gathers its bytes until end of input, then calls the handler. The kernel drops the lock when the
 * process dies, so a crash leaves no stale owner.
 */
#include "platform/gtk/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/runtime_folder.h"

namespace tarnvale::gtk {

namespace {

constexpr std::size_t kMaxMessage = 1 << 20;
// 50 tries with a 100 ms pause give the lock holder about five seconds to start listening.
constexpr int kConnectAttempts = 50;  // the running instance may still be setting up its socket
constexpr int kConnectPauseMs = 100;

std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool socket_address(const std::string& path, sockaddr_un& address) {
  // The terminating NUL needs room too: with Linux's 108-byte sun_path, a path of 107 bytes fits
  // and one of 108 does not.
  if (path.size() + 1 > sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads one hand-over from a connected peer, then answers it.
struct Connection {
  SingleInstance::Handler* handler;
  std::string buffer;
};

// Reads once per wake-up, so a 10000-byte message takes at least three calls. End of input, not a
// length, marks a complete message; a buffer that grows past kMaxMessage is dropped unparsed.
gboolean on_readable(gint fd, GIOCondition, gpointer data) {
  auto* connection = static_cast<Connection*>(data);
  char chunk[4096];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
  if (n > 0) {
    connection->buffer.append(chunk, static_cast<std::size_t>(n));
    if (connection->buffer.size() <= kMaxMessage) return G_SOURCE_CONTINUE;
  }
  if (n == 0) {
    // With exceptions off, empty or broken text gives a discarded value that fails is_object(), so
    // nothing is thrown through GLib's C code.
    const auto message = nlohmann::json::parse(connection->buffer, nullptr, false);
    if (message.is_object() && message.contains("args") && message["args"].is_array() && message.contains("cwd") &&
        message["cwd"].is_string()) {
      std::vector<std::string> arguments;
      bool all_text = true;
      for (const auto& argument : message["args"]) {
        if (!argument.is_string()) all_text = false;
        if (all_text) arguments.push_back(argument.get<std::string>());
      }
      // The sender waits for the close below, so a slow handler holds it up, though no longer than
      // its five-second poll.
      if (all_text) (*connection->handler)(arguments, message["cwd"].get<std::string>());
    }
  }
  ::close(fd);
  delete connection;
  return G_SOURCE_REMOVE;
}

}  // namespace

std::string SingleInstance::runtime_folder(std::string& error) {
  return private_runtime_folder(std::getenv("XDG_RUNTIME_DIR"), "/tmp", ::getuid(), error);
}

SingleInstance::SingleInstance(std::string identifier, std::string runtime_folder)
    : identifier_(std::move(identifier)), folder_(std::move(runtime_folder)) {}

SingleInstance::~SingleInstance() {
  if (source_) g_source_remove(source_);
  // The socket file goes while the lock is still held; once the lock is free, the unlink could
  // remove a newer instance's socket.
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink((folder_ + "/" + identifier_ + ".sock").c_str());
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

SingleInstance::Role SingleInstance::claim(const std::vector<std::string>& arguments,
                                           const std::string& working_folder) {
  if (folder_.empty()) {
    error_ = "no runtime folder";
    return Role::Alone;
  }
  const std::string lock_path = folder_ + "/" + identifier_ + ".lock";
  const std::string socket_path = folder_ + "/" + identifier_ + ".sock";
  sockaddr_un address{};
  if (!socket_address(socket_path, address)) {
    error_ = "the socket path is too long: " + socket_path;
    return Role::Alone;
  }
  // O_CLOEXEC matters for the lock: a child that inherited the descriptor would keep it held after
  // this process ends.
  lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd_ < 0) {
    error_ = system_error(("cannot open " + lock_path).c_str());
    return Role::Alone;
  }
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) {
    ::unlink(socket_path.c_str());  // left by an instance that did not end cleanly
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // bind() creates the socket file under the umask, so 0077 shuts out group and others from the
    // start. The umask is process-wide, hence the prompt restore.
    const mode_t previous = ::umask(0077);
    const bool bound = listen_fd_ >= 0 && ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listen_fd_, 8) != 0) {
      error_ = system_error(("cannot listen on " + socket_path).c_str());
      if (listen_fd_ >= 0) ::close(listen_fd_);
      listen_fd_ = -1;
      return Role::Alone;
    }
    return Role::Primary;
  }
  if (errno != EWOULDBLOCK) {
    error_ = system_error(("cannot lock " + lock_path).c_str());
    return Role::Alone;
  }
  ::close(lock_fd_);
  lock_fd_ = -1;

  nlohmann::json message = {{"args", arguments}, {"cwd", working_folder}};
  // Arguments can hold bytes that are not UTF-8; `replace` substitutes them where the default
  // handler would throw.
  const std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      // shutdown() gives on_readable its end of input, yet leaves the read side open for the poll.
      const bool sent = write_all(fd, text) && ::shutdown(fd, SHUT_WR) == 0;
      // Wait until the running instance has read it and closed its end.
      pollfd wait{fd, POLLIN, 0};
      if (sent) ::poll(&wait, 1, 5000);
      ::close(fd);
      if (sent) return Role::HandedOver;
      break;
    }
    ::close(fd);
    ::usleep(kConnectPauseMs * 1000);
  }
  error_ = "another instance holds the lock but does not answer";
  return Role::Alone;
}

void SingleInstance::listen(Handler handler) {
  if (listen_fd_ < 0) return;
  handler_ = std::move(handler);
  source_ = g_unix_fd_add(listen_fd_, G_IO_IN, on_connection, this);
}

gboolean SingleInstance::on_connection(gint fd, GIOCondition, gpointer data) {
  auto* self = static_cast<SingleInstance*>(data);
  const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  // The listening socket does not block, so a peer that has already gone gives an error here; the
  // source stays for the next one.
  if (client < 0) return G_SOURCE_CONTINUE;
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
    ::close(client);  // only our own user may hand over
    return G_SOURCE_CONTINUE;
  }
  g_unix_fd_add(client, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_readable,
                new Connection{&self->handler_, {}});
  return G_SOURCE_CONTINUE;
}

}  // namespace tarnvale::gtk
