#pragma once
// The addresses of the two services of the code update, as the client builds
// them and the development CDN serves them:
//
//   CDN-information API   POST <scheme>://<API host>[:7784]/api/catalogue
//   CDN objects           GET  https://<CDN host>/objects/<object id>
//
// An API host without a ":port" of its own gets kClientApiPort; a host that
// carries one (a loopback test server) keeps it.

#include <string>
#include <string_view>

namespace cdn {

inline constexpr int kClientApiPort = 7784;
inline constexpr std::string_view kCatalogueApiPath = "/api/catalogue";
inline constexpr std::string_view kObjectPathPrefix = "/objects/";

// Whether the host names its port: "h:1" and "[::1]:1" do, "h" and "[::1]" do not.
bool HasPort(std::string_view host);

// The CDN-information endpoint of an API host.
std::string CatalogueApiUrl(std::string_view scheme, std::string_view host);

// The URL prefix of a CDN host's objects: an object's URL is this followed by its id.
std::string ObjectUrlPrefix(std::string_view host);

}  // namespace cdn
