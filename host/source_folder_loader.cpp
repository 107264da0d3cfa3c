#include "host/source_folder_loader.h"

#include <sys/stat.h>

#include <stdexcept>

#include "engine/io/whole_file.h"
#include "host/code_store.h"

namespace host {

FileStamp StampOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return FileStamp{.exists = true,
                   .modified_ns = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                                  status.st_mtim.tv_nsec,
                   .size = static_cast<uint64_t>(status.st_size),
                   .inode = static_cast<uint64_t>(status.st_ino)};
}

SourceFolderLoader::SourceFolderLoader(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder_, ec))
    throw std::invalid_argument("source folder " + folder_.string() + " does not exist");
}

// Joined as text: a module path starting with "/" stays inside the folder,
// and every "." became "/", so no ".." component can climb out of it.
std::filesystem::path SourceFolderLoader::FileOf(const std::string& module_name) const {
  return folder_.string() + "/" + ModulePath(module_name) + ".lua";
}

std::string SourceFolderLoader::ChunkName(const std::string& module_name) const {
  return "@" + FileOf(module_name).string();
}

std::optional<std::string> SourceFolderLoader::Load(const std::string& module_name) {
  if (module_name.find('\0') != std::string::npos) return std::nullopt;
  const std::filesystem::path file = FileOf(module_name);
  // Stamped before reading: a save that lands during the read is seen as a
  // change by the next poll rather than missed.
  const FileStamp stamp = StampOf(file);
  if (!stamp.exists) {
    std::error_code ec;
    // A folder of that name is no module, but an unreadable file is an error.
    if (!std::filesystem::exists(file, ec) || std::filesystem::is_directory(file, ec))
      return std::nullopt;
  }
  auto bytes = engine::ReadWholeFile(file);
  if (bytes) {
    served_[module_name] = stamp;
    ++served_count_;
  }
  return bytes;
}

void AddSourceFolderLoader(scripting::LuaEnvironment& env,
                           std::shared_ptr<SourceFolderLoader> source) {
  env.AddLoader([source](const std::string& name) { return source->Load(name); },
                [source](const std::string& name) { return source->ChunkName(name); });
}

}  // namespace host
