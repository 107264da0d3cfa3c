#pragma once
// What the network client takes from the build configuration. The app fills
// it; the client itself reads no configuration.

#include <cstdint>
#include <filesystem>
#include <string>

namespace Tavik::Net {

// Bodies are held in memory whole; a server that sends without end must not
// take all of it.
inline constexpr int64_t kDefaultMaxBodyBytes = int64_t{256} << 20;

struct NetworkSettings {
  // The test environment's client-API host, the target of the start-up
  // request; it may carry ":port" (else port 7784). Empty: no start-up request.
  std::string test_client_api_host;
  // PEM file of extra certificate authorities for HTTPS; empty: the system's
  // trust store alone.
  std::filesystem::path ca_file;
  // Largest response body an exchange accepts; a larger one, or a declared
  // Content-Length above it, fails the exchange (rcode -1).
  int64_t max_body_bytes = kDefaultMaxBodyBytes;
};

}  // namespace Tavik::Net
