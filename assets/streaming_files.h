#pragma once
// The reader of the build's streaming files, the files shipped inside the
// installed package. Paths are relative to the streaming-files root; one that
// would leave the root ("..", absolute) names no file.
//
// The reader in use is process-wide. On the desktop it is a folder reader over
// the engine's streaming root, installed at start-up by InitStreamingReader
// (a step of the Lua manager's creation). Main thread only.

#include <filesystem>
#include <memory>
#include <string>

namespace assets {

class StreamingFilesReader {
 public:
  virtual ~StreamingFilesReader() = default;
  // A file (not a folder) at the path.
  virtual bool Exists(const std::string& path) const = 0;
  // The whole file. Throws std::runtime_error when it is missing or cannot be read.
  virtual std::string ReadAllBytes(const std::string& path) const = 0;
};

// The stand-in: the files of a folder.
class FolderStreamingFiles : public StreamingFilesReader {
 public:
  explicit FolderStreamingFiles(std::filesystem::path root);
  bool Exists(const std::string& path) const override;
  std::string ReadAllBytes(const std::string& path) const override;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Installs a FolderStreamingFiles over the current engine's streaming root.
void InitStreamingReader();
// Installs any reader; null removes it.
void SetStreamingReader(std::shared_ptr<StreamingFilesReader> reader);
// The reader in use; throws std::logic_error before one is installed.
StreamingFilesReader& StreamingReader();

}  // namespace assets
