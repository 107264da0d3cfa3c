/*
 * Builds the URLs of the two update services from a bare host name.
 */
#include "cdn/addresses.h"

namespace cdn {

bool HasPort(std::string_view host) {
  // An IPv6 address has colons of its own, so only one right after the closing bracket marks a
  // port.
  if (host.starts_with('[')) return host.find("]:") != std::string_view::npos;  // IPv6 literal
  return host.find(':') != std::string_view::npos;
}

std::string CatalogueApiUrl(std::string_view scheme, std::string_view host) {
  std::string url = std::string(scheme) + "://" + std::string(host);
  if (!HasPort(host)) url += ":" + std::to_string(kClientApiPort);
  return url + std::string(kCatalogueApiPath);
}

std::string ObjectUrlPrefix(std::string_view host) {
  return "https://" + std::string(host) + std::string(kObjectPathPrefix);
}

}  // namespace cdn
