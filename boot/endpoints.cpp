/*
 * Turns an environment name and a set of hosts into the two addresses the updater needs.
 * BuildEndpoints feeds the build's own values to ChooseEndpoints, which picks one pair of hosts
 * and has the helpers assemble the strings. Nothing is stored, so each call reflects the values of
 * that moment.
 */
#include "boot/endpoints.h"

#include "host/game_core_config.h"

namespace boot {
namespace {

constexpr std::string_view kClientApiPort = "7784";
constexpr std::string_view kCataloguePath = "/api/catalogue";
constexpr std::string_view kObjectPath = "/objects/";

// An IPv6 literal contains colons of its own, so only "]:" marks a port there: "[::1]:80" has one,
// "[::1]" has none. Elsewhere a single colon is enough, as in "localhost:8080".
bool HasPort(std::string_view host) {
  if (host.starts_with('[')) return host.find("]:") != std::string_view::npos;  // IPv6 literal
  return host.find(':') != std::string_view::npos;
}

std::string CatalogueUrl(std::string_view scheme, std::string_view host) {
  std::string url = std::string(scheme) + "://" + std::string(host);
  if (!HasPort(host)) url += ":" + std::string(kClientApiPort);
  return url + std::string(kCataloguePath);
}

std::string ObjectPrefix(std::string_view host) {
  return "https://" + std::string(host) + std::string(kObjectPath);
}

}  // namespace

CodeUpdateEndpoints ChooseEndpoints(std::string_view environment_name,
                                    const host::EndpointHosts& hosts) {
  using host::GameCoreConfig;
  if (environment_name == GameCoreConfig::EnvironmentAbroad)
    return {CatalogueUrl("https", hosts.abroadClientApi), ObjectPrefix(hosts.abroadCdn)};
  if (environment_name == GameCoreConfig::EnvironmentChina)
    return {CatalogueUrl("https", hosts.chinaClientApi), ObjectPrefix(hosts.chinaCdn)};
  if (environment_name == GameCoreConfig::EnvironmentPublish)
    return {CatalogueUrl("http", hosts.chinaPublishClientApi), ObjectPrefix(hosts.chinaTestCdn)};
  return {CatalogueUrl("http", hosts.chinaTestClientApi), ObjectPrefix(hosts.chinaTestCdn)};
}

CodeUpdateEndpoints BuildEndpoints() {
  return ChooseEndpoints(host::GameCoreConfig::GetEnvironmentName(), host::BuildConfig::Hosts());
}

}  // namespace boot
