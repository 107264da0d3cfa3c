#include "boot/endpoints.h"

#include "cdn/addresses.h"
#include "host/game_core_config.h"

namespace boot {

CodeUpdateEndpoints ChooseEndpoints(std::string_view environment_name,
                                    const host::EndpointHosts& hosts) {
  using cdn::CatalogueApiUrl;
  using cdn::ObjectUrlPrefix;
  using host::GameCoreConfig;
  if (environment_name == GameCoreConfig::EnvironmentAbroad)
    return {CatalogueApiUrl("https", hosts.abroadClientApi), ObjectUrlPrefix(hosts.abroadCdn)};
  if (environment_name == GameCoreConfig::EnvironmentChina)
    return {CatalogueApiUrl("https", hosts.chinaClientApi), ObjectUrlPrefix(hosts.chinaCdn)};
  if (environment_name == GameCoreConfig::EnvironmentPublish)
    return {CatalogueApiUrl("http", hosts.chinaPublishClientApi),
            ObjectUrlPrefix(hosts.chinaTestCdn)};
  return {CatalogueApiUrl("http", hosts.chinaTestClientApi), ObjectUrlPrefix(hosts.chinaTestCdn)};
}

CodeUpdateEndpoints BuildEndpoints() {
  return ChooseEndpoints(host::GameCoreConfig::GetEnvironmentName(), host::BuildConfig::Hosts());
}

}  // namespace boot
