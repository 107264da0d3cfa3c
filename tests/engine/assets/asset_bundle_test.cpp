// The engine's asset bundles: what loads, what is read when, unloading, and
// how bytes that are not a bundle are refused.

#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include "engine/assets/bundle_assets.h"
#include "engine/engine.h"
#include "engine/io/memory_stream.h"
#include "engine/log.h"
#include "tests/assets/bundle_fixture.h"
#include "tests/engine/assets/sample_bundle.h"
#include "tests/support/temp_engine.h"

namespace enginetest {
namespace {

using engine::AssetBundle;
using engine::AssetKind;
using engine::BundleAsset;
using engine::bundle_format::SourceAsset;

// Counts what the bundle pulls from a stream.
class CountingStream : public engine::MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  // Counts the bytes the base class returns, not the number asked for, so a read that comes up
  // short adds only what was delivered.
  size_t Read(std::span<uint8_t> buffer, size_t offset, size_t count) override {
    const size_t n = MemoryStream::Read(buffer, offset, count);
    bytes_read += n;
    return n;
  }
  // Runs on for the life of the stream and is not reset, so tests compare it with cumulative
  // totals.
  uint64_t bytes_read = 0;
};

template <class T>
std::shared_ptr<T> As(const engine::Ref<BundleAsset>& asset) {
  // A null asset and an asset of another kind both end as a null result. The failure message
  // checks for null before it asks for the name, so reporting the failure does not itself
  // dereference null.
  auto typed = std::dynamic_pointer_cast<T>(asset);
  EXPECT_TRUE(typed) << (asset ? asset->Name() : "null");
  return typed;
}

class AssetBundleTest : public ::testing::Test {
 protected:
  // Loaded bundles outlive the references a test holds, so each test has to empty the shared set.
  // Otherwise a name such as "sample.bundle" would still be taken when the next test loads it. The
  // body runs before log_ is destroyed, so the unloading happens while the capture is still in
  // place.
  ~AssetBundleTest() override { AssetBundle::UnloadAll(true); }
  engine::LogCapture log_;
};

TEST_F(AssetBundleTest, EveryKindLoadsWithItsContent) {
  auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "sample.bundle");
  // The names come back in the order the bundle stores them, not sorted.
  EXPECT_EQ(bundle->AssetNames(),
            (std::vector<std::string>{"hello", "blob", "badge", "fade", "deps"}));
  EXPECT_TRUE(bundle->Contains("fade"));
  // Names are matched with regard to case.
  EXPECT_FALSE(bundle->Contains("Fade"));

  EXPECT_EQ(As<engine::BundleText>(bundle->LoadAsset("hello"))->Text(), "hello, bundle\n");
  EXPECT_EQ(As<engine::BundleBytes>(bundle->LoadAsset("blob"))->Bytes(),
            std::string("\0\xff\x01zz", 5));
  auto badge = As<engine::BundleTexture>(bundle->LoadAsset("badge"));
  EXPECT_EQ(badge->Width(), 64);
  EXPECT_EQ(badge->Height(), 32);
  EXPECT_EQ(badge->Png(), PngOf(64, 32));
  // Compared for exact equality, which works because 0.5 and the small whole numbers are exact in
  // a float.
  EXPECT_EQ(As<engine::BundleCurve>(bundle->LoadAsset("fade"))->Value(),
            (engine::Curve{{{0, 0, 0, 2}, {0.5f, 1, -1, 0}}}));
  auto deps = As<engine::BundleManifest>(bundle->LoadAsset("deps"));
  EXPECT_EQ(deps->BundleNames(), (std::vector<std::string>{"sample.bundle", "common"}));
  EXPECT_EQ(deps->DirectDependencies("sample.bundle"), std::vector<std::string>{"common"});
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(AssetBundleTest, LoadingByKindCachingAndLoadingAll) {
  // Two assets share the name "logo" and differ in kind, which is allowed: name and kind together
  // identify an asset.
  auto bundle = AssetBundle::LoadFromMemory(
      engine::bundle_format::WriteBundle("kinds", {{AssetKind::Bytes, "logo", "raw"},
                                                   {AssetKind::Texture, "logo", PngOf(2, 2)},
                                                   {AssetKind::Text, "note", "n"}}));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset("logo")->Kind(), AssetKind::Bytes) << "first in stored order";
  EXPECT_EQ(bundle->LoadAsset("logo", AssetKind::Texture)->Kind(), AssetKind::Texture);
  // The name exists but not with this kind. This and the missing name below give null without a
  // log line, as the last check of the test confirms; errors are kept for assets that are there
  // but fail to load.
  EXPECT_EQ(bundle->LoadAsset("logo", AssetKind::Curve), nullptr);
  EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
  EXPECT_EQ(bundle->LoadAsset("note"), bundle->LoadAsset("note")) << "one object per asset";
  EXPECT_EQ(bundle->LoadAllAssets().size(), 3u);
  const auto textures = bundle->LoadAllAssets(AssetKind::Texture);
  ASSERT_EQ(textures.size(), 1u);
  // Loading all assets and loading one by name hand out the same object.
  EXPECT_EQ(textures[0], bundle->LoadAsset("logo", AssetKind::Texture));
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(AssetBundleTest, OpeningReadsTheIndexOnlyAndEachAssetIsReadByItsRange) {
  std::vector<SourceAsset> assets;
  // Each chunk is filled with its own letter, so a read from the wrong range shows in the content:
  // chunk 5 holds 'a' + 5 = 'f'.
  for (int i = 0; i < 8; ++i)
    assets.push_back({AssetKind::Bytes, "chunk" + std::to_string(i), std::string(10000, 'a' + i)});
  const std::string bytes = engine::bundle_format::WriteBundle("big", assets);
  auto stream = std::make_shared<CountingStream>(bytes);
  auto bundle = AssetBundle::LoadFromStream(stream);
  ASSERT_TRUE(bundle);
  // The payloads come last in the file, so taking their 80000 bytes off the total leaves the
  // header and index.
  const uint64_t index_end = bytes.size() - 8 * 10000;
  EXPECT_EQ(stream->bytes_read, index_end) << "header and index, nothing more";

  auto chunk = As<engine::BundleBytes>(bundle->LoadAsset("chunk5"));
  EXPECT_EQ(chunk->Bytes(), std::string(10000, 'f'));
  // The count grows by exactly one payload: the five chunks stored before this one are skipped,
  // not read through.
  EXPECT_EQ(stream->bytes_read, index_end + 10000);
  bundle->LoadAsset("chunk5");
  EXPECT_EQ(stream->bytes_read, index_end + 10000) << "a loaded asset is not read again";
}

TEST_F(AssetBundleTest, UnloadWithOrWithoutTheLoadedAssets) {
  auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_TRUE(bundle);
  auto kept = bundle->LoadAsset("hello");
  bundle->Unload(false);
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_EQ(As<engine::BundleText>(kept)->Text(), "hello, bundle\n");
  // Using an unloaded bundle is a caller's mistake and throws, unlike a missing asset, which gives
  // null.
  EXPECT_THROW(bundle->LoadAsset("hello"), std::logic_error);
  EXPECT_THROW(bundle->AssetNames(), std::logic_error);
  // Passing true now must not reach back to the asset that the first call left alive; the last
  // check on kept covers this as well.
  bundle->Unload(true);  // again: nothing happens

  auto again = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_TRUE(again) << "the name is free once unloaded";
  auto text = again->LoadAsset("hello");
  // The second bundle makes its own objects, even though the bundle name, asset name and content
  // are the same.
  EXPECT_NE(text, kept);
  again->Unload(true);
  EXPECT_TRUE(text->IsDestroyed());
  // The reference stays valid and keeps its type after destruction; only the content is gone.
  EXPECT_EQ(As<engine::BundleText>(text)->Text(), "") << "a destroyed asset holds no data";
  EXPECT_FALSE(kept->IsDestroyed());
}

// Destroying an asset releases it and the bundle reads it afresh; destroying
// the bundle unloads it and leaves the assets loaded from it usable.
TEST_F(AssetBundleTest, DestroyingAnAssetOrTheBundle) {
  // Declared before the engine so that it is destroyed after it: the folder must outlast the
  // engine that uses it.
  testsupport::TempDir dir;
  engine::EngineOptions options;
  options.persistent_data_folder = dir / "data";
  engine::Engine engine(options);
  auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_TRUE(bundle);
  auto first = bundle->LoadAsset("hello");
  engine.Destroy(*first);
  // The release shows at once, with no engine step in between.
  EXPECT_TRUE(first->IsReleased());
  EXPECT_EQ(As<engine::BundleText>(first)->Text(), "");
  auto again = bundle->LoadAsset("hello");
  // The bundle must not hand out the released object from its cache. Without a new object the text
  // check below would see an empty string.
  ASSERT_NE(again, first);
  EXPECT_EQ(As<engine::BundleText>(again)->Text(), "hello, bundle\n");

  engine.Destroy(*bundle);
  EXPECT_TRUE(bundle->IsReleased());
  EXPECT_FALSE(bundle->IsLoaded());
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  EXPECT_THROW(bundle->LoadAsset("hello"), std::logic_error);
  EXPECT_FALSE(again->IsDestroyed());
  EXPECT_EQ(As<engine::BundleText>(again)->Text(), "hello, bundle\n");
  // The flag counts only on the call that really unloads, so true does not destroy the asset here.
  bundle->Unload(true);  // already unloaded: nothing happens
  EXPECT_FALSE(again->IsDestroyed());
  EXPECT_TRUE(AssetBundle::LoadFromMemory(SampleBundle())) << "the name is free";
}

TEST_F(AssetBundleTest, ABundleOfALoadedNameIsRefusedUntilUnloaded) {
  auto first = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_TRUE(first);
  first.reset();  // nothing refers to it: still loaded
  EXPECT_EQ(AssetBundle::LoadFromMemory(SampleBundle()), nullptr);
  // Comparing the whole list also proves that the refusal logs one error and no more.
  EXPECT_EQ(log_.Errors(),
            std::vector<std::string>{"Cannot load the asset bundle \"sample.bundle\": a bundle "
                                     "of that name is already loaded"});
  // The clash is about the bundle's name alone: the same assets under another name load beside the
  // first.
  EXPECT_TRUE(AssetBundle::LoadFromMemory(SampleBundle("other.bundle")));
  ASSERT_EQ(AssetBundle::AllLoaded().size(), 2u);
  // Load order, not alphabetical order, which would put "other.bundle" first. The size check above
  // stops the test before this index could go out of range.
  EXPECT_EQ(AssetBundle::AllLoaded()[0]->Name(), "sample.bundle");
  AssetBundle::UnloadAll(false);
  EXPECT_TRUE(AssetBundle::LoadFromMemory(SampleBundle()));
}

TEST_F(AssetBundleTest, TheEngineUnloadsEveryBundleWhenItQuits) {
  // Declared outside the block so that the reference outlives the engine and can be examined
  // afterwards.
  engine::Ref<BundleAsset> asset;
  {
    // Destroyed at the closing brace, after the bundle reference declared below it. The asset ends
    // up destroyed too, as with UnloadAll(true).
    testsupport::TempEngine engine;
    auto bundle = AssetBundle::LoadFromMemory(SampleBundle());
    ASSERT_TRUE(bundle);
    asset = bundle->LoadAsset("hello");
  }
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  EXPECT_TRUE(asset->IsDestroyed());
}

// Little-endian field writes into a copy of a valid bundle.
std::string With(std::string bytes, size_t at, uint64_t value, size_t width) {
  // Byte i receives bits 8 * i and up, lowest first: With(good, 4, 2, 2) writes 2 at offset 4 and
  // 0 at offset 5. The whole field must lie inside the bytes, and width may be at most 8, as a
  // 64-bit value cannot be shifted further. The string is a copy, so the caller's stays valid.
  for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

TEST_F(AssetBundleTest, BytesThatAreNotABundleGiveNullAndOneErrorLine) {
  const std::string good = engine::bundle_format::WriteBundle(
      "b", {{AssetKind::Text, "t", "text"}, {AssetKind::Text, "u", "more"}});
  // Layout: header 16, name "b" 3, entry t at 19 (kind 1, name 3, offset 8
  // at 23, length 8 at 31), entry u at 39, payloads from 59.
  ASSERT_EQ(good.size(), 59u + 8u);
  // The entry at 19 is one kind byte, a two-byte name length and then the name, so its letter sits
  // at 19 + 3 = 22. Turning "t" into "u" gives both Text entries the same name without moving
  // anything else.
  std::string duplicate = good;
  duplicate[19 + 3] = 'u';
  // Each case spoils one thing in an otherwise valid bundle, so the reason names the check that
  // caught it. The overflowing length guards against adding offset and length in 64 bits: 59 +
  // UINT64_MAX wraps to 58, which would pass a plain comparison with the size of 67.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "too short"},
      {"only a header", good.substr(0, 16), "index runs past the end"},
      {"cut in the index", good.substr(0, 40), "index runs past the end"},
      {"wrong magic", "X" + good.substr(1), "no M3AB magic"},
      {"a later version", With(good, 4, 2, 2), "version 2 is not supported"},
      {"reserved field set", With(good, 6, 1, 2), "reserved field"},
      {"index over the limit", With(good, 8, 0xffffffff, 4), "over the limit"},
      {"more assets than the index holds", With(good, 12, 3, 4), "too short for 3 assets"},
      {"fewer assets than the index holds", With(good, 12, 1, 4), "bytes after its last record"},
      {"unknown kind", With(good, 19, 9, 1), "unknown kind 9"},
      {"asset beyond the end", With(good, 31, 100, 8), "outside the payloads"},
      {"asset over the index", With(good, 23, 20, 8), "outside the payloads"},
      {"offset beyond the end", With(good, 23, 1000, 8), "outside the payloads"},
      {"length overflowing", With(good, 31, UINT64_MAX, 8), "outside the payloads"},
      {"two assets of one name and kind", duplicate, "two Text assets named \"u\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the errors of earlier cases would add up and the count of one would fail from
    // the second case on.
    log_.Clear();
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes), nullptr);
    const auto errors = log_.Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("Cannot load an asset bundle: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // A refused bundle must leave nothing registered, or its name would stay taken.
    EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  }
}

TEST_F(AssetBundleTest, AnAssetThatCannotBeReadOrDecodedGivesNullAndOneErrorLine) {
  // The writer takes these payloads as they are, without checking that they decode. The curve's
  // length is given explicitly because its bytes contain zeros, which would otherwise end the
  // string early.
  const std::string bytes = engine::bundle_format::WriteBundle(
      "broken", {{AssetKind::Texture, "not-png", "plain text"},
                 {AssetKind::Curve, "short-curve", std::string("\x02\0\0\0", 4)},
                 {AssetKind::Manifest, "twice",
                  engine::bundle_format::EncodeManifest({{"a", {}}, {"a", {}}})},
                 {AssetKind::Text, "last", "the end"}});
  auto bundle = AssetBundle::LoadFromMemory(bytes);
  // Opening succeeds although three of the four payloads are bad, since contents are decoded only
  // when an asset is loaded.
  ASSERT_TRUE(bundle);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"not-png", "not a PNG image"},
               {"short-curve", "too short for its keys"},
               {"twice", "lists the bundle \"a\" twice"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    EXPECT_EQ(bundle->LoadAsset(c.name), nullptr);
    const auto errors = log_.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(
        errors[0].find("asset \"" + std::string(c.name) + "\" of the asset bundle \"broken\""),
        std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
  // Assets that fail are left out of the result instead of appearing as null or stopping the rest:
  // one of four remains.
  EXPECT_EQ(bundle->LoadAllAssets().size(), 1u) << "the good asset still loads";
}

TEST_F(AssetBundleTest, AStreamThatEndsEarlyFailsOnlyTheAssetsItCutsOff) {
  const std::string bytes = engine::bundle_format::WriteBundle(
      "cut", {{AssetKind::Text, "first", "11111"}, {AssetKind::Text, "second", "22222"}});
  // The stream claims the whole length but holds three bytes less, as a file
  // truncated while the bundle is loaded does.
  class Shrunk : public engine::MemoryStream {
   public:
    // Only the reported length is changed; reads still go to the base class, which has just the
    // shortened bytes.
    Shrunk(std::string bytes, uint64_t length) : MemoryStream(std::move(bytes)), length_(length) {}
    uint64_t Length() const override { return length_; }

   private:
    uint64_t length_;
  };
  // The three missing bytes come off the end, so "first" is whole and "second" has two of its
  // five. The claimed length is the full one, so the index's ranges look valid and the bundle
  // opens.
  auto bundle = AssetBundle::LoadFromStream(
      std::make_shared<Shrunk>(bytes.substr(0, bytes.size() - 3), bytes.size()));
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->LoadAsset("first"));
  EXPECT_EQ(bundle->LoadAsset("second"), nullptr);
  EXPECT_TRUE(log_.Contains("is cut short")) << testing::PrintToString(log_.Errors());
}

TEST(ManifestTest, AllDependenciesOnceEachAndNeverTheBundleItself) {
  // The dependencies form loops on purpose: common and core need each other, and fonts needs ui
  // back. A walk that did not remember the visited bundles would never end.
  engine::BundleManifest manifest("m", {{"ui", {"common", "fonts"}},
                                        {"common", {"core"}},
                                        {"fonts", {"core", "ui"}},
                                        {"core", {"common"}}});
  // This is the order of a depth-first walk: common, then its core, whose common is already
  // listed, then fonts, whose core is listed and whose ui is the bundle asked about.
  EXPECT_EQ(manifest.AllDependencies("ui"), (std::vector<std::string>{"common", "core", "fonts"}));
  // The loop leads back to core itself, which is left out.
  EXPECT_EQ(manifest.AllDependencies("core"), std::vector<std::string>{"common"});
  EXPECT_TRUE(manifest.AllDependencies("unknown").empty());
  EXPECT_TRUE(manifest.DirectDependencies("unknown").empty());
  // Built directly, a manifest with a repeated bundle throws; read from a bundle, the same mistake
  // gives null and an error line.
  EXPECT_THROW(engine::BundleManifest("m", {{"a", {}}, {"a", {"b"}}}), std::invalid_argument);
}

TEST(BundleFormatTest, TheWriterRefusesWhatReadersWouldRefuse) {
  using engine::bundle_format::FormatError;
  using engine::bundle_format::WriteBundle;
  EXPECT_THROW(WriteBundle("", {}), FormatError);
  EXPECT_THROW(WriteBundle("b", {{AssetKind::Text, "", "x"}}), FormatError);
  EXPECT_THROW(WriteBundle("b", {{AssetKind::Text, "x", "1"}, {AssetKind::Text, "x", "2"}}),
               FormatError);
  EXPECT_THROW(WriteBundle("b", {{static_cast<AssetKind>(0), "x", ""}}), FormatError);
  // The name's length is stored in two bytes, which reach 65535 at most, so 70000 cannot be
  // written.
  EXPECT_THROW(WriteBundle(std::string(70000, 'n'), {}), FormatError);
  // The counterpart of the duplicate above: one name under two kinds is accepted.
  EXPECT_NO_THROW(WriteBundle("b", {{AssetKind::Text, "x", "1"}, {AssetKind::Bytes, "x", "2"}}));
}

// The stored byte of every kind and its name; bytes of no kind have none.
TEST(BundleFormatTest, EachStoredKindHasItsName) {
  // The valid kinds run from 1 to 6. The values 0 and 7 test both edges of that range, and 255 is
  // the largest a byte can hold.
  const std::pair<uint8_t, std::string_view> cases[] = {
      {0, ""},         {1, "Text"},      {2, "Bytes"}, {3, "Texture"}, {4, "Curve"},
      {5, "Manifest"}, {6, "SceneData"}, {7, ""},      {255, ""},
  };
  for (const auto& [stored, name] : cases) {
    // Widened to int because a uint8_t would print as a character rather than a number.
    SCOPED_TRACE(static_cast<int>(stored));
    EXPECT_EQ(engine::AssetKindName(static_cast<AssetKind>(stored)), name);
    // Ties the two functions together: a byte counts as a kind exactly when it has a name, so a
    // new kind has to be added to both.
    EXPECT_EQ(engine::IsAssetKind(stored), !name.empty());
  }
}

}  // namespace
}  // namespace enginetest
