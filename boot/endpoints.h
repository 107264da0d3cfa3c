#pragma once
// The code updater's two addresses, chosen once from the build's environment
// name and endpoint hosts:
//
//   environment     CDN-information endpoint                    CDN object prefix
//   abroad          https://<abroad API>:7784/api/catalogue     https://<abroad CDN>/objects/
//   china           https://<China API>:7784/api/catalogue      https://<China CDN>/objects/
//   publish         http://<publish API>:7784/api/catalogue     https://<test CDN>/objects/
//   anything else   http://<test API>:7784/api/catalogue        https://<test CDN>/objects/
//
// The environment name is compared exactly with GameCoreConfig's four names
// as they are at that moment, in the order of the table. A host may carry
// its own ":port" (a loopback test server); an API host without one gets
// 7784 (cdn/addresses.h, also the network client's warm-up request).

#include <string>
#include <string_view>

#include "host/build_config.h"

namespace boot {

struct CodeUpdateEndpoints {
  std::string catalogueUrl;      // the CDN-information endpoint
  std::string cdnFileUrlPrefix;  // an object's URL is this followed by its id
};

CodeUpdateEndpoints ChooseEndpoints(std::string_view environment_name,
                                    const host::EndpointHosts& hosts);

// The endpoints of the build's own environment and hosts.
CodeUpdateEndpoints BuildEndpoints();

}  // namespace boot
