// ZipArchive::ExtractToDirectory: every entry checked first, then written.

#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/atomic_file.h"
#include "library/zip_archive.h"
#include "library/zip_entry_path.h"

namespace library {
namespace {

namespace fs = std::filesystem;

// One entry that passed the checks, as Plan hands it to Write. The link target is kept so that the
// link is made from the very text that was checked; it stays empty for files and folders.
struct PlannedEntry {
  size_t index;
  ZipArchive::EntryKind kind;
  fs::path destination;  // relative to the target folder
  std::string link_target;
};

[[noreturn]] void Refuse(const std::string& entry_name, const std::string& why) {
  throw std::runtime_error("refused archive entry \"" + entry_name + "\": " + why);
}

std::string MoreThan(uint64_t bytes, const char* what) {
  return std::string(what) + " unpacks to more than " + std::to_string(bytes) + " bytes";
}

// What a link may point to: a path the file system takes.
std::string ReadLinkTarget(const ZipArchive& archive, size_t index) {
  std::string target;
  archive.ReadEntryPieces(index, [&](std::string_view piece) {
    // The text stays shorter than PATH_MAX, so the subtraction cannot wrap. Where PATH_MAX is
    // 4096, 4095 bytes pass and 4096 are refused, leaving room for the closing NUL. Link targets
    // are not counted in the budget, so this is what bounds them.
    if (piece.size() >= PATH_MAX - target.size())
      Refuse(archive.EntryNames()[index], "a link's target longer than a path may be");
    target.append(piece);
  });
  return target;
}

// The bytes written so far, against the limits.
class Budget {
 public:
  explicit Budget(const ZipLimits& limits) : limits_(limits) {}
  // Counts an entry's recorded size before anything is written.
  void Plan(const std::string& name, uint64_t recorded) {
    if (recorded > limits_.entry_bytes) Refuse(name, MoreThan(limits_.entry_bytes, "it"));
    // With the default limits, four entries of 256 MiB add up to exactly 1 GiB and pass; a fifth
    // of one byte is refused.
    planned_ += recorded;
    if (planned_ > limits_.total_bytes)
      Refuse(name, MoreThan(limits_.total_bytes, "the archive up to it"));
  }
  // Counts a piece of an entry as it unpacks; entry_so_far includes it.
  void Spend(const std::string& name, uint64_t piece, uint64_t entry_so_far) {
    // Recorded sizes can be wrong or missing, so the real bytes are counted afresh, apart from the
    // planned sum.
    if (entry_so_far > limits_.entry_bytes) Refuse(name, MoreThan(limits_.entry_bytes, "it"));
    spent_ += piece;
    if (spent_ > limits_.total_bytes)
      Refuse(name, MoreThan(limits_.total_bytes, "the archive up to it"));
  }

 private:
  ZipLimits limits_;
  uint64_t planned_ = 0;
  uint64_t spent_ = 0;
};

// Turns the archive into a list of checked entries, throwing at the first refusal while the target
// folder is still untouched. The check for entries below links needs a second pass, because a link
// may come later in the archive than the entries below it.
std::vector<PlannedEntry> Plan(const ZipArchive& archive, const fs::path& target, bool overwrite,
                               Budget& budget) {
  std::vector<PlannedEntry> plan;
  std::set<fs::path> links;
  for (size_t i = 0; i < archive.EntryNames().size(); ++i) {
    const std::string& name = archive.EntryNames()[i];
    PlannedEntry entry{i, archive.KindAt(i), ZipEntryDestination(name), {}};
    // A folder entry such as "./" may name the target itself, as it then creates nothing; a file
    // or link there would have to replace the folder.
    if (entry.destination.empty() && entry.kind != ZipArchive::EntryKind::Folder)
      Refuse(name, "it names the target folder itself");
    if (entry.kind == ZipArchive::EntryKind::File) budget.Plan(name, archive.RecordedSizeAt(i));
    if (entry.kind == ZipArchive::EntryKind::Link) {
      entry.link_target = ReadLinkTarget(archive, i);
      CheckZipLinkTarget(name, entry.destination, entry.link_target);
      links.insert(entry.destination);
    }
    if (!overwrite && entry.kind != ZipArchive::EntryKind::Folder) {
      std::error_code ec;
      // symlink_status looks at the name itself, so even a link that points nowhere counts as an
      // existing file.
      if (fs::exists(fs::symlink_status(target / entry.destination, ec)))
        Refuse(name, "the file " + (target / entry.destination).string() + " exists");
    }
    plan.push_back(std::move(entry));
  }
  // Nothing may be written through a link of the archive, whatever the order.
  for (const PlannedEntry& entry : plan) {
    fs::path above;
    for (auto part = entry.destination.begin(); part != entry.destination.end(); ++part) {
      // Only the folders above are looked up: "a/b/c" tests "a" and "a/b". Testing the last part
      // too would make every link refuse itself.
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
  // The target itself is not tested, so it may be a link to a folder; the rule covers the parts
  // below it.
  fs::path folder = target;
  for (auto part = entry.destination.begin(); part != entry.destination.end(); ++part) {
    // A folder entry creates its last part as well: "a/b/" makes both "a" and "a/b", while the
    // file "a/b" makes only "a".
    if (std::next(part) == entry.destination.end() && entry.kind != ZipArchive::EntryKind::Folder)
      break;
    folder /= *part;
    std::error_code ec;
    // Folders are tested and created one level at a time, because creating the whole path at once
    // would follow a link on the way.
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

// The entry's bytes streamed to its temporary file, which becomes the file
// once they are all there (and is removed when they are refused).
void WriteFile(const ZipArchive& archive, const PlannedEntry& entry, const fs::path& destination,
               Budget& budget) {
  const std::string& name = archive.EntryNames()[entry.index];
  engine::AtomicFileWriter file(destination);
  uint64_t written = 0;
  archive.ReadEntryPieces(entry.index, [&](std::string_view piece) {
    written += piece.size();
    // Counted before it is written, so the piece that breaks a limit never reaches the disk, and
    // the exception leaves before Commit.
    budget.Spend(name, piece.size(), written);
    file.Write(piece);
  });
  file.Commit();
}

void Write(const ZipArchive& archive, const fs::path& target, const PlannedEntry& entry,
           Budget& budget) {
  const std::string& name = archive.EntryNames()[entry.index];
  PrepareFoldersAbove(target, entry, name);
  const fs::path destination = target / entry.destination;
  switch (entry.kind) {
    case ZipArchive::EntryKind::Folder:
      // PrepareFoldersAbove has already created the folder itself.
      break;
    case ZipArchive::EntryKind::File:
      WriteFile(archive, entry, destination, budget);
      break;
    case ZipArchive::EntryKind::Link: {
      std::error_code ec;
      const auto status = fs::symlink_status(destination, ec);
      if (fs::is_directory(status)) Refuse(name, destination.string() + " is a folder");
      // create_symlink does not replace an existing name, so the old file or link goes first;
      // removing a link leaves what it points to alone. If the removal fails, create_symlink fails
      // on the name and reports it.
      if (fs::exists(status)) fs::remove(destination, ec);
      fs::create_symlink(entry.link_target, destination, ec);
      if (ec) Refuse(name, "cannot create the link " + destination.string() + ": " + ec.message());
      break;
    }
  }
}

}  // namespace

// Plan runs before the target folder is created, so an archive it refuses leaves nothing behind. A
// refusal during the writing stops there, and entries already written stay in place.
void ZipArchive::ExtractToDirectory(const fs::path& archive_path, const fs::path& target_folder,
                                    bool overwrite, const ZipLimits& limits) {
  const ZipArchive archive(archive_path);
  const fs::path target = target_folder;
  Budget budget(limits);
  const std::vector<PlannedEntry> plan = Plan(archive, target, overwrite, budget);
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec || !fs::is_directory(target)) {
    throw std::runtime_error("cannot create the folder " + target_folder.string() + ": " +
                             (ec ? ec.message() : "a file is in the way"));
  }
  for (const PlannedEntry& entry : plan) Write(archive, target, entry, budget);
}

}  // namespace library
