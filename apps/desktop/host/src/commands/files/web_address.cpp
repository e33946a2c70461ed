/*
 * Turns the text of an absolute web address into normalised parts and writes those parts back as
 * text. The parser cleans the input, reads the scheme, and for http and https goes on to cut off
 * user information, host and port, fragment, query and path, in that order. Bracketed hosts are
 * read as IPv6; others are decoded, mapped to ASCII and checked before being classed as IPv4 or
 * domain. The cuts shorten views into one local string, which must stay unchanged until the parts
 * are copied out.
 */
#include "commands/files/web_address.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>

#include "commands/files/unicode_text.h"

namespace tarnvale {

namespace {

bool is_ascii_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_hex(char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// The caller must have checked the character with is_ascii_hex; any other character gives a
// meaningless number.
int hex_value(char c) {
  if (is_ascii_digit(c)) return c - '0';
  return ascii_lower(c) - 'a' + 10;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Percent-encode sets, as byte predicates over UTF-8 (bytes of multi-byte characters are always encoded).
bool in_c0_control_set(std::uint8_t b) { return b < 0x20 || b > 0x7E; }
bool in_fragment_set(std::uint8_t b) {
  return in_c0_control_set(b) || b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
}
bool in_query_set(std::uint8_t b) {
  return in_c0_control_set(b) || b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
}
bool in_special_query_set(std::uint8_t b) { return in_query_set(b) || b == '\''; }
bool in_path_set(std::uint8_t b) {
  return in_query_set(b) || b == '?' || b == '^' || b == '`' || b == '{' || b == '}';
}
bool in_userinfo_set(std::uint8_t b) {
  return in_path_set(b) || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' || (b >= '[' && b <= '^') ||
         b == '|';
}

// "%" is in none of the sets above, so escapes already present pass through unchanged: "a%20b c"
// becomes "a%20b%20c" in a path.
template <class Set>
std::string percent_encode(std::string_view text, Set in_set) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (in_set(b)) {
      out.push_back('%');
      out.push_back(digits[b >> 4]);
      out.push_back(digits[b & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept as it is, so "%4" stays "%4" while "%41"
    // becomes "A".
    if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) && is_ascii_hex(text[i + 2])) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Decodes UTF-8 that is known to be valid into code points.
std::u32string code_points(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 4;
    char32_t c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    // Neither bounds nor continuation bytes are checked here, so the text has to pass
    // is_valid_utf8 first, as map_domain_to_ascii sees to.
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

// The part of the domain-to-ASCII mapping that leads to ASCII: ASCII lower-casing, full-width forms and
// the ideographic full stops. Anything else outside ASCII is refused.
std::optional<std::string> map_domain_to_ascii(std::string_view decoded) {
  if (!is_valid_utf8(decoded)) return std::nullopt;
  std::string out;
  for (char32_t c : code_points(decoded)) {
    // Full-width forms sit at a fixed distance from ASCII: U+FF21 becomes 0x20 + 0x21 = 0x41, "A",
    // which is lower-cased below.
    if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + 0x21;
    if (c == 0x3002 || c == 0xFF0E || c == 0xFF61) c = '.';
    if (c > 0x7F) return std::nullopt;
    out.push_back(ascii_lower(static_cast<char>(c)));
  }
  return out;
}

// Runs on the decoded host, so an escaped delimiter such as "%2F" is refused instead of reaching
// the serialised host, where it would move the end of the host.
bool is_forbidden_domain_byte(char c) {
  const auto b = static_cast<std::uint8_t>(c);
  if (b <= 0x20 || b == 0x7F) return true;
  switch (c) {
    case '#': case '%': case '/': case ':': case '<': case '>': case '?': case '@':
    case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// Gives at least one label, an empty one for empty text, which is why callers can use back()
// without a check. The labels are views into the argument and must not outlive it.
std::vector<std::string_view> split_labels(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

bool ends_in_a_number(std::string_view domain) {
  auto labels = split_labels(domain);
  if (labels.back().empty()) {
    if (labels.size() == 1) return false;
    labels.pop_back();
  }
  std::string_view last = labels.back();
  if (last.empty()) return false;
  bool all_digits = true;
  for (char c : last) all_digits = all_digits && is_ascii_digit(c);
  if (all_digits) return true;
  if (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X')) {
    for (char c : last.substr(2)) {
      if (!is_ascii_hex(c)) return false;
    }
    return true;
  }
  return false;
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view part) {
  if (part.empty()) return std::nullopt;
  int radix = 10;
  // The prefix picks the base: "0x1F" is 31, "010" is 8, and "08" is refused because 8 is no octal
  // digit. A bare "0x" leaves no digits and counts as 0.
  if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
    radix = 16;
    part.remove_prefix(2);
  } else if (part.size() >= 2 && part[0] == '0') {
    radix = 8;
    part.remove_prefix(1);
  }
  std::uint64_t value = 0;
  for (char c : part) {
    int digit;
    if (radix == 16 && is_ascii_hex(c)) {
      digit = hex_value(c);
    } else if (radix == 10 && is_ascii_digit(c)) {
      digit = c - '0';
    } else if (radix == 8 && c >= '0' && c <= '7') {
      digit = c - '0';
    } else {
      return std::nullopt;
    }
    // Saturate: any value this large fails the range check below anyway.
    value = value > (1ULL << 40) ? value : value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::optional<std::string> parse_ipv4(std::string_view domain) {
  auto parts = split_labels(domain);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::uint64_t last_limit = 1ULL << (8 * (5 - numbers.size()));
  if (numbers.back() >= last_limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!out.empty()) out.push_back('.');
    out += std::to_string((address >> shift) & 0xFF);
  }
  return out;
}

std::optional<std::string> parse_ipv6(std::string_view inside) {
  std::array<std::uint8_t, 16> raw{};
  if (inside.find('%') != std::string_view::npos) return std::nullopt;
  if (::inet_pton(AF_INET6, std::string(inside).c_str(), raw.data()) != 1) return std::nullopt;
  std::array<unsigned, 8> pieces{};
  for (int i = 0; i < 8; ++i) pieces[i] = (raw[2 * i] << 8) | raw[2 * i + 1];
  // Compress the first longest run of two or more zero pieces.
  int best_start = -1, best_length = 1;
  for (int i = 0; i < 8;) {
    if (pieces[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && pieces[j] == 0) ++j;
    // Because best_length starts at 1, a lone zero piece is not compressed, and the strict
    // comparison keeps the earlier of two equally long runs.
    if (j - i > best_length) best_start = i, best_length = j - i;
    i = j;
  }
  static const char* digits = "0123456789abcdef";
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == best_start) {
      // A run further in needs one colon, because the piece before it has already written its own:
      // 1, six zeros, 1 gives "1:" + ":" + "1". At the start both colons are written here.
      out += (i == 0) ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    std::string piece;
    unsigned v = pieces[i];
    do {
      piece.insert(piece.begin(), digits[v & 15]);
      v >>= 4;
    } while (v != 0);
    out += piece;
    if (i != 7) out.push_back(':');
  }
  out.push_back(']');
  return out;
}

struct ParsedHost {
  HostKind kind;
  std::string text;
};

// Decoding and mapping come first so that the forbidden-byte and number tests see the host in its
// final form: "%3127.1" becomes "127.1" and is classed as IPv4 127.0.0.1. A host that ends in a
// number but does not parse as IPv4 is refused, not treated as a domain.
std::optional<ParsedHost> parse_host(std::string_view input) {
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) return std::nullopt;
    auto v6 = parse_ipv6(input.substr(1, input.size() - 2));
    if (!v6) return std::nullopt;
    return ParsedHost{HostKind::ipv6, *v6};
  }
  auto ascii = map_domain_to_ascii(percent_decode(input));
  if (!ascii || ascii->empty()) return std::nullopt;
  for (char c : *ascii) {
    if (is_forbidden_domain_byte(c)) return std::nullopt;
  }
  if (ends_in_a_number(*ascii)) {
    auto v4 = parse_ipv4(*ascii);
    if (!v4) return std::nullopt;
    return ParsedHost{HostKind::ipv4, *v4};
  }
  return ParsedHost{HostKind::domain, *ascii};
}

bool is_dot_segment(std::string_view s) {
  if (s == ".") return true;
  return s.size() == 3 && s[0] == '%' && s[1] == '2' && (s[2] == 'e' || s[2] == 'E');
}

// Escaped dots count as dots in either letter case, so "%2E." goes up one level just as ".." does.
bool is_double_dot_segment(std::string_view s) {
  auto lower = std::string(s);
  for (char& c : lower) c = ascii_lower(c);
  return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// The path of a special address: backslashes count as slashes, dot segments are resolved.
std::vector<std::string> parse_path(std::string_view text) {
  std::vector<std::string> path;
  if (!text.empty() && is_separator(text.front())) text.remove_prefix(1);
  for (;;) {
    std::size_t end = 0;
    while (end < text.size() && !is_separator(text[end])) ++end;
    const bool at_end = end == text.size();
    const std::string segment = percent_encode(text.substr(0, end), in_path_set);
    if (is_double_dot_segment(segment)) {
      // Going up from the root has no effect. A path that ends in a dot segment keeps an empty
      // last segment, so "/a/b/.." becomes "/a/".
      if (!path.empty()) path.pop_back();
      if (at_end) path.emplace_back();
    } else if (is_dot_segment(segment)) {
      if (at_end) path.emplace_back();
    } else {
      path.push_back(segment);
    }
    if (at_end) break;
    text.remove_prefix(end + 1);
  }
  return path;
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return std::nullopt;
}

}  // namespace

std::optional<WebAddress> parse_web_address(std::string_view raw) {
  if (!is_valid_utf8(raw)) return std::nullopt;
  std::size_t begin = 0, end = raw.size();
  while (begin < end && static_cast<std::uint8_t>(raw[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<std::uint8_t>(raw[end - 1]) <= 0x20) --end;
  std::string input;
  // Tabs and line breaks are dropped wherever they stand, even inside the scheme or host; the
  // later steps work on this cleaned copy.
  for (char c : raw.substr(begin, end - begin)) {
    if (c != '\t' && c != '\n' && c != '\r') input.push_back(c);
  }

  // Scheme: an ASCII letter, then letters, digits, "+", "-" and ".", then ":". There is no base address.
  if (input.empty() || !is_ascii_alpha(input[0])) return std::nullopt;
  std::size_t colon = 1;
  while (colon < input.size() && (is_ascii_alpha(input[colon]) || is_ascii_digit(input[colon]) ||
                                  input[colon] == '+' || input[colon] == '-' || input[colon] == '.')) {
    ++colon;
  }
  if (colon == input.size() || input[colon] != ':') return std::nullopt;
  WebAddress address;
  for (std::size_t i = 0; i < colon; ++i) address.scheme.push_back(ascii_lower(input[i]));
  // For other schemes the scheme is the whole result: host_kind stays none and the text after the
  // colon is not checked.
  if (!address.is_http()) return address;

  std::string_view rest = std::string_view(input).substr(colon + 1);
  // Special addresses ignore any number of slashes and backslashes before the authority.
  while (!rest.empty() && is_separator(rest.front())) rest.remove_prefix(1);
  // The authority ends at the first of these characters, so an "@" or ":" further on belongs to
  // the path, query or fragment.
  std::size_t authority_end = rest.find_first_of("/\\?#");
  if (authority_end == std::string_view::npos) authority_end = rest.size();
  std::string_view authority = rest.substr(0, authority_end);
  rest.remove_prefix(authority_end);

  // The last "@" ends the user information; earlier ones belong to it.
  if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    // In "a@b@c" the user information is "a@b", stored as the user name "a%40b", and the host is
    // "c".
    std::string_view userinfo = authority.substr(0, at);
    std::size_t password_colon = userinfo.find(':');
    address.username = percent_encode(userinfo.substr(0, password_colon), in_userinfo_set);
    if (password_colon != std::string_view::npos) {
      address.password = percent_encode(userinfo.substr(password_colon + 1), in_userinfo_set);
    }
    authority.remove_prefix(at + 1);
  }

  // Host and port: a ":" outside brackets starts the port.
  std::size_t port_colon = std::string_view::npos;
  bool in_brackets = false;
  for (std::size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') in_brackets = true;
    if (authority[i] == ']') in_brackets = false;
    if (authority[i] == ':' && !in_brackets) {
      port_colon = i;
      break;
    }
  }
  // Without a port colon, npos makes this the whole authority. An unbracketed "::1" starts with a
  // colon, which leaves the host empty, so it is refused.
  std::string_view host_text = authority.substr(0, port_colon);
  if (host_text.empty()) return std::nullopt;
  auto host = parse_host(host_text);
  if (!host) return std::nullopt;
  address.host_kind = host->kind;
  address.host = host->text;
  if (port_colon != std::string_view::npos) {
    std::string_view port_text = authority.substr(port_colon + 1);
    std::uint32_t port = 0;
    for (char c : port_text) {
      if (!is_ascii_digit(c)) return std::nullopt;
      port = port * 10 + static_cast<std::uint32_t>(c - '0');
      // Testing after each digit keeps the 32-bit number from overflowing, however long the text
      // is.
      if (port > 65535) return std::nullopt;
    }
    if (!port_text.empty() && default_port(address.scheme) != port) address.port = static_cast<std::uint16_t>(port);
  }

  // The fragment is cut off before the query is looked for, because a "?" after the "#" belongs to
  // the fragment: "/p#a?b" has no query.
  std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    address.fragment = percent_encode(rest.substr(hash + 1), in_fragment_set);
    rest = rest.substr(0, hash);
  }
  std::size_t question = rest.find('?');
  // A bare "?" stores an empty query rather than none, so serialise writes the "?" back.
  if (question != std::string_view::npos) {
    address.query = percent_encode(rest.substr(question + 1), in_special_query_set);
    rest = rest.substr(0, question);
  }
  address.path = parse_path(rest);
  return address;
}

// Joins the parts without encoding them again, so they have to be in the form parse_web_address
// stores; a raw "/" or "@" placed in a field would change how the text is read.
std::string WebAddress::serialise() const {
  // Appended piece by piece: GCC 12 misreads "literal + string" temporaries here (-Wrestrict).
  std::string out = scheme;
  out += "://";
  if (!username.empty() || !password.empty()) {
    out += username;
    if (!password.empty()) out.append(1, ':').append(password);
    out += '@';
  }
  out += host;
  if (port) out.append(1, ':').append(std::to_string(*port));
  for (const std::string& segment : path) out.append(1, '/').append(segment);
  if (query) out.append(1, '?').append(*query);
  if (fragment) out.append(1, '#').append(*fragment);
  return out;
}

}  // namespace tarnvale
