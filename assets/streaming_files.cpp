/*
 * Reads files below a root folder and holds the one reader that the process shares. A reader must
 * be installed before StreamingReader is called.
 */
#include "assets/streaming_files.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/io/relative_path.h"
#include "engine/io/whole_file.h"

namespace assets {
namespace {
std::shared_ptr<StreamingFilesReader> g_reader;
}

FolderStreamingFiles::FolderStreamingFiles(std::filesystem::path root) : root_(std::move(root)) {}

bool FolderStreamingFiles::Exists(const std::string& path) const {
  const auto file = engine::ResolveInside(root_, path);
  // With an error code, a failed file query gives false instead of throwing.
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

std::string FolderStreamingFiles::ReadAllBytes(const std::string& path) const {
  const auto file = engine::ResolveInside(root_, path);
  if (!file) throw std::runtime_error("no streaming file " + path);
  return engine::ReadExistingFile(*file);
}

void InitStreamingReader() {
  SetStreamingReader(
      std::make_shared<FolderStreamingFiles>(engine::Engine::Current().StreamingRoot()));
}

void SetStreamingReader(std::shared_ptr<StreamingFilesReader> reader) {
  g_reader = std::move(reader);
}

// The reference does not keep the reader alive: installing another one drops the shared pointer
// held here, which may destroy the object behind it.
StreamingFilesReader& StreamingReader() {
  if (!g_reader) throw std::logic_error("the streaming-files reader is not initialised");
  return *g_reader;
}

}  // namespace assets
