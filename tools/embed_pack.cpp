// Packs a folder (the interface's build output) into the Brotli pack the program embeds.
// Usage: embed_pack <folder> <out-file>. The output is rewritten only when its bytes change.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "server/embedded_files.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_pack <folder> <out-file>\n";
    return 2;
  }
  const fs::path root = argv[1];
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files["/" + fs::relative(e.path(), root).generic_string()] = bytes.str();
  }
  const std::string pack = lk::server::packEmbeddedFiles(files);
  const fs::path out = argv[2];
  fs::create_directories(out.parent_path());
  const fs::path tmp = out.string() + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary);
    o << pack;
    if (!o) {
      std::cerr << "embed_pack: cannot write " << tmp << "\n";
      return 1;
    }
  }
  fs::rename(tmp, out);
  std::cout << "embed_pack: " << files.size() << " files, " << pack.size() << " bytes\n";
  return 0;
}
