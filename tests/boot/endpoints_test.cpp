// The updater's endpoints by environment.

#include "boot/endpoints.h"

#include <gtest/gtest.h>

#include "host/build_config.h"
#include "host/game_core_config.h"

namespace boot {
namespace {

// Each field gets its own value, so an expected URL shows which field it was built from. The test
// CDN carries a port, which makes it visible that a CDN host goes into the URL as given.
host::EndpointHosts Hosts() {
  host::EndpointHosts h;
  h.abroadClientApi = "api.abroad";
  h.abroadCdn = "cdn.abroad";
  h.chinaClientApi = "api.china";
  h.chinaCdn = "cdn.china";
  h.chinaPublishClientApi = "api.publish";
  h.chinaTestClientApi = "api.test";
  h.chinaTestCdn = "cdn.test:8443";
  return h;
}

class EndpointsTest : public ::testing::Test {
 protected:
  // The environment names that a test may assign are static and outlive the fixture, so a changed
  // one would leak into the next test.
  ~EndpointsTest() override { host::BuildConfig::ResetToDefaults(); }
};

TEST_F(EndpointsTest, SchemePortAndPathAreFixedPerEnvironment) {
  struct Case {
    const char* environment;
    const char* catalogue;
    const char* prefix;
  };
  // A name that matches none of the known environments ends up with the test endpoints: "Abroad"
  // fails on its capital and "" matches nothing. Publish has its own API host but shares the test
  // CDN.
  const Case cases[] = {
      {"abroad", "https://api.abroad:7784/api/catalogue", "https://cdn.abroad/objects/"},
      {"china", "https://api.china:7784/api/catalogue", "https://cdn.china/objects/"},
      {"publish", "http://api.publish:7784/api/catalogue", "https://cdn.test:8443/objects/"},
      {"test", "http://api.test:7784/api/catalogue", "https://cdn.test:8443/objects/"},
      {"Abroad", "http://api.test:7784/api/catalogue", "https://cdn.test:8443/objects/"},
      {"", "http://api.test:7784/api/catalogue", "https://cdn.test:8443/objects/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    const CodeUpdateEndpoints e = ChooseEndpoints(c.environment, Hosts());
    EXPECT_EQ(e.catalogueUrl, c.catalogue);
    EXPECT_EQ(e.cdnFileUrlPrefix, c.prefix);
  }
}

TEST_F(EndpointsTest, EnvironmentNamesAreComparedAsTheyAreAtTheChoice) {
  // Once the name is changed, "china" is an unknown name like any other and falls through to the
  // test API.
  host::GameCoreConfig::EnvironmentChina = "cn-prod";
  EXPECT_EQ(ChooseEndpoints("cn-prod", Hosts()).catalogueUrl,
            "https://api.china:7784/api/catalogue");
  EXPECT_EQ(ChooseEndpoints("china", Hosts()).catalogueUrl, "http://api.test:7784/api/catalogue");
}

TEST_F(EndpointsTest, ApiHostWithItsOwnPortKeepsIt) {
  host::EndpointHosts h = Hosts();
  h.chinaTestClientApi = "127.0.0.1:18080";
  EXPECT_EQ(ChooseEndpoints("test", h).catalogueUrl, "http://127.0.0.1:18080/api/catalogue");
  // The colons inside the brackets are part of the IPv6 address and don't count as a port, so 7784
  // is still appended.
  h.chinaTestClientApi = "[::1]";
  EXPECT_EQ(ChooseEndpoints("test", h).catalogueUrl, "http://[::1]:7784/api/catalogue");
}

}  // namespace
}  // namespace boot
