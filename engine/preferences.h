#pragma once
// Key-value preferences (string, integer, float) persisted in one file of the
// persistent data folder. Values are visible at once; Save writes the whole
// file to a temporary name, flushes it and renames it over the old one.
//
// The file is one JSON object. Strings are byte strings: valid UTF-8 is stored
// as a JSON string, any other bytes as {"hex": "<two digits per byte>"}, so
// every value round-trips and no value can make a save fail.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Preferences {
 public:
  using Value = std::variant<std::string, int64_t, double>;

  // Loads the file when present, after removing the temporary files of saves
  // that were killed before their rename. A file that cannot be parsed is kept
  // aside (renamed with ".corrupt") and the preferences start empty; one that
  // is there but cannot be read throws std::runtime_error.
  explicit Preferences(std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
  double GetFloat(const std::string& key, double fallback = 0) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int64_t value);
  void SetFloat(const std::string& key, double value);

  // Writes the file atomically when something changed since the last save.
  // Throws std::runtime_error when the file cannot be written; the old file
  // is then untouched.
  void Save();
  bool Dirty() const { return dirty_; }
  const std::filesystem::path& File() const { return file_; }

  // Test seam: called between writing the temporary file and the rename.
  // Throwing from it simulates a process killed mid-save.
  static void SetBeforeRenameHookForTesting(void (*hook)());

 private:
  const Value* Find(const std::string& key) const;
  void Load(const std::string& text);
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace engine
