// A package that is small on disk and huge inflated: a short "document.bin", "meta.json" and `count`
// assets of `size` zero bytes each. The zeros are deflated once and the same compressed data is used
// for every asset, so a gibibyte of content costs a few milliseconds to build. `recorded` lets the
// directory records claim another size for each asset than the one it inflates to (a lying bomb).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/command.h"

namespace tarnvale::testing {

struct ZipBomb {
  std::size_t count = 1024;
  std::size_t size = 1 << 20;
  std::optional<std::uint32_t> recorded;  // the asset size the records claim; none: the real one
  std::string prefix = "assets/";         // of the entry names; another one makes entries no package uses
  std::optional<std::string> name;        // one name for every one of them instead ("meta.json")
};

namespace bomb_detail {

inline void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Raw deflate (no zlib header), as zip entries hold it.
inline Bytes deflated(const Bytes& data) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

struct Written {
  std::string name;
  std::uint32_t crc;
  std::uint32_t compressed;
  std::uint32_t recorded;
  std::uint32_t offset;
};

// The fields both headers share, from the version needed to the extra field length.
inline void common_fields(Bytes& out, const Written& e) {
  put16(out, 20);    // version needed
  put16(out, 0);     // flags
  put16(out, 8);     // deflate
  put16(out, 0);     // time
  put16(out, 0x21);  // date: 1980-01-01
  put32(out, e.crc);
  put32(out, e.compressed);
  put32(out, e.recorded);
  put16(out, static_cast<std::uint32_t>(e.name.size()));
  put16(out, 0);
}

inline void local_entry(Bytes& out, std::vector<Written>& entries, const std::string& name, const Bytes& packed,
                        std::uint32_t crc, std::uint32_t recorded) {
  entries.push_back({name, crc, static_cast<std::uint32_t>(packed.size()), recorded,
                     static_cast<std::uint32_t>(out.size())});
  put32(out, 0x04034b50);
  common_fields(out, entries.back());
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), packed.begin(), packed.end());
}

inline void plain_entry(Bytes& out, std::vector<Written>& entries, const std::string& name, const std::string& text) {
  const Bytes data(text.begin(), text.end());
  const auto crc = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
  local_entry(out, entries, name, deflated(data), crc, static_cast<std::uint32_t>(data.size()));
}

}  // namespace bomb_detail

inline Bytes zip_bomb(const ZipBomb& bomb = {}) {
  using namespace bomb_detail;
  const Bytes zeros(bomb.size, 0);
  const Bytes packed = deflated(zeros);
  const auto crc = static_cast<std::uint32_t>(crc32(0, zeros.data(), static_cast<uInt>(zeros.size())));
  Bytes out;
  std::vector<Written> entries;
  plain_entry(out, entries, "document.bin", "a document payload");
  plain_entry(out, entries, "meta.json", R"({"app":"tarnvale","kind":"doc","version":2})");
  for (std::size_t i = 0; i < bomb.count; ++i) {
    char key[33];
    std::snprintf(key, sizeof key, "%032zx", i);
    local_entry(out, entries, bomb.name.value_or(bomb.prefix + key), packed, crc,
                bomb.recorded.value_or(static_cast<std::uint32_t>(bomb.size)));
  }
  const auto directory = static_cast<std::uint32_t>(out.size());
  for (const Written& e : entries) {
    put32(out, 0x02014b50);
    put16(out, 0x032D);  // made by Unix 4.5
    common_fields(out, e);
    put16(out, 0);  // comment length
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0x81A40000u);
    put32(out, e.offset);
    out.insert(out.end(), e.name.begin(), e.name.end());
  }
  const auto directory_size = static_cast<std::uint32_t>(out.size()) - directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put16(out, static_cast<std::uint32_t>(entries.size()));
  put32(out, directory_size);
  put32(out, directory);
  put16(out, 0);
  return out;
}

}  // namespace tarnvale::testing
