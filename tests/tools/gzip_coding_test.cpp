// The gzip twins' coding: what is compressed decodes back exactly, the same
// bytes give the same twin, and broken or oversized data is refused.

#include "tools/gzip_coding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tools_test {
namespace {

std::string RandomBytes(size_t n) {
  std::mt19937 random(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string RepeatedText(size_t n) {
  std::string text;
  while (text.size() < n) text += "local function f(x) return x * 2 end\n";
  return text.substr(0, n);
}

TEST(GzipCoding, DecodesToWhatWasCompressedAndNoMoreThanTheLimit) {
  // Beyond 16 KiB the decoder's output comes in several pieces.
  const std::string inputs[] = {"", "a", RepeatedText(100000), RandomBytes(200000)};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    const std::string gzip = tools::GzipCompress(input);
    ASSERT_GE(gzip.size(), 18u);  // header and trailer at least
    EXPECT_EQ(tools::GzipDecompress(gzip, input.size()), input);
    if (!input.empty()) {
      EXPECT_EQ(tools::GzipDecompress(gzip, input.size() - 1), std::nullopt);
    }
  }
  EXPECT_LT(tools::GzipCompress(RepeatedText(100000)).size(), 2000u);
}

TEST(GzipCoding, TheSameBytesGiveTheSameTwinWithoutNameOrTime) {
  const std::string text = RepeatedText(5000);
  const std::string gzip = tools::GzipCompress(text);
  EXPECT_EQ(tools::GzipCompress(text), gzip);
  ASSERT_GE(gzip.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(gzip[0]), 0x1f);
  EXPECT_EQ(static_cast<unsigned char>(gzip[1]), 0x8b);
  EXPECT_EQ(gzip[3], 0) << "no flags: no file name, no comment";
  EXPECT_EQ(gzip.substr(4, 4), std::string(4, '\0')) << "no modification time";
}

TEST(GzipCoding, RefusesWhatIsNotOneWholeMember) {
  const std::string text = RepeatedText(3000);
  const std::string gzip = tools::GzipCompress(text);
  std::string bad_check = gzip;
  bad_check[bad_check.size() - 8] ^= 1;  // the CRC-32 of the trailer
  std::string bad_length = gzip;
  bad_length[bad_length.size() - 1] ^= 1;  // the length of the trailer
  const struct {
    const char* name;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"not gzip", text},
      {"only the header", gzip.substr(0, 10)},
      {"cut short", gzip.substr(0, gzip.size() - 1)},
      {"cut in half", gzip.substr(0, gzip.size() / 2)},
      {"a wrong check value", bad_check},
      {"a wrong length", bad_length},
      {"bytes after the member", gzip + "x"},
      {"two members", gzip + gzip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tools::GzipDecompress(c.data, 1 << 20), std::nullopt);
  }
}

}  // namespace
}  // namespace tools_test
