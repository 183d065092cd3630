// The interface's files, packed Brotli-compressed into the program at build time.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::server {

class EmbeddedFiles {
 public:
  struct File {
    std::string_view compressed;  // Brotli stream
    std::size_t size = 0;         // bytes once decompressed
  };

  // Reads a pack made by packEmbeddedFiles; an invalid pack gives an empty table.
  static EmbeddedFiles fromPack(std::string_view pack);

  const File* find(std::string_view path) const;

  // The entry for a request path: the path itself, else path + ".html", else "/index.html".
  // Returns the resolved key, or nothing when even "/index.html" is missing.
  std::optional<std::string> resolve(std::string_view path) const;

  std::size_t count() const { return files_.size(); }
  std::vector<std::string> paths() const;

  static std::string decompress(const File& f);

 private:
  std::map<std::string, File, std::less<>> files_;
};

// Packs files (absolute path → bytes) into the format fromPack reads, compressing each with Brotli.
std::string packEmbeddedFiles(const std::map<std::string, std::string>& files);

}  // namespace lk::server
