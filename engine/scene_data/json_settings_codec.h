#pragma once
// The settings codecs of scene files: settings to JSON values and back
// (engine/settings_fields.h). The reader refuses keys it does not know and
// values of the wrong type; the references it reads are resolved later, when
// the whole tree they point into exists.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/settings_fields.h"

namespace engine {

using SceneJson = nlohmann::ordered_json;

// A reference read from a file: a path in the tree (scene objects and
// components) or an asset name, and where it goes.
struct PendingReference {
  std::string key;  // for error lines
  std::string name;
  ReferenceField field;
};

// Writes settings into a JSON object. References to objects of the tree are
// written as paths relative to its root (the `path_of` callback, which
// returns an empty string for an object outside the tree), assets by name.
class JsonSettingsWriter final : public SettingsCodec {
 public:
  using PathOf = std::function<std::string(const Object&)>;
  // Called for a value that a file cannot name (an asset without a name, an
  // object outside the tree); the field is written as null.
  using Unnamed = std::function<void(const std::string& key, const std::string& why)>;
  JsonSettingsWriter(SceneJson& out, PathOf path_of, Unnamed unnamed);

  bool Reading() const override { return false; }
  void Field(std::string_view key, bool& value) override;
  void Field(std::string_view key, int64_t& value) override;
  void Field(std::string_view key, float& value) override;
  void Field(std::string_view key, double& value) override;
  void Field(std::string_view key, std::string& value) override;
  void Numbers(std::string_view key, std::span<float> values) override;
  void Enum(std::string_view key, int64_t& value,
            std::span<const std::pair<std::string_view, int64_t>> members) override;
  void Reference(std::string_view key, ReferenceField field) override;
  bool BeginRecord(std::string_view key) override;
  void EndRecord() override;
  size_t BeginList(std::string_view key, size_t size) override;
  void EndList() override;
  bool Has(std::string_view) const override { return true; }

 private:
  void Put(std::string_view key, SceneJson value);
  std::string KeyPath(std::string_view key) const;
  std::vector<SceneJson*> stack_;
  std::vector<std::string> keys_;
  PathOf path_of_;
  Unnamed unnamed_;
};

// Reads settings from a JSON object; throws SceneDataError (with the object
// path given) for an unknown key or a value of the wrong type.
class JsonSettingsReader final : public SettingsCodec {
 public:
  JsonSettingsReader(const SceneJson& in, std::string object_path,
                     std::vector<PendingReference>& references);
  // Keys of the component entry that are not settings ("kind", "enabled").
  void Skip(std::string_view key);
  // Throws for a key of the current record that no field read.
  void CheckAllRead();

  bool Reading() const override { return true; }
  void Field(std::string_view key, bool& value) override;
  void Field(std::string_view key, int64_t& value) override;
  void Field(std::string_view key, float& value) override;
  void Field(std::string_view key, double& value) override;
  void Field(std::string_view key, std::string& value) override;
  void Numbers(std::string_view key, std::span<float> values) override;
  void Enum(std::string_view key, int64_t& value,
            std::span<const std::pair<std::string_view, int64_t>> members) override;
  void Reference(std::string_view key, ReferenceField field) override;
  bool BeginRecord(std::string_view key) override;
  void EndRecord() override;
  size_t BeginList(std::string_view key, size_t size) override;
  void EndList() override;
  bool Has(std::string_view key) const override;

  [[noreturn]] void Fail(std::string_view key, const std::string& what) const;

 private:
  struct Level {
    const SceneJson* value;
    size_t next_item = 0;           // lists: the next item to read
    std::vector<std::string> read;  // records: keys read
    std::string key;                // the key path to this level
  };
  // The value of the key in the current record (marked read), or the next
  // item of the current list; null when a record lacks the key.
  const SceneJson* Take(std::string_view key);
  std::string KeyPath(std::string_view key) const;
  template <class Check>
  const SceneJson* TakeOfType(std::string_view key, Check check, const char* expected);

  std::vector<Level> stack_;
  std::string object_path_;
  std::vector<PendingReference>& references_;
};

}  // namespace engine
