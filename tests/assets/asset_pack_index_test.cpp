// The index of an install-time asset pack: what the reader refuses (what
// m3pack assetpack writes is read back in tests/tools/m3pack_bundle_test.cpp).

#include "assets/asset_pack_index.h"

#include <gtest/gtest.h>

#include <string>

namespace assets_test {
namespace {

TEST(AssetPackIndexTest, IndexesThatCannotBeUsedAreRefused) {
  const std::string cases[] = {
      "[]",
      "{\"assets\": {}}",
      "{\"assets\": [1]}",
      "{\"assets\": [{\"name\": \"a\", \"file\": \"f\", \"offset\": -1, \"size\": 1}]}",
      "{\"assets\": [{\"name\": \"a\", \"file\": \"f\", \"offset\": 0}]}",
      "{\"assets\": [{\"name\": \"a\", \"file\": \"../f\", \"offset\": 0, \"size\": 1}]}",
      "{\"assets\": [{\"name\": \"\", \"file\": \"f\", \"offset\": 0, \"size\": 1}]}",
      "{\"assets\": [{\"name\": \"a\", \"file\": \"f\", \"offset\": 0, \"size\": 1},"
      " {\"name\": \"a\", \"file\": \"g\", \"offset\": 0, \"size\": 1}]}",
      "{\"assets\": [{\"name\": \"a\", \"file\": \"f\", \"offset\": 18446744073709551615, "
      "\"size\": 1}]}",
      // Nesting past the bound of outside JSON, even where nothing is read.
      "{\"assets\": [], \"note\": " + std::string(64, '[') + std::string(64, ']') + "}",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(assets::ParseAssetPackIndex(text), assets::AssetPackIndexError);
  }
}

}  // namespace
}  // namespace assets_test
