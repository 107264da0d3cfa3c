/*
 * Turns resource names into text assets and sprites, read from files below one root folder. Both
 * loads go through ReadFile, which resolves the name and reads the file whole; when it gives
 * nothing, the load passes the name to NoteMissing and returns an absent result.
 */
#include "engine/assets/resources.h"

#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/engine.h"
#include "engine/io/relative_path.h"
#include "engine/io/whole_file.h"
#include "engine/log.h"

namespace engine {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// Defined here rather than in engine.cpp: the engine's core knows the build
// resources only by name.
Resources Engine::BuildResources() const {
  return Resources(ResourceRoot());
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& name) const {
  return ResolveInside(root_, name);
}

std::optional<std::string> Resources::ReadFile(const std::string& file_name) const {
  auto path = Resolve(file_name);
  if (!path) return std::nullopt;
  // A folder holds resources and is none itself; anything else that is there
  // must read whole.
  std::error_code ec;
  // With ec given, a path that cannot be looked up yields false instead of an exception and goes
  // on to ReadWholeFile.
  if (std::filesystem::is_directory(*path, ec)) return std::nullopt;
  return ReadWholeFile(*path);
}

// Sets the flag on a copy, so the handle it is called on keeps its own setting.
Resources Resources::ReportingMissing() const {
  Resources reporting = *this;
  reporting.report_missing_ = true;
  return reporting;
}

void Resources::NoteMissing(const char* load, const std::string& name) const {
  if (report_missing_)
    Log::Line(std::string("Resources.") + load + ": there is no build resource \"" + name + "\"");
}

std::optional<TextAsset> Resources::LoadText(const std::string& name) const {
  auto bytes = ReadFile(name);
  if (!bytes) {
    NoteMissing("LoadText", name);
    return std::nullopt;
  }
  return TextAsset{name, std::move(*bytes)};
}

Ref<Sprite> Resources::LoadSprite(const std::string& name) const {
  auto bytes = ReadFile(name + ".png");
  if (!bytes) {
    NoteMissing("LoadSprite", name);
    return nullptr;
  }
  // The read stays outside the try: its errors reach the caller, while a PNG that does not decode
  // becomes a log line and null.
  try {
    return Sprite::WholeTexture(name, Texture::FromPng(*bytes));
  } catch (const std::runtime_error& e) {
    Log::Error("Sprite \"" + name + "\" is absent: " + e.what());
    return nullptr;
  }
}

}  // namespace engine
