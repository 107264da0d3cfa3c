// Messages a page sends through addresses of its own scheme.

#include <gtest/gtest.h>

#include "packages/web_message.h"

namespace packagestest {
namespace {

using packages::TextMap;
using packages::WebMessage;

// The "//" after the scheme is optional, and an address without a scheme still yields its path and
// arguments. Percent codes are decoded in values, but "+" stays a plus and broken codes such as
// %zz or %4 stay as written. Empty arguments between "&" signs are skipped, a name without "="
// gets an empty value, and the fragment is dropped.
TEST(WebMessageTest, AnAddressSplitsIntoSchemePathAndArguments) {
  const struct {
    const char* raw;
    const char* scheme;
    const char* path;
    TextMap args;
  } cases[] = {
      {"game://buy/gem?id=7&note=a%20b", "game", "buy/gem", {{"id", "7"}, {"note", "a b"}}},
      {"game://close", "game", "close", {}},
      {"game:close?x", "game", "close", {{"x", ""}}},
      {"game://a+b?q=a+b&q=c", "game", "a+b", {{"q", "c"}}},
      {"game://p?bad=%zz&end=%4", "game", "p", {{"bad", "%zz"}, {"end", "%4"}}},
      {"game://p?&&a=1&#frag", "game", "p", {{"a", "1"}}},
      {"just/a/path?k=v", "", "just/a/path", {{"k", "v"}}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    const WebMessage m = WebMessage::Parse(c.raw);
    EXPECT_EQ(m.rawMessage, c.raw);
    EXPECT_EQ(m.scheme, c.scheme) << c.raw;
    EXPECT_EQ(m.path, c.path) << c.raw;
    EXPECT_EQ(m.args, c.args) << c.raw;
  }
}

}  // namespace
}  // namespace packagestest
