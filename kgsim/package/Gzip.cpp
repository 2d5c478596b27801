/*
 * Recognises gzip data by its first two bytes and unpacks it in memory with zlib, up to a limit
 * set by the caller.
 */
#include "Gzip.h"

#include <zlib.h>

#include "PackageError.h"

namespace kgsim::package {

bool looksGzipped(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
         static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::string gunzip(std::string_view compressed, size_t limit) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw PackageError("zlib cannot start");
  std::string out;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  char buffer[65536];
  int status = Z_OK;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    size_t produced = sizeof buffer - stream.avail_out;
    // Tested before appending, so `out` never exceeds `limit`.
    if (out.size() + produced > limit) {
      inflateEnd(&stream);
      throw PackageError("it unpacks to more than kgsim accepts");
    }
    out.append(buffer, produced);
    if (status == Z_STREAM_END) {
      // A further member follows only when more bytes do.
      if (stream.avail_in == 0) break;
      // Bytes after a member that do not start another one, such as zero padding, are ignored.
      if (!looksGzipped({reinterpret_cast<const char*>(stream.next_in), stream.avail_in})) break;
      // Keeps next_in and avail_in, so the next member continues where the last one ended and its
      // output is appended.
      inflateReset(&stream);
      continue;
    }
    if (status != Z_OK) {
      inflateEnd(&stream);
      // The output buffer is empty on each call, so no progress means the input ran out; empty
      // input ends here too.
      if (status == Z_BUF_ERROR) throw PackageError("its compressed data is truncated");
      throw PackageError("its compressed data is damaged");
    }
  }
  inflateEnd(&stream);
  return out;
}

}  // namespace kgsim::package
