#pragma once
// A font asset: a name and the fonts tried, in order, for characters it lacks.
// The headless engine rasterizes no glyphs, so a font asset carries no glyph
// tables; texts are measured by font size alone (text_measure.h).
//
// Font assets are found by name in one registry. The default font asset,
// "Default Sans", is always there; texts use it until given another.

#include <memory>
#include <string>

#include "scripting/host_list.h"

namespace packages {

class FontAsset {
 public:
  explicit FontAsset(std::string name);

  // A new font asset under the name, or the one already registered under it.
  // Throws std::invalid_argument for an empty name.
  static std::shared_ptr<FontAsset> Create(const std::string& name);
  // Null when no font asset has the name.
  static std::shared_ptr<FontAsset> Find(const std::string& name);
  static std::shared_ptr<FontAsset> Default();
  // Forgets every font asset but the default one (tests).
  static void ResetRegistry();

  const std::string& Name() const { return name_; }

  // Tried in order for characters this font lacks.
  scripting::HostList<std::shared_ptr<FontAsset>> fallbacks =
      scripting::MakeHostList<std::shared_ptr<FontAsset>>();

  static constexpr const char* kDefaultName = "Default Sans";

 private:
  std::string name_;
};

}  // namespace packages
