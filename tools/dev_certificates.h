#pragma once
// The development CDN's TLS material: a certificate authority made once per
// TLS folder (its certificate, ca.pem, is what a build's "caFile" names) and
// a server certificate it signs, made afresh for the names being served.
//
//   <tls>/ca.pem  ca-key.pem        kept across runs
//   <tls>/server.pem server-key.pem replaced on every call
//
// Private keys are written with mode 0600.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct DevelopmentTls {
  std::filesystem::path ca_file;
  std::filesystem::path cert_file;
  std::filesystem::path key_file;
  bool ca_created = false;
};

// names: host names or IP addresses (v4 or v6) the server certificate must
// cover. Throws std::runtime_error when a file cannot be read or written or
// the existing CA files do not load.
DevelopmentTls EnsureDevelopmentTls(const std::filesystem::path& tls_folder,
                                    const std::vector<std::string>& names);

}  // namespace tools
