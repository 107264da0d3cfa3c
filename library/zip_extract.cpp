// ZipArchive::ExtractToDirectory: every entry checked first, then written.

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "library/zip_archive.h"
#include "library/zip_entry_path.h"

namespace library {
namespace {

namespace fs = std::filesystem;

struct PlannedEntry {
  size_t index;
  ZipArchive::EntryKind kind;
  fs::path destination;  // relative to the target folder
  std::string link_target;
};

[[noreturn]] void Refuse(const std::string& entry_name, const std::string& why) {
  throw std::runtime_error("refused archive entry \"" + entry_name + "\": " + why);
}

std::vector<PlannedEntry> Plan(const ZipArchive& archive, const fs::path& target, bool overwrite) {
  std::vector<PlannedEntry> plan;
  std::set<fs::path> links;
  for (size_t i = 0; i < archive.EntryNames().size(); ++i) {
    const std::string& name = archive.EntryNames()[i];
    PlannedEntry entry{i, archive.KindAt(i), ZipEntryDestination(name), {}};
    if (entry.destination.empty() && entry.kind != ZipArchive::EntryKind::Folder)
      Refuse(name, "it names the target folder itself");
    if (entry.kind == ZipArchive::EntryKind::Link) {
      entry.link_target = archive.ReadEntryAt(i);
      CheckZipLinkTarget(name, entry.destination, entry.link_target);
      links.insert(entry.destination);
    }
    if (!overwrite && entry.kind != ZipArchive::EntryKind::Folder) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(target / entry.destination, ec)))
        Refuse(name, "the file " + (target / entry.destination).string() + " exists");
    }
    plan.push_back(std::move(entry));
  }
  // Nothing may be written through a link of the archive, whatever the order.
  for (const PlannedEntry& entry : plan) {
    fs::path above;
    for (auto part = entry.destination.begin(); part != entry.destination.end(); ++part) {
      if (std::next(part) == entry.destination.end()) break;
      above /= *part;
      if (links.count(above))
        Refuse(archive.EntryNames()[entry.index], "it lies below the link " + above.string());
    }
  }
  return plan;
}

// Creates the folders above the destination, refusing to pass a link already
// in the target folder: it could lead anywhere.
void PrepareFoldersAbove(const fs::path& target, const PlannedEntry& entry,
                         const std::string& name) {
  fs::path folder = target;
  for (auto part = entry.destination.begin(); part != entry.destination.end(); ++part) {
    if (std::next(part) == entry.destination.end() && entry.kind != ZipArchive::EntryKind::Folder)
      break;
    folder /= *part;
    std::error_code ec;
    const auto status = fs::symlink_status(folder, ec);
    if (fs::is_symlink(status)) Refuse(name, "the link " + folder.string() + " is in the way");
    if (!fs::exists(status)) {
      fs::create_directory(folder, ec);
      if (ec) Refuse(name, "cannot create the folder " + folder.string() + ": " + ec.message());
    } else if (!fs::is_directory(status)) {
      Refuse(name, folder.string() + " is not a folder");
    }
  }
}

void Write(const ZipArchive& archive, const fs::path& target, const PlannedEntry& entry) {
  const std::string& name = archive.EntryNames()[entry.index];
  PrepareFoldersAbove(target, entry, name);
  const fs::path destination = target / entry.destination;
  switch (entry.kind) {
    case ZipArchive::EntryKind::Folder:
      break;
    case ZipArchive::EntryKind::File:
      engine::WriteFileAtomically(destination, archive.ReadEntryAt(entry.index));
      break;
    case ZipArchive::EntryKind::Link: {
      std::error_code ec;
      const auto status = fs::symlink_status(destination, ec);
      if (fs::is_directory(status)) Refuse(name, destination.string() + " is a folder");
      if (fs::exists(status)) fs::remove(destination, ec);
      fs::create_symlink(entry.link_target, destination, ec);
      if (ec) Refuse(name, "cannot create the link " + destination.string() + ": " + ec.message());
      break;
    }
  }
}

}  // namespace

void ZipArchive::ExtractToDirectory(const std::string& archive_path,
                                    const std::string& target_folder, bool overwrite) {
  const ZipArchive archive(archive_path);
  const fs::path target = target_folder;
  const std::vector<PlannedEntry> plan = Plan(archive, target, overwrite);
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec || !fs::is_directory(target)) {
    throw std::runtime_error("cannot create the folder " + target_folder + ": " +
                             (ec ? ec.message() : "a file is in the way"));
  }
  for (const PlannedEntry& entry : plan) Write(archive, target, entry);
}

}  // namespace library
