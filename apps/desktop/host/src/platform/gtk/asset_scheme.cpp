/*
 * Answers page requests on the app's scheme, either from the asset store or from the embedded
 * table. on_request picks the source and turns every miss into a 404; finish builds the response
 * and adds the same headers to both outcomes. The table and store provider live in one SchemeData,
 * which is allocated at registration and passed to each request.
 */
#include "platform/gtk/asset_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "commands/assets/asset_store.h"
#include "platform/gtk/app_origin.h"

namespace tarnvale::gtk {

namespace {

// Owned by the scheme registration, whose destroy callback deletes it. The span only refers to the
// table, while the provider is held by value.
struct SchemeData {
  std::span<const EmbeddedAsset> table;
  FolderProvider asset_store;
};

// A stored asset as it lies in the store: a picture or drawing of a document the page shows.
std::optional<ServedAsset> serve_stored_asset(const SchemeData& data, const std::string& md5) {
  auto read = asset_read(data.asset_store, md5);
  // A failed read and a missing asset look the same to the page: both become "not found".
  if (!read.ok() || !read.value()) return std::nullopt;
  return ServedAsset{"application/octet-stream", std::move(*read.value())};
}

// Borrows `body`: the stream takes its own reference, so the caller still releases the one it
// holds.
void finish(WebKitURISchemeRequest* request, int status, const char* reason, const std::string& mime, GBytes* body) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The headers replace what the response knew, so the type goes in again here.
  soup_message_headers_append(headers, "Content-Type", mime.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", kContentSecurityPolicy);
  // Stops the web view from guessing another type than the one declared, which for stored assets
  // is always the generic one.
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void on_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<const SchemeData*>(user_data);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<ServedAsset> asset;
  if (is_app_uri(uri)) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    // Store paths are recognised first; any other path is looked up in the embedded table.
    if (auto stored = stored_asset_key_for_path(path)) {
      asset = serve_stored_asset(*data, *stored);
    } else {
      asset = serve_asset(data->table, asset_key_for_path(path));
    }
  }
  if (!asset) {
    GBytes* empty = g_bytes_new_static("", 0);
    finish(request, 404, "Not Found", "text/plain", empty);
    g_bytes_unref(empty);
    return;
  }
  const std::string mime = asset->mime_type;
  // The bytes move to the heap because the response may be read after this function returns. The
  // GBytes points into them without copying, and its free function deletes the vector with the
  // last reference.
  auto* owned = new Bytes(std::move(asset->body));
  GBytes* body = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer p) { delete static_cast<Bytes*>(p); }, owned);
  finish(request, 200, "OK", mime, body);
  g_bytes_unref(body);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::span<const EmbeddedAsset> table,
                           FolderProvider asset_store) {
  auto* data = new SchemeData{table, std::move(asset_store)};
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_request, data,
                                         [](gpointer p) { delete static_cast<SchemeData*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Pages of a secure scheme are not treated as insecure content, and CORS enabling lets requests
  // to the scheme take part in cross-origin checks.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace tarnvale::gtk
