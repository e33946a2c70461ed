// A local HTTPS server on 127.0.0.1 for the updater tests: python3's http.server behind a self-signed
// certificate that openssl makes for the test. It serves the files of `root()`; a request for
// "/cut/<name>" announces the file's full length but sends only its first half and then closes;
// "/slow/<name>" answers after a second.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace tarnvale::testing {

// Construction does all the work: it makes the certificate, forks the server and waits for its
// port. Failures do not throw but leave a text in problem(), so a test must look there before it
// uses url().
class HttpsServer {
 public:
  HttpsServer() {
    std::filesystem::create_directories(root());
    const std::string key = (folder_.path() / "key.pem").string();
    cert_ = (folder_.path() / "cert.pem").string();
    // The address is also given as a subjectAltName because clients check an IP address in a URL
    // against that field. `-nodes` leaves the key without a passphrase, so the server can load it
    // unattended.
    const std::string make_cert =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert_ + "' >/dev/null 2>&1";
    if (std::system(make_cert.c_str()) != 0) {
      problem_ = "openssl could not make a test certificate";
      return;
    }
    const auto script = folder_.write("server.py", kServer);
    const auto port_file = folder_.path() / "port";
    pid_ = ::fork();
    // The child becomes python3; if that fails it leaves through _exit, so that it does not run
    // the test program's own exit handlers.
    if (pid_ == 0) {
      ::execl("/usr/bin/python3", "python3", script.c_str(), root().c_str(), cert_.c_str(), key.c_str(),
              port_file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Polls up to 500 times, 10 ms apart, so a server that never starts costs about five seconds.
    for (int i = 0; i < 500 && port_.empty(); ++i) {
      ::usleep(10000);
      std::string text = TempFolder::read(port_file);
      // The final newline marks a complete number: "43817\n" gives port_ "43817".
      if (!text.empty() && text.back() == '\n') port_ = text.substr(0, text.size() - 1);
    }
    if (port_.empty()) problem_ = "the python3 HTTPS server did not start";
  }
  ~HttpsServer() {
    // The guard matters because kill(-1) would signal every process the user may signal. Waiting
    // afterwards reaps the child before the folder it serves from is destroyed.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // A copy would stop and reap the same child a second time.
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // Empty when the server runs.
  const std::string& problem() const { return problem_; }
  std::filesystem::path root() const { return folder_.path() / "www"; }
  const std::string& ca_file() const { return cert_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + port_ + path; }
  // Files are read anew for each request, so a test may add or replace them while the server runs.
  void put(const std::string& name, const std::string& content) const { folder_.write("www/" + name, content); }

 private:
  // Binding to port 0 lets the system choose a free port. The port file is written only once the
  // socket listens with TLS, and renamed into place so that the parent never reads half of it. For
  // "/cut/a" with a file of 101 bytes, the header says 101 and 50 are sent.
  static constexpr const char* kServer = R"PY(
import http.server, os, ssl, sys, time
root, cert, key, port_file = sys.argv[1:5]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        cut = self.path.startswith('/cut/')
        name = self.path[5:] if cut else self.path[1:]
        if self.path.startswith('/slow/'):
            time.sleep(1)
            name = self.path[6:]
        path = os.path.join(root, name)
        if '..' in name or not os.path.isfile(path):
            self.send_error(404)
            return
        data = open(path, 'rb').read()
        self.send_response(200)
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data[:len(data) // 2] if cut else data)
        self.wfile.flush()
        if cut:
            self.close_connection = True
httpd = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
with open(port_file + '.tmp', 'w') as f:
    f.write('%d\n' % httpd.server_address[1])
os.rename(port_file + '.tmp', port_file)
httpd.serve_forever()
)PY";

  TempFolder folder_;
  std::string cert_;
  std::string port_;
  std::string problem_;
  pid_t pid_ = -1;
};

}  // namespace tarnvale::testing
