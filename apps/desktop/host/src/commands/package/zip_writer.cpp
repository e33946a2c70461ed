/*
 * Writes a zip archive into one growing buffer. add appends a local header and the deflated data
 * to out_, and keeps the offset, sizes and CRC in entries_. finish repeats those in the central
 * directory, appends the end records and hands the buffer over. A failed add cuts the buffer back
 * to where it began, so the entries before it stay intact.
 */
#include "commands/package/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace tarnvale {

namespace {

constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kZip64EndRecord = 0x06064b50;
constexpr std::uint32_t kZip64EndLocator = 0x07064b50;
// The high byte 3 means Unix, so readers take the external attributes as a file mode; the low byte
// 0x2D is 45, zip version 4.5.
constexpr std::uint16_t kMadeByUnix45 = 0x032D;
constexpr std::uint16_t kNeedsDeflate = 20;
constexpr std::uint16_t kNeedsZip64 = 45;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kDeflate = 8;
// A fixed time and date keep the clock out of the archive. The date cannot be zero, as its month
// and day count from 1.
constexpr std::uint16_t kDosTime = 0x0000;
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01
// The mode sits in the upper 16 bits: 0x81A4 is octal 100644.
constexpr std::uint32_t kRegularFileMode644 = 0x81A40000;
// In a 32-bit zip field all ones means "see the ZIP64 field", so the value itself cannot serve as
// a size or offset; hence the >= tests below.
constexpr std::uint64_t kMax32 = 0xFFFFFFFF;
constexpr int kLevel = 6;
// Bytes already compressed by their own format: deflating them again at level 6 spends most of a
// large picture's save searching for matches that are not there, and gains nothing. They are
// written as deflate's stored blocks, so every entry keeps method 8 and readers see no difference.
constexpr int kStoredLevel = 0;

// Low byte first, as zip wants, whatever the machine's own order: 0x0021 is appended as 21 00.
void put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put64(Bytes& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes already in the buffer; it does not grow it.
void patch32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_name(Bytes& out, const std::string& name) { out.insert(out.end(), name.begin(), name.end()); }

// Used for both the local and the central header, so the two agree. Without the flag a reader may
// take a non-ASCII name for an old code page.
std::uint16_t name_flags(const std::string& name) {
  bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
  return ascii ? 0 : kFlagUtf8Name;
}

std::uint32_t crc_of(const std::uint8_t* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    // zlib counts in uInt, which can be narrower than size_t, so large data goes through in pieces
    // of 1 GiB.
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = crc32(crc, data, chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

bool starts_with(const std::uint8_t* data, std::size_t size, std::initializer_list<std::uint8_t> head) {
  return size >= head.size() && std::equal(head.begin(), head.end(), data);
}

// JPEG, PNG, GIF, WebP and zip-based files (a package or an office file inside a document).
bool already_compressed(const std::uint8_t* data, std::size_t size) {
  // RIFF also starts other formats, so WebP needs its mark at bytes 8 to 11 as well, and the size
  // test must precede that read.
  return starts_with(data, size, {0xFF, 0xD8, 0xFF}) || starts_with(data, size, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||
         starts_with(data, size, {'G', 'I', 'F', '8'}) || starts_with(data, size, {'P', 'K', 0x03, 0x04}) ||
         (starts_with(data, size, {'R', 'I', 'F', 'F'}) && size >= 12 && std::equal(data + 8, data + 12, "WEBP"));
}

// Raw deflate of `data` appended to `out`; answers the number of bytes appended, or an error text.
Outcome<std::uint64_t> deflate_into(Bytes& out, const std::uint8_t* data, std::size_t size) {
  z_stream stream{};
  const int level = already_compressed(data, size) ? kStoredLevel : kLevel;
  // Negative window bits give a bare deflate stream; zip entries carry no zlib header or trailer.
  if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return Outcome<std::uint64_t>::failure("压缩失败：无法初始化 deflate");
  }
  const std::size_t start = out.size();
  // deflateBound leaves room for the whole stream, so one Z_FINISH call normally completes it.
  constexpr std::size_t kSlack = 256;
  out.resize(start + deflateBound(&stream, static_cast<uLong>(size)) + kSlack);
  std::size_t produced = 0;
  int rc = Z_OK;
  std::size_t consumed = 0;
  // Each round offers at most 1 GiB of input and of room, then moves on by what deflate really
  // took and gave. The pointers are set anew each time because growing `out` may move it.
  while (rc != Z_STREAM_END) {
    const std::size_t in_chunk = std::min<std::size_t>(size - consumed, 1u << 30);
    stream.next_in = const_cast<Bytef*>(data + consumed);
    stream.avail_in = static_cast<uInt>(in_chunk);
    if (out.size() - start - produced < kSlack) out.resize(out.size() + std::max<std::size_t>(kSlack, size / 8));
    const std::size_t out_room = std::min<std::size_t>(out.size() - start - produced, 1u << 30);
    stream.next_out = out.data() + start + produced;
    stream.avail_out = static_cast<uInt>(out_room);
    // Z_FINISH goes with the round that offers the last input, and stays on if that round has to
    // be repeated. For 2.5 GiB taken whole each time, two rounds run without it and the third
    // finishes.
    const int flush = consumed + in_chunk == size ? Z_FINISH : Z_NO_FLUSH;
    rc = deflate(&stream, flush);
    // Other codes, Z_BUF_ERROR among them, go round again; the buffer grows once less than kSlack
    // is left.
    if (rc == Z_STREAM_ERROR) {
      deflateEnd(&stream);
      out.resize(start);
      return Outcome<std::uint64_t>::failure("压缩失败：deflate 出错");
    }
    consumed += in_chunk - stream.avail_in;
    produced += out_room - stream.avail_out;
  }
  deflateEnd(&stream);
  // Cuts off the unused room, so the next header follows the data directly.
  out.resize(start + produced);
  return static_cast<std::uint64_t>(produced);
}

}  // namespace

Status ZipWriter::add(const std::string& name, const std::uint8_t* data, std::size_t size) {
  // The three checks run before anything is written, so a refusal here leaves the writer
  // unchanged.
  if (names_.count(name) != 0) return Status::failure("包内条目重名：" + name);
  if (name.size() > 0xFFFF) return Status::failure("包内条目名称过长：" + name.substr(0, 64));
  if (static_cast<std::uint64_t>(size) >= kMax32) return Status::failure("包内条目超过 4 GiB，无法写入：" + name);

  Entry entry;
  entry.name = name;
  // Where the local header starts: the central directory points here, and a failure cuts the
  // buffer back to it.
  entry.offset = out_.size();
  entry.uncompressed = size;
  entry.crc = crc_of(data, size);

  put32(out_, kLocalHeader);
  put16(out_, kNeedsDeflate);
  put16(out_, name_flags(name));
  put16(out_, kDeflate);
  put16(out_, kDosTime);
  put16(out_, kDosDate);
  put32(out_, entry.crc);
  // Kept as an index, not a pointer, since deflating grows the buffer.
  const std::size_t compressed_at = out_.size();
  put32(out_, 0);  // compressed size, known after deflating
  put32(out_, static_cast<std::uint32_t>(size));
  put16(out_, static_cast<std::uint16_t>(name.size()));
  put16(out_, 0);
  put_name(out_, name);

  auto compressed = deflate_into(out_, data, size);
  // Checked again because data that does not shrink comes out slightly larger than it went in.
  if (!compressed.ok() || compressed.value() >= kMax32) {
    out_.resize(entry.offset);
    return Status::failure(compressed.ok() ? "包内条目超过 4 GiB，无法写入：" + name : compressed.error());
  }
  entry.compressed = compressed.value();
  patch32(out_, compressed_at, static_cast<std::uint32_t>(entry.compressed));
  // Recorded only after success, so a name whose deflating failed is not taken.
  names_.insert(name);
  entries_.push_back(std::move(entry));
  return {};
}

Bytes ZipWriter::finish() {
  const std::uint64_t directory_offset = out_.size();
  for (const Entry& entry : entries_) {
    // Only the offset can need ZIP64 here, as add keeps both sizes below the 32-bit limit.
    const bool far = entry.offset >= kMax32;
    put32(out_, kCentralHeader);
    put16(out_, kMadeByUnix45);
    put16(out_, far ? kNeedsZip64 : kNeedsDeflate);
    put16(out_, name_flags(entry.name));
    put16(out_, kDeflate);
    put16(out_, kDosTime);
    put16(out_, kDosDate);
    put32(out_, entry.crc);
    put32(out_, static_cast<std::uint32_t>(entry.compressed));
    put32(out_, static_cast<std::uint32_t>(entry.uncompressed));
    put16(out_, static_cast<std::uint16_t>(entry.name.size()));
    // 2 bytes of id, 2 of length and 8 of offset make 12.
    put16(out_, far ? 12 : 0);  // extra field length
    put16(out_, 0);             // comment length
    put16(out_, 0);             // disk number
    put16(out_, 0);             // internal attributes
    put32(out_, kRegularFileMode644);
    put32(out_, far ? static_cast<std::uint32_t>(kMax32) : static_cast<std::uint32_t>(entry.offset));
    put_name(out_, entry.name);
    if (far) {
      put16(out_, 0x0001);  // ZIP64 extended information: the header offset only
      put16(out_, 8);
      put64(out_, entry.offset);
    }
  }
  const std::uint64_t directory_size = out_.size() - directory_offset;
  const std::uint64_t count = entries_.size();
  // 0xFFFF is itself the marker for "see ZIP64", so 65534 entries still fit the short record and
  // 65535 do not.
  const bool needs_zip64_end = count >= 0xFFFF || directory_size >= kMax32 || directory_offset >= kMax32;
  if (needs_zip64_end) {
    const std::uint64_t zip64_end_offset = out_.size();
    put32(out_, kZip64EndRecord);
    // What follows this field: 2 + 2 + 4 + 4 + 4 * 8 = 44 bytes.
    put64(out_, 44);  // size of the rest of this record
    put16(out_, kMadeByUnix45);
    put16(out_, kNeedsZip64);
    put32(out_, 0);
    put32(out_, 0);
    put64(out_, count);
    put64(out_, count);
    put64(out_, directory_size);
    put64(out_, directory_offset);
    // Readers start from the end record and look for this locator just before it, so nothing may
    // come between the two.
    put32(out_, kZip64EndLocator);
    put32(out_, 0);
    put64(out_, zip64_end_offset);
    put32(out_, 1);
  }
  put32(out_, kEndRecord);
  put16(out_, 0);
  put16(out_, 0);
  // Clamped, not truncated: 70000 entries give the marker 0xFFFF, where a plain cast would give
  // 4464.
  const auto short_count = static_cast<std::uint16_t>(std::min<std::uint64_t>(count, 0xFFFF));
  put16(out_, short_count);
  put16(out_, short_count);
  put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(directory_size, kMax32)));
  put32(out_, static_cast<std::uint32_t>(std::min<std::uint64_t>(directory_offset, kMax32)));
  put16(out_, 0);
  entries_.clear();
  names_.clear();
  // A member is not moved on return by itself; without std::move the whole archive would be
  // copied.
  return std::move(out_);
}

}  // namespace tarnvale
