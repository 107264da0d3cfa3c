#pragma once
// What the network client takes from the build configuration. The app fills
// it; the client itself reads no configuration.

#include <filesystem>
#include <string>

namespace Tavik::Net {

struct NetworkSettings {
  // The test environment's client-API host, the target of the start-up
  // request; it may carry ":port" (else port 7784). Empty: no start-up request.
  std::string test_client_api_host;
  // PEM file of extra certificate authorities for HTTPS; empty: the system's
  // trust store alone.
  std::filesystem::path ca_file;
};

}  // namespace Tavik::Net
