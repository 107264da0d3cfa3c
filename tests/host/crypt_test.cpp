/*
 * Pins down the repeating-key cipher, the rules for an acceptable key, and the two digests. The
 * cipher tests share a fixture that sets a generated key and clears it again, and they compare the
 * results with a plain byte-by-byte XOR or with the key itself. The key tests work without the
 * fixture and clear the static key themselves, so a key left by an earlier test cannot change
 * their outcome. The digest tests set no key; they compare with fixed hex texts or compare two
 * digests with each other.
 */
#include "host/crypt.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/host/test_key.h"

namespace host {
namespace {

class CryptTest : public ::testing::Test {
 protected:
  void SetUp() override { Crypt::SetKey(key_); }
  void TearDown() override { Crypt::ClearKey(); }

  // The slow but obvious form of the cipher, used as the yardstick: byte i is XORed with key
  // character i % 64, so byte 65 meets key_[1].
  std::string Reference(const std::string& input) const {
    std::string out = input;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key_[i % 64]);
    return out;
  }

  std::string key_ = host_test::GenerateKey();
};

TEST_F(CryptTest, KeyPositionWrapsAfterCharacter63) {
  // A zero byte XORed with a key character is that character, so the output shows which key
  // position was used. 130 bytes cover two wraps, at 64 and at 128.
  const std::string zeros(130, '\0');
  const std::string out = Crypt::CryptBytes(zeros);
  EXPECT_EQ(out[0], key_[0]);
  EXPECT_EQ(out[63], key_[63]);
  EXPECT_EQ(out[64], key_[0]);
  EXPECT_EQ(out[127], key_[63]);
  EXPECT_EQ(out[128], key_[0]);
}

TEST_F(CryptTest, KeyPositionRestartsForEveryCall) {
  const std::string zeros(10, '\0');
  // If the position were carried over between calls, the second call would start at key_[10] and
  // the results would differ.
  EXPECT_EQ(Crypt::CryptBytes(zeros), Crypt::CryptBytes(zeros));
  EXPECT_EQ(Crypt::CryptBytes(zeros), key_.substr(0, 10));
}

// Lengths around the 64-byte blocks, where block and tail code meet.
TEST_F(CryptTest, MatchesPositionwiseXorAndIsItsOwnInverse) {
  for (size_t length : {0u, 1u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u, 65543u}) {
    SCOPED_TRACE(length);
    std::string input(length, '\0');
    // 131 is odd, so the pattern runs through all 256 byte values before it repeats; it starts 7,
    // 138, 13.
    for (size_t i = 0; i < length; ++i) input[i] = static_cast<char>((i * 131 + 7) & 0xff);
    const std::string ciphered = Crypt::CryptBytes(input);
    ASSERT_EQ(ciphered.size(), length);
    EXPECT_EQ(ciphered, Reference(input));
    EXPECT_EQ(Crypt::CryptBytes(ciphered), input);

    std::string in_place = input;
    // Source and destination are the same buffer here, so a byte must be read before its place is
    // overwritten.
    Crypt::CryptInto(in_place, in_place.data());
    EXPECT_EQ(in_place, ciphered);
  }
}

TEST_F(CryptTest, OtherKeyGivesOtherBytes) {
  const std::string text = "return { answer = 42 }";
  const std::string ciphered = Crypt::CryptBytes(text);
  std::string other = key_;
  // Picks a character that surely differs from the old one and is still printable, so that SetKey
  // accepts the changed key.
  other[5] = other[5] == 'x' ? 'y' : 'x';
  Crypt::SetKey(other);
  const std::string garbled = Crypt::CryptBytes(ciphered);
  EXPECT_NE(garbled, text);
  // Only key position 5 changed, so the first five characters still decipher correctly; the first
  // wrong one is at index 5.
  EXPECT_EQ(garbled.substr(0, 5), text.substr(0, 5));
}

TEST(CryptKeyTest, CipherWithoutKeyIsAnError) {
  Crypt::ClearKey();
  EXPECT_FALSE(Crypt::HasKey());
  EXPECT_THROW(Crypt::CryptBytes("x"), std::logic_error);
  // Even empty input, which needs no key character, is refused while no key is set.
  EXPECT_THROW(Crypt::CryptBytes(""), std::logic_error);
}

TEST(CryptKeyTest, KeyMustBe64PrintableNonSpaceAscii) {
  const std::string good = host_test::GenerateKey();
  struct Case {
    const char* what;
    // A std::string and not a C string, because one key contains a NUL.
    std::string key;
    bool valid;
  };
  // Apart from the three wrong lengths, the bad keys are 64 bytes long, so only the odd byte can
  // be the cause of refusal: 62 characters plus a two-byte letter make 64, and so do 10 + 1 + 53
  // for the delete character.
  const Case cases[] = {
      {"generated", good, true},
      {"edges of the range", std::string(32, '!') + std::string(32, '~'), true},
      {"63 characters", good.substr(0, 63), false},
      {"65 characters", good + "a", false},
      {"empty", "", false},
      {"space", good.substr(0, 63) + " ", false},
      {"tab", "\t" + good.substr(1), false},
      {"delete", good.substr(0, 10) + "\x7f" + good.substr(11), false},
      {"non-ASCII byte", good.substr(0, 62) + "\xc3\xa4", false},
      {"NUL", std::string(1, '\0') + good.substr(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, HasKey below could answer for the key of the case before.
    Crypt::ClearKey();
    EXPECT_EQ(Crypt::IsValidKey(c.key), c.valid);
    if (c.valid) {
      EXPECT_NO_THROW(Crypt::SetKey(c.key));
      EXPECT_TRUE(Crypt::HasKey());
    } else {
      // Caught by hand because the message is examined too: it must not repeat the rejected key.
      try {
        Crypt::SetKey(c.key);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        // find("") succeeds at position 0 in any text, so the check would fail for the empty key
        // whatever the message says.
        if (!c.key.empty()) {
          EXPECT_EQ(std::string(e.what()).find(c.key), std::string::npos);
        }
      }
      EXPECT_FALSE(Crypt::HasKey());
    }
  }
}

TEST(CryptDigestTest, Sha256NamesAreLowerCasedUtf8Digests) {
  struct Case {
    const char* text;
    const char* hex;
  };
  // Texts that differ only in letter case share a digest, since lower-casing comes before hashing.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"ABC", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"CodeUpdatePolicy", "c69493a38d7f7b8de81ddc3bf12fe862d52403e260b878bef1bb3fc510008c1d"},
      {"codeupdatepolicy", "c69493a38d7f7b8de81ddc3bf12fe862d52403e260b878bef1bb3fc510008c1d"},
      // Leading zero digit kept.
      {"catalogue.lua", "0a3c1fcc659dbd68bdc4d4916e1b9e33359946bc8eb27607c673a2d5f260909d"},
      {"m554", "0073cac7ae5061e3330371f260254f3def3fb1abd524d7030913ac52b9ec08f5"},
      // Non-ASCII: digest of the UTF-8 of the lower-cased text.
      {"\xc3\x84\xc3\x96\xc3\x9c",
       "bc329dbfa029f66476cb633afcd3136c65c840d0003ef6479583c09e64e2c33e"},
      {"\xc3\xa4\xc3\xb6\xc3\xbc",
       "bc329dbfa029f66476cb633afcd3136c65c840d0003ef6479583c09e64e2c33e"},
      // Simple mapping: capital sigma always becomes the medial form.
      {"\xce\xa3\xce\x91\xce\xa3",
       "54727c9d3baefbcb4d3824f184a8a46ee56b248263d22ca41127a7282d586318"},
      // Dotted capital I maps to plain i, independent of any locale.
      {"\xc4\xb0", "de7d1b721a1e0632b7cf04edf5032c8ecffa9f9a08492152b926f1a5a7e765d7"},
      // Outside the basic plane.
      {"\xf0\x90\x90\x80", "a23c9d4f706b43cc0e93920f92c7fdab975f931599686cfd20667f7464a5e08a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Crypt::CryptSHA256String(c.text), c.hex);
  }
}

// Every text is accepted. Bytes that are not UTF-8 read as U+FFFD, one for
// each longest ill-formed start, as a standard UTF-8 decoder reads them.
TEST(CryptDigestTest, Sha256ReadsIllFormedUtf8AsReplacementCharacters) {
  // A fixed digest anchors this test; the cases below only compare two calls with each other and
  // could miss a fault common to both.
  EXPECT_EQ(Crypt::CryptSHA256String("A\xff"),
            "51d277510ba4bf97b25f12d38513c1b620a2a33fc83b3beeeb0dd971bf429e6d");
  struct Case {
    const char* bytes;
    const char* reads_as;
  };
  // In "\xe2\x82Z" the two bytes are a valid start of a three-byte character, so they give one
  // U+FFFD together, and the Z is not swallowed but read and lower-cased. In the surrogate case
  // \xa0 may not follow \xed, so the three bytes count singly.
  const Case cases[] = {
      {"a\xc3", "a\uFFFD"},                              // cut short at the end
      {"\xe2\x82Z", "\uFFFDz"},                          // cut short before a letter
      {"\xf0\x9f\x98", "\uFFFD"},                        // one for the whole start
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xc0\xaf", "\uFFFD\uFFFD"},                      // overlong
      {"\xe0\x80\xaf", "\uFFFD\uFFFD\uFFFD"},            // overlong
      {"\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xf0\x9f\x98\x80\x80", "\U0001F600\uFFFD"},      // stray trail byte
      {"\xefxy\xbd", "\uFFFDxy\uFFFD"},                  // lead without trails
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reads_as);
    EXPECT_EQ(Crypt::CryptSHA256String(c.bytes), Crypt::CryptSHA256String(c.reads_as));
  }
}

TEST(CryptDigestTest, Md5DigestsTheBytesUnchanged) {
  struct Case {
    // Holds the NUL bytes of one case, which a C string would cut off at the first.
    std::string bytes;
    const char* hex;
  };
  // Unlike the SHA-256 names, "abc" and "ABC" have different digests here: nothing is lower-cased
  // or decoded.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"ABC", "902fbdd2b1df0c4f70b4a5d23525e932"},
      {std::string("\x00\xff\x00", 3), "b2b237a1bbd9c57b93b952c24e7936a8"},
      {"m546", "00d3523836625885fa471652116377f4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(Crypt::CryptMD5Bytes(c.bytes), c.hex);
  }
}

}  // namespace
}  // namespace host
