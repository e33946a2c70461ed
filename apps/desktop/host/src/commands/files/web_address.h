// A web-address parser that follows the WHATWG URL rules for absolute http and https addresses, so that
// what is checked is exactly what the browser is handed (its normalised serialisation).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvale {

enum class HostKind { none, domain, ipv4, ipv6 };

struct WebAddress {
  std::string scheme;  // lower case, without ":"
  // The fields below are filled for http and https only; other schemes are recognised by their scheme.
  std::string username;  // percent-encoded
  std::string password;  // percent-encoded
  HostKind host_kind = HostKind::none;
  std::string host;  // serialised: lower-case domain, dotted IPv4, or [IPv6]
  std::optional<std::uint16_t> port;  // absent for the scheme's default port
  std::vector<std::string> path;      // percent-encoded segments
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool is_http() const { return scheme == "http" || scheme == "https"; }
  // The normalised text of an http or https address.
  std::string serialise() const;
};

// nullopt when the text is not a valid absolute address. Hosts with non-ASCII characters are accepted
// only where they map to ASCII (full-width forms and ideographic full stops); any other non-ASCII host
// is refused, since no IDNA tables are carried here.
std::optional<WebAddress> parse_web_address(std::string_view text);

}  // namespace tarnvale
