/*
 * Packs bytes into one gzip member and unpacks such a member again, by driving zlib's streaming
 * calls in a loop. Both directions point the stream at the current input and output on each pass,
 * and measure progress by how far zlib lowered its avail counters. The compressor writes straight
 * into a growing string, while the decompressor goes through a fixed buffer so that the size limit
 * can be checked before a chunk is kept.
 */
#include "tools/gzip_coding.h"

#include <zlib.h>

#include <limits>
#include <new>

namespace tools {
namespace {

// windowBits for deflateInit2/inflateInit2: the largest window, with a gzip
// header and trailer instead of zlib's.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 9;

// zlib counts in 32 bits; larger inputs go in pieces.
constexpr size_t kMaxPiece = std::numeric_limits<uInt>::max();

}  // namespace

std::string GzipCompress(std::string_view bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
  // The header zlib writes without deflateSetHeader has time 0 and no name.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  size_t written = 0;
  size_t consumed = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    // Should the estimate above prove too small, 100 bytes grow to 264; the extra 64 lets even an
    // empty string grow.
    if (written == out.size()) out.resize(out.size() * 2 + 64);
    const size_t piece = std::min(bytes.size() - consumed, kMaxPiece);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + consumed));
    stream.avail_in = static_cast<uInt>(piece);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
    stream.avail_out = static_cast<uInt>(std::min(out.size() - written, kMaxPiece));
    const uInt in_before = stream.avail_in, out_before = stream.avail_out;
    // Once zlib is given Z_FINISH it expects the same flag on every later call until Z_STREAM_END.
    // That holds here: when the rest of the input fits in one piece, it goes on fitting.
    status = deflate(&stream, consumed + piece == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    consumed += in_before - stream.avail_in;
    written += out_before - stream.avail_out;
    if (status == Z_STREAM_ERROR) {
      deflateEnd(&stream);
      throw std::bad_alloc();
    }
  }
  deflateEnd(&stream);
  out.resize(written);
  return out;
}

std::optional<std::string> GzipDecompress(std::string_view gzip, size_t max_bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) throw std::bad_alloc();
  std::string out;
  char buffer[16384];
  size_t consumed = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    const size_t piece = std::min(gzip.size() - consumed, kMaxPiece);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data() + consumed));
    stream.avail_in = static_cast<uInt>(piece);
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    const uInt in_before = stream.avail_in;
    status = inflate(&stream, Z_NO_FLUSH);
    consumed += in_before - stream.avail_in;
    const size_t produced = sizeof buffer - stream.avail_out;
    // Input that is cut short ends here: zlib has nothing left to read and nothing to give, and
    // without this test the loop would spin for ever. Empty input stops the same way on its first
    // pass.
    const bool stuck = status == Z_BUF_ERROR && produced == 0 && consumed == gzip.size();
    if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || stuck ||
        out.size() + produced > max_bytes) {
      inflateEnd(&stream);
      return std::nullopt;
    }
    out.append(buffer, produced);
  }
  inflateEnd(&stream);
  if (consumed != gzip.size()) return std::nullopt;  // bytes after the member
  return out;
}

}  // namespace tools
