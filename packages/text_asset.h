#pragma once
// A text asset as the text renderer takes it (style sheets, sprite tables,
// plain texts): the engine's text-asset record, made from Lua or loaded from
// the build resources by name.

#include <memory>
#include <string>

#include "engine/assets/resources.h"

namespace packages {

class TextAsset {
 public:
  TextAsset() = default;
  TextAsset(std::string name, std::string text) : asset_{std::move(name), std::move(text)} {}
  explicit TextAsset(engine::TextAsset asset) : asset_(std::move(asset)) {}

  // The build resource of that name (the current engine's); null when absent.
  static std::shared_ptr<TextAsset> Load(const std::string& name);

  const std::string& Name() const { return asset_.name; }
  void SetName(std::string name) { asset_.name = std::move(name); }
  const std::string& Text() const { return asset_.Text(); }
  // The raw bytes (the same bytes as Text).
  const std::string& Bytes() const { return asset_.bytes; }

 private:
  engine::TextAsset asset_;
};

}  // namespace packages
