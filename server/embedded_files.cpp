// The pack format: "LKEP1\n", u32 count, then per file u32 path length, path, u32 raw size,
// u32 compressed size, compressed bytes. Little-endian; the pack lives in read-only memory.
#include "server/embedded_files.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <cstring>
#include <stdexcept>

namespace lk::server {
namespace {

// Six bytes, newline included; fromPack compares the pack's first six bytes with it.
constexpr std::string_view kMagic = "LKEP1\n";

// Appends the least significant byte first: 0x01020304 becomes the bytes 04 03 02 01.
void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads four bytes in putU32's order and consumes them; with fewer than four left it returns false
// and leaves `in` untouched.
bool getU32(std::string_view& in, std::uint32_t& v) {
  if (in.size() < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  in.remove_prefix(4);
  return true;
}

// The result is a view into the pack itself, so it is valid only as long as the pack's memory is.
bool getBytes(std::string_view& in, std::uint32_t n, std::string_view& out) {
  if (in.size() < n) return false;
  out = in.substr(0, n);
  in.remove_prefix(n);
  return true;
}

}  // namespace

EmbeddedFiles EmbeddedFiles::fromPack(std::string_view pack) {
  EmbeddedFiles result;
  // A wrong or missing magic gives an empty table, not an error.
  if (pack.substr(0, kMagic.size()) != kMagic) return result;
  pack.remove_prefix(kMagic.size());
  std::uint32_t count = 0;
  if (!getU32(pack, count)) return result;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t pathLen = 0, rawSize = 0, compSize = 0;
    std::string_view path, data;
    // Any truncated field ends the read. The partial table is dropped, so a damaged pack never
    // yields some files and not others.
    if (!getU32(pack, pathLen) || !getBytes(pack, pathLen, path) || !getU32(pack, rawSize) ||
        !getU32(pack, compSize) || !getBytes(pack, compSize, data)) {
      return EmbeddedFiles{};
    }
    // When a path repeats, emplace keeps the first entry and ignores the later one.
    result.files_.emplace(std::string(path), File{data, rawSize});
  }
  return result;
}

const EmbeddedFiles::File* EmbeddedFiles::find(std::string_view path) const {
  const auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

std::optional<std::string> EmbeddedFiles::resolve(std::string_view path) const {
  // The root maps to "/index.html". "/about" tries "/about", then "/about.html", then falls back
  // to "/index.html", so any unknown path gets the index page while it exists.
  std::string key(path.empty() || path == "/" ? "/index.html" : path);
  if (find(key)) return key;
  if (find(key + ".html")) return key + ".html";
  if (find("/index.html")) return std::string("/index.html");
  return std::nullopt;
}

std::vector<std::string> EmbeddedFiles::paths() const {
  std::vector<std::string> out;
  for (const auto& [k, _] : files_) out.push_back(k);
  return out;
}

std::string EmbeddedFiles::decompress(const File& f) {
  // The output is sized from the recorded raw size; a stream that decodes to more or fewer bytes
  // fails the check below and throws.
  std::string out(f.size, '\0');
  std::size_t outSize = out.size();
  const auto rc = BrotliDecoderDecompress(f.compressed.size(), reinterpret_cast<const std::uint8_t*>(f.compressed.data()),
                                          &outSize, reinterpret_cast<std::uint8_t*>(out.data()));
  if (rc != BROTLI_DECODER_RESULT_SUCCESS || outSize != f.size) throw std::runtime_error("corrupt embedded file");
  return out;
}

std::string packEmbeddedFiles(const std::map<std::string, std::string>& files) {
  std::string out(kMagic);
  putU32(out, static_cast<std::uint32_t>(files.size()));
  // Entries are written in the map's sorted path order.
  for (const auto& [path, bytes] : files) {
    // The buffer uses Brotli's worst-case bound plus some slack, so compression never runs out of
    // room.
    std::string compressed(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t compSize = compressed.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), &compSize,
                               reinterpret_cast<std::uint8_t*>(compressed.data()))) {
      throw std::runtime_error("brotli compression failed for " + path);
    }
    // Trimmed to the real compressed length before that length is written into the pack.
    compressed.resize(compSize);
    putU32(out, static_cast<std::uint32_t>(path.size()));
    out += path;
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    putU32(out, static_cast<std::uint32_t>(compressed.size()));
    out += compressed;
  }
  return out;
}

}  // namespace lk::server
