/*
 * Downloads one HTTPS address into memory with libsoup, blocking the caller until it ends.
 * fetch_https checks the address, sends the request, checks the final address, status and
 * announced length, and only then reads the body in chunks under the byte limit. Failures come
 * back as sentences for the user, with connection errors worded by failure_cause. The small
 * holders above it release GLib objects and errors on every early return.
 */
#include "commands/updates/https_fetch.h"

#include <libsoup/soup.h>

#include <memory>

#include "commands/updates/update_manifest.h"

namespace tarnvale {

namespace {

// Owns one reference and drops it at the end of the scope. Copying is forbidden because two
// holders would release the same reference twice.
template <class T>
struct GObjectRef {
  T* p = nullptr;
  GObjectRef() = default;
  explicit GObjectRef(T* object) : p(object) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (p) g_object_unref(p);
  }
};

// Pass `&error` to a single GLib call: GLib expects the pointer to be null on entry, so each call
// that may fail needs a fresh holder.
struct GErrorHolder {
  GError* error = nullptr;
  ~GErrorHolder() {
    if (error) g_error_free(error);
  }
  std::string text() const { return error && error->message ? error->message : "未知错误"; }
};

// Shortens an address to its host for messages, adding the port only when the address states one
// (GLib gives -1 otherwise). An address that cannot be parsed or has no host is returned whole.
std::string host_of(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return url;
  std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : url;
  const int port = g_uri_get_port(uri);
  if (port > 0) {
    host.push_back(':');
    host.append(std::to_string(port));
  }
  g_uri_unref(uri);
  return host;
}

std::string failure_cause(const GErrorHolder& error, const std::string& url) {
  // Any error of the TLS domain counts as a failed secure connection, whatever its code; timeouts
  // come next, and the rest are plain connection failures.
  if (error.error && error.error->domain == G_TLS_ERROR) {
    return "无法与 " + host_of(url) + " 建立可信的加密连接（" + error.text() + "）";
  }
  if (error.error && g_error_matches(error.error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    return "连接 " + host_of(url) + " 超时（" + error.text() + "）";
  }
  return "无法连接 " + host_of(url) + "（" + error.text() + "）";
}

}  // namespace

Outcome<Bytes> fetch_https(const std::string& url, std::uint64_t limit, const FetchSettings& settings,
                           const FetchEvents& events) {
  if (!is_https_address(url)) return Outcome<Bytes>::failure("地址“" + url + "”不是 HTTPS 地址");

  GObjectRef<SoupSession> session(soup_session_new_with_options("timeout", settings.timeout_seconds, "user-agent",
                                                                "tarnvale-updater", nullptr));
  // With no file named, the session keeps its default certificate database.
  if (!settings.ca_file.empty()) {
    GErrorHolder error;
    GObjectRef<GTlsDatabase> database(g_tls_file_database_new(settings.ca_file.c_str(), &error.error));
    if (!database.p) return Outcome<Bytes>::failure("无法读取证书文件 " + settings.ca_file + "（" + error.text() + "）");
    soup_session_set_tls_database(session.p, database.p);
  }

  GObjectRef<SoupMessage> message(soup_message_new("GET", url.c_str()));
  if (!message.p) return Outcome<Bytes>::failure("地址“" + url + "”无效");
  // Declared before `body`, and the session and message before both, so the stream is released
  // first.
  GErrorHolder error;
  GObjectRef<GInputStream> body(soup_session_send(session.p, message.p, nullptr, &error.error));
  if (!body.p) return Outcome<Bytes>::failure(failure_cause(error, url));

  // Redirects are followed, but never away from HTTPS.
  char* final_address = g_uri_to_string(soup_message_get_uri(message.p));
  const std::string final_url = final_address ? final_address : "";
  g_free(final_address);
  if (!is_https_address(final_url)) {
    return Outcome<Bytes>::failure("服务器把请求转到了非 HTTPS 地址“" + final_url + "”");
  }
  const guint status = soup_message_get_status(message.p);
  // Only 200 is accepted; other success codes, such as 204 or 206, are failures too.
  if (status != SOUP_STATUS_OK) {
    const char* reason = soup_message_get_reason_phrase(message.p);
    return Outcome<Bytes>::failure("服务器 " + host_of(url) + " 返回 " + std::to_string(status) +
                                   (reason && *reason ? std::string(" ") + reason : std::string()));
  }

  SoupMessageHeaders* headers = soup_message_get_response_headers(message.p);
  // Stays empty when the server gives no length, as with a chunked answer; the limit is then
  // enforced only while reading.
  std::optional<std::uint64_t> announced;
  if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
    announced = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
  }
  if (announced && *announced > limit) {
    return Outcome<Bytes>::failure("内容有 " + std::to_string(*announced) + " 字节，超过上限 " + std::to_string(limit) +
                                   " 字节");
  }
  // Called at most once, after all the checks on the headers and before the first read.
  if (events.started) events.started(announced);

  Bytes data;
  // The reservation cannot exceed `limit`, which was tested above.
  if (announced) data.reserve(static_cast<std::size_t>(*announced));
  std::vector<std::uint8_t> buffer(1 << 16);
  while (true) {
    GErrorHolder read_error;
    const gssize got = g_input_stream_read(body.p, buffer.data(), buffer.size(), nullptr, &read_error.error);
    if (got < 0) {
      if (read_error.error && g_error_matches(read_error.error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT)) {
        return Outcome<Bytes>::failure("连接在收到 " + std::to_string(data.size()) + " 字节后中断，内容不完整");
      }
      return Outcome<Bytes>::failure(failure_cause(read_error, url));
    }
    if (got == 0) break;
    // Tested before the chunk is appended, so `data` never grows past the limit. With a limit of
    // 100000 and 65536 bytes held, a chunk of 40000 is refused.
    if (data.size() + static_cast<std::size_t>(got) > limit) {
      return Outcome<Bytes>::failure("内容超过上限 " + std::to_string(limit) + " 字节");
    }
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
    // Reports the size of this chunk, not the running total.
    if (events.received) events.received(static_cast<std::size_t>(got));
  }
  g_input_stream_close(body.p, nullptr, nullptr);
  // A stream can also end without an error, so the count is compared with the announced length
  // before the data is handed over.
  if (announced && data.size() != *announced) {
    return Outcome<Bytes>::failure("连接在收到 " + std::to_string(data.size()) + " 字节后中断，内容不完整");
  }
  return data;
}

}  // namespace tarnvale
