// Whether an Accept-Encoding value lets the development CDN send a gzip twin.

#include "tools/content_coding.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(ContentCoding, GzipIsAcceptedWhenNamedOrCoveredByTheWildcardWithAWeight) {
  struct Case {
    const char* value;
    bool gzip;
  };
  const Case cases[] = {
      {"gzip", true},
      {"GZip", true},
      {"x-gzip", true},
      {"deflate, gzip, br", true},
      {" br ,gzip ", true},
      {"gzip;q=1", true},
      {"gzip;q=1.000", true},
      {"gzip; Q=0.001", true},
      {"gzip;q=0.5, identity", true},
      {"*", true},
      {"br, *;q=0.1", true},
      {"", false},  // no field, or an empty one: the object as it is
      {"identity", false},
      {"deflate, br", false},
      {"gzip;q=0", false},
      {"gzip;q=0.000", false},
      {"*, gzip;q=0", false},  // named beats the wildcard, in either order
      {"gzip;q=0, *", false},
      {"*;q=0", false},
      {"gzips", false},
      // Malformed members are skipped; the rest of the list still counts.
      {"gzip;q=2", false},
      {"gzip;q=1.5", false},
      {"gzip;q=0.0001", false},
      {"gzip;q=", false},
      {"gzip;level=1", false},
      {"gzip;q=abc, x-gzip", true},
      {";q=1, gzip", true},
      {",,gzip,,", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(AcceptsGzip(c.value), c.gzip);
  }
}

}  // namespace
}  // namespace tools
