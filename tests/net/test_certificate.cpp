/*
 * Makes a P-256 key and a certificate signed with that same key, and writes both as PEM files into
 * a temporary folder of their own. The constructor does it all in a fixed order: folder, key,
 * certificate fields, extensions, signature, files. Require turns a failed step into an exception,
 * and the destructor deletes the folder.
 */
#include "tests/net/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace net_test {

namespace {

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// The file is closed before the result is checked, so a failed write does not leave the handle
// open. OpenSSL's PEM writers return 1 on success.
void WritePem(const std::filesystem::path& path, auto write) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr, "cannot open output file");
  const bool ok = write(file) == 1;
  std::fclose(file);
  Require(ok, "PEM write failed");
}

}  // namespace

std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp fills in the six X's in place, so pattern then holds the real path.
  Require(::mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
  return pattern;
}

TestCertificate::TestCertificate(const std::string& subject_alt_names)
    : folder_(MakeTempFolder("m3-net-cert-")) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  Require(key != nullptr, "key generation failed");
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  Require(cert != nullptr, "X509_new failed");

  // The version field counts from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("m3shell test"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, subject_alt_names.c_str()},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, "extension failed");
    // X509_add_ext stores a copy, so ext is still ours to free.
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers the fields and extensions set above.
  Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing failed");

  WritePem(CertFile(), [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
  WritePem(KeyFile(), [&](FILE* f) {
    return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

TestCertificate::~TestCertificate() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace net_test
