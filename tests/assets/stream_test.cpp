// The unscrambling streams: what a read delivers and what it leaves alone,
// seeks, the scrambling write, and which key each stream follows.

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "assets/asset_bundle_file_stream.h"
#include "assets/asset_bundle_memory_stream.h"
#include "assets/scrambling_key.h"
#include "tests/assets/bundle_fixture.h"

namespace assets_test {
namespace {

using assets::AssetBundleFileStream;
using assets::AssetBundleMemoryStream;
using engine::FileAccess;
using engine::FileOpenMode;
using engine::SeekOrigin;

// Tests the two unscrambling streams and the XOR routine beneath them. Streams offers a file
// stream and a memory stream over the same scrambled bytes, so the read and seek tests run once
// for each; writing and open modes concern the file stream alone. Source bytes count upwards and
// untouched buffer bytes hold kSentinel, so a byte that is misplaced, missing or changed by
// mistake shows up at its index. The key is shared state that outlives a stream, so the fixture
// puts it back after each test.
constexpr uint8_t kSentinel = 0xEE;

// 0, 1, 2, ... 255, 0, 1, ...: every byte tells where it came from.
std::string Plain(size_t n) {
  std::string s(n, '\0');
  // The values repeat after 256 bytes, so a shift by an exact multiple of 256 would go unnoticed.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xff);
  return s;
}

// Resetting the build key also resets the file stream's static KEY, so a test may change either
// one without affecting the next.
class StreamTest : public ::testing::Test {
 protected:
  ~StreamTest() override { assets::SetScramblingKey(assets::kDefaultScramblingKey); }

  // Both streams over the same scrambled bytes.
  std::vector<std::pair<const char*, std::function<std::unique_ptr<engine::SeekableStream>()>>>
  Streams(const std::string& plain) {
    // What is returned are factories: each call opens a new stream at position 0. The file factory
    // reads scrambled.bin in the fixture's folder, which another call of Streams overwrites, while
    // the memory factory carries its own copy of the bytes.
    const auto scrambled = Scrambled(plain, assets::ScramblingKey());
    WriteFile(dir_ / "scrambled.bin", scrambled);
    return {
        {"file",
         [this] {
           return std::make_unique<AssetBundleFileStream>(dir_ / "scrambled.bin",
                                                          FileOpenMode::Open, FileAccess::Read);
         }},
        {"memory", [scrambled] { return std::make_unique<AssetBundleMemoryStream>(scrambled); }},
    };
  }

  testsupport::TempDir dir_;
};

TEST(XorBytesTest, EveryLengthAndStartChangesExactlyItsBytes) {
  for (size_t start = 0; start < 4; ++start) {
    for (size_t count = 0; count <= 300; ++count) {
      // Five spare bytes follow the range, so writing past its end is seen. The different starts
      // and lengths would expose mistakes at unaligned beginnings and leftover tails if the
      // routine works on several bytes at once.
      std::string bytes = Plain(start + count + 5);
      assets::XorBytes(reinterpret_cast<uint8_t*>(bytes.data()) + start, count, 0x5A);
      for (size_t i = 0; i < bytes.size(); ++i) {
        const bool inside = i >= start && i < start + count;
        ASSERT_EQ(static_cast<uint8_t>(bytes[i]), (i & 0xff) ^ (inside ? 0x5A : 0))
            << "start " << start << ", count " << count << ", byte " << i;
      }
    }
  }
}

TEST_F(StreamTest, ReadChangesExactlyTheDeliveredBytes) {
  const std::string plain = Plain(100);
  struct Case {
    const char* what;
    uint64_t position;
    size_t offset;
    size_t count;
    size_t delivered;
  };
  const Case cases[] = {
      {"whole, at offset 0", 0, 0, 100, 100},
      {"at a non-zero offset", 10, 7, 20, 20},
      {"short: the file ends first", 90, 5, 30, 10},
      {"at the end: nothing", 100, 3, 10, 0},
      {"count 0", 50, 4, 0, 0},
  };
  for (const auto& [name, make] : Streams(plain)) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      auto stream = make();
      stream->Seek(static_cast<int64_t>(c.position), SeekOrigin::Begin);
      // The source values here run from 0 to 99, so none of them can be mistaken for the sentinel.
      std::vector<uint8_t> buffer(128, kSentinel);
      const size_t n = stream->Read(buffer, c.offset, c.count);
      ASSERT_EQ(n, c.delivered);
      for (size_t i = 0; i < buffer.size(); ++i) {
        // The range ends at the count delivered, not the count asked for. In the short case, 30
        // bytes are requested at position 90 and 10 arrive in buffer[5] to buffer[14];
        // unscrambling all 30 would spoil the sentinels after them.
        const bool delivered = i >= c.offset && i < c.offset + n;
        const uint8_t expected =
            delivered ? static_cast<uint8_t>(plain[c.position + i - c.offset]) : kSentinel;
        ASSERT_EQ(buffer[i], expected) << "byte " << i;
      }
      EXPECT_EQ(stream->Position(), c.position + n);
    }
  }
}

TEST_F(StreamTest, TwoHalvesAfterASeekEqualTheWhole) {
  const std::string plain = Plain(1001);
  for (const auto& [name, make] : Streams(plain)) {
    SCOPED_TRACE(name);
    auto stream = make();
    std::vector<uint8_t> whole(plain.size());
    ASSERT_EQ(stream->Read(whole, 0, whole.size()), plain.size());

    std::vector<uint8_t> halves(plain.size());
    // The odd length makes the halves unequal, 500 and 501 bytes. The second half is read first,
    // so both reads depend on a seek.
    const size_t middle = plain.size() / 2;
    stream->Seek(static_cast<int64_t>(middle), SeekOrigin::Begin);
    ASSERT_EQ(stream->Read(halves, middle, plain.size() - middle), plain.size() - middle);
    // Going back by the full length from the end lands on position 0.
    stream->Seek(-static_cast<int64_t>(plain.size()), SeekOrigin::End);
    ASSERT_EQ(stream->Read(halves, 0, middle), middle);
    EXPECT_EQ(halves, whole);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), plain);
  }
}

TEST_F(StreamTest, BadRangesAndSeeksAreRefusedWithoutTouchingTheBuffer) {
  for (const auto& [name, make] : Streams(Plain(10))) {
    SCOPED_TRACE(name);
    auto stream = make();
    std::vector<uint8_t> buffer(8, kSentinel);
    // 4 + 5 is 9, one more than the buffer holds.
    EXPECT_THROW(stream->Read(buffer, 4, 5), std::out_of_range);
    // An offset beyond the end is refused even when no bytes are asked for.
    EXPECT_THROW(stream->Read(buffer, 9, 0), std::out_of_range);
    // SIZE_MAX + 2 wraps around to 1, so a check that simply added the two numbers would accept
    // this range.
    EXPECT_THROW(stream->Read(buffer, SIZE_MAX, 2), std::out_of_range);
    EXPECT_EQ(buffer, std::vector<uint8_t>(8, kSentinel));
    EXPECT_THROW(stream->Seek(-1, SeekOrigin::Begin), std::runtime_error);
    // The most negative value has no positive counterpart, so code that negates it would overflow.
    EXPECT_THROW(stream->Seek(INT64_MIN, SeekOrigin::End), std::runtime_error);
    EXPECT_EQ(stream->Position(), 0u);
  }
}

TEST_F(StreamTest, WriteScramblesInTheCallersBufferAndReadsBackPlain) {
  const fs::path file = dir_ / "written.bin";
  std::vector<uint8_t> buffer = {'x', 'h', 'e', 'l', 'l', 'o', 'y'};
  {
    // The inner scope closes the stream, so the bytes are in the file before it is read back.
    AssetBundleFileStream out(file, FileOpenMode::Create);
    out.Write(buffer, 1, 5);
  }
  const uint8_t key = AssetBundleFileStream::KEY;
  // Write scrambles the caller's own buffer: bytes 1 to 5 change, while the 'x' and 'y' around
  // them must not. A caller that still needs the plain text has to keep a copy.
  std::vector<uint8_t> expected = {'x', 'h', 'e', 'l', 'l', 'o', 'y'};
  for (size_t i = 1; i <= 5; ++i) expected[i] ^= key;
  EXPECT_EQ(buffer, expected) << "only the written range is scrambled, in place";
  EXPECT_EQ(ReadFile(file), Scrambled("hello", key));

  AssetBundleFileStream in(file, FileOpenMode::Open, FileAccess::Read);
  std::vector<uint8_t> back(5);
  ASSERT_EQ(in.Read(back, 0, 5), 5u);
  EXPECT_EQ(std::string(back.begin(), back.end()), "hello");
}

TEST_F(StreamTest, FileStreamsFollowKeyAtEachReadMemoryStreamsKeepTheirs) {
  const std::string plain = "abcdef";
  const uint8_t build_key = assets::ScramblingKey();
  const auto scrambled = std::make_shared<const std::string>(Scrambled(plain, build_key));
  WriteFile(dir_ / "s.bin", *scrambled);
  AssetBundleFileStream file(dir_ / "s.bin", FileOpenMode::Open, FileAccess::Read);
  // The stream shares this array with the test, so unscrambling has to happen in the reader's
  // buffer; doing it in the array would change data that others hold.
  AssetBundleMemoryStream memory(scrambled);

  AssetBundleFileStream::KEY = 0x11;  // as Lua may do, with both streams open
  std::vector<uint8_t> from_file(6), from_memory(6);
  ASSERT_EQ(file.Read(from_file, 0, 6), 6u);
  ASSERT_EQ(memory.Read(from_memory, 0, 6), 6u);
  EXPECT_EQ(std::string(from_memory.begin(), from_memory.end()), plain);
  // The file holds the plain text XORed with the build key, and the read applies 0x11 on top, so
  // the result is the plain text under the XOR of both keys.
  EXPECT_EQ(std::string(from_file.begin(), from_file.end()), Scrambled(plain, build_key ^ 0x11));
  EXPECT_EQ(*scrambled, Scrambled(plain, build_key)) << "the caller's array stays scrambled";
}

TEST_F(StreamTest, TheBuildKeyIsTheStartValueOfKeyAndTheMemoryStreamsKey) {
  // This overwrites KEY as well, so a value a script stored there is lost. The key must be set
  // before the memory stream is made for that stream to use it.
  assets::SetScramblingKey(0x3C);
  EXPECT_EQ(AssetBundleFileStream::KEY, 0x3C);
  AssetBundleMemoryStream memory(Scrambled("key", 0x3C));
  std::vector<uint8_t> out(3);
  memory.Read(out, 0, 3);
  EXPECT_EQ(std::string(out.begin(), out.end()), "key");
}

TEST_F(StreamTest, OpenModesAndAccessBehaveAsOrdinaryFileStreams) {
  const fs::path file = dir_ / "modes.bin";
  // Open must not create the file: the next attempt and the CreateNew below both rely on it still
  // being absent.
  EXPECT_THROW(AssetBundleFileStream(file, FileOpenMode::Open), std::runtime_error);
  try {
    AssetBundleFileStream(file, FileOpenMode::Open, FileAccess::Read);
    FAIL() << "a missing file opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  // Creating a file without the right to write contradicts itself, so it is reported as a bad
  // argument and not as a file error.
  EXPECT_THROW(AssetBundleFileStream(file, FileOpenMode::Create, FileAccess::Read),
               std::invalid_argument);
  // The unnamed stream closes at the end of the statement and leaves an empty file, which makes
  // the second CreateNew fail.
  AssetBundleFileStream(file, FileOpenMode::CreateNew, FileAccess::Write);
  EXPECT_THROW(AssetBundleFileStream(file, FileOpenMode::CreateNew, FileAccess::Write),
               std::runtime_error);
  EXPECT_THROW(AssetBundleFileStream(dir_.Path(), FileOpenMode::Open, FileAccess::Read),
               std::runtime_error);

  std::vector<uint8_t> bytes = {'a', 'b'};
  {
    AssetBundleFileStream append(file, FileOpenMode::Append);
    EXPECT_FALSE(append.CanRead());
    append.Write(bytes, 0, 2);
  }
  bytes = {'c'};
  {
    AssetBundleFileStream append(file, FileOpenMode::Append);
    // Append mode does not allow going back to bytes that were there before. The refused seek does
    // no harm, and the 'c' still lands after "ab".
    EXPECT_THROW(append.Seek(0, SeekOrigin::Begin), std::runtime_error);
    append.Write(bytes, 0, 1);
  }
  EXPECT_EQ(ReadFile(file), Scrambled("abc", AssetBundleFileStream::KEY));

  AssetBundleFileStream read_only(file, FileOpenMode::Open, FileAccess::Read);
  bytes = {'z'};
  EXPECT_THROW(read_only.Write(bytes, 0, 1), std::logic_error);
  // Since Write scrambles in place, the access check has to come before the scrambling, or a
  // refused call would still alter the caller's data.
  EXPECT_EQ(bytes, std::vector<uint8_t>{'z'}) << "a refused write leaves the buffer";
  read_only.Close();
  EXPECT_THROW(read_only.Read(bytes, 0, 1), std::logic_error);
}

}  // namespace
}  // namespace assets_test
