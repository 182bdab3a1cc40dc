// libFuzzer target: the glTF path of the model-format library on any input (the node check,
// Open CASCADE's reader, our conversion into model data), then what it gives loaded into a
// session. Every input gives a model or one error naming the file, never both; a model passes the
// loader's check of its geometry and is added whole or refused whole; no platform object is left.
#include "KEPHostSession.h"
#include "KEPModelFormats.h"
#include "KEPSessionLoader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "glTF model: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The readers read from the disk: one file of this process's own, written afresh each run.
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("kep-gltf-fuzz-" + std::to_string(getpid()) + ".gltf"))
                                      .string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  KEPModelReadOptions options;
  options.maxTriangles = 1'000'000;  // memory bounded as the limits promise
  options.maxDepth = 64;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const KEPModelResult read = KEPModelFormats::Read(text.substr(0, 64), path, options);
  if (read.value.has_value() == read.error.has_value()) Broken("a model and an error, or neither");
  if (read.error) {
    if (read.error->file != path || read.error->message.empty()) Broken("an error without its file");
    return 0;
  }
  if (std::optional<std::string> problem = read.value->CheckGeometry())
    Broken("the conversion gave geometry the loader refuses: " + *problem);
  const long before = KEPHostSession::LiveObjects();
  {
    std::unique_ptr<KEPHostSession> session = KEPHostSession::Open();
    if (!session) Broken("no session");
    if (!KEPSessionLoader::Add(*read.value, *session) && session->Model().Products().empty())
      Broken("a model added without its products");
  }
  if (KEPHostSession::LiveObjects() != before) Broken("platform objects left after the session");
  return 0;
}
