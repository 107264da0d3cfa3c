#pragma once
// Certificate authorities from a PEM file that the build configuration names,
// trusted in addition to the system's store (never instead of it).

#include <filesystem>
#include <memory>
#include <vector>

typedef struct x509_st X509;

namespace Tavik::Net {

class ExtraCertificates {
 public:
  // Throws std::runtime_error when the file cannot be read or holds no certificate.
  static std::shared_ptr<const ExtraCertificates> Load(const std::filesystem::path& pem_file);
  ~ExtraCertificates();
  ExtraCertificates(const ExtraCertificates&) = delete;
  ExtraCertificates& operator=(const ExtraCertificates&) = delete;

  // Adds the certificates to the trust store of an OpenSSL SSL_CTX.
  void AddToContext(void* ssl_ctx) const;

 private:
  ExtraCertificates() = default;
  std::vector<X509*> certificates_;
};

}  // namespace Tavik::Net
