#include "net/extra_certificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <stdexcept>
#include <string>

#include "engine/io/whole_file.h"

namespace Tavik::Net {

std::shared_ptr<const ExtraCertificates> ExtraCertificates::Load(
    const std::filesystem::path& pem_file) {
  const std::string pem = engine::ReadExistingFile(pem_file);

  std::shared_ptr<ExtraCertificates> result(new ExtraCertificates());
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) throw std::bad_alloc();
  while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
    result->certificates_.push_back(cert);
  BIO_free(bio);
  ERR_clear_error();  // the read loop ends on a "no start line" error
  if (result->certificates_.empty())
    throw std::runtime_error("CA file \"" + pem_file.string() + "\" holds no PEM certificate");
  return result;
}

ExtraCertificates::~ExtraCertificates() {
  for (X509* cert : certificates_) X509_free(cert);
}

void ExtraCertificates::AddToContext(void* ssl_ctx) const {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  // The store may be shared between connections; adding a certificate it
  // already holds is harmless.
  for (X509* cert : certificates_) X509_STORE_add_cert(store, cert);
  ERR_clear_error();
}

}  // namespace Tavik::Net
