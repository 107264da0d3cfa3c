/*
 * Produces the TLS files for the development server: loads the CA key and certificate from the
 * folder, or generates both when either is absent, then signs a fresh server certificate with them
 * on every call. Certificates are built in a fixed order: key and subject first, then issuer, then
 * extensions, and the signature last, because it covers all the rest. Checked steps report failure
 * by throwing through Require, and smart pointers release the keys, certificates and BIOs.
 */
#include "tools/dev_certificates.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

#include "engine/io/atomic_file.h"
#include "engine/io/whole_file.h"

namespace tools {
namespace fs = std::filesystem;
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr long kDay = 24L * 3600;

void Require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("development TLS: " + what);
}

// write returns 1 on success, as the PEM_write_bio functions do. The encoded bytes belong to the
// BIO, so they are copied into the string before the BIO is freed.
std::string ToPem(auto write) {
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  Require(bio && write(bio.get()) == 1, "PEM encoding failed");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

// The BIO gets its own copy of the text; one that only pointed at the local string would dangle
// after the return.
Bio ReadPem(const fs::path& file) {
  const std::string text = engine::ReadExistingFile(file);
  Bio bio(BIO_new(BIO_s_mem()), BIO_free);
  Require(bio && BIO_write(bio.get(), text.data(), static_cast<int>(text.size())) ==
                     static_cast<int>(text.size()),
          "cannot read " + file.string());
  return bio;
}

void WriteKey(const fs::path& file, EVP_PKEY* key) {
  engine::WriteFileAtomically(file, ToPem([&](BIO* b) {
                                // With no cipher the key is stored unencrypted, so loading it
                                // needs no passphrase.
                                return PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0,
                                                                nullptr, nullptr);
                              }));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

// value uses OpenSSL's configuration syntax. "hash" is computed from cert's public key and "keyid"
// is taken from issuer, so cert needs its key, and issuer its own key identifier, before this
// call. X509_add_ext stores a copy, hence the free.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Require(ext != nullptr, "bad certificate extension " + value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert NewCertificate(EVP_PKEY* key, const char* common_name, long valid_days) {
  Cert cert(X509_new(), X509_free);
  Require(cert != nullptr, "X509_new failed");
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  Require(RAND_bytes(serial, sizeof serial) == 1, "no random serial");
  // With the top bit clear, the serial's DER form is positive without an extra leading zero byte.
  serial[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
  BN_free(number);
  // Validity starts a day in the past, so a client whose clock runs a little behind still accepts
  // a new certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), valid_days * kDay);
  X509_set_pubkey(cert.get(), key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  return cert;
}

std::string SubjectAltNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    unsigned char address[16];
    const bool ip = inet_pton(AF_INET, name.c_str(), address) == 1 ||
                    inet_pton(AF_INET6, name.c_str(), address) == 1;
    if (!out.empty()) out += ",";
    out += (ip ? "IP:" : "DNS:") + name;
  }
  return out;
}

}  // namespace

DevelopmentTls EnsureDevelopmentTls(const fs::path& tls_folder,
                                    const std::vector<std::string>& names) {
  Require(!names.empty(), "no names for the server certificate");
  DevelopmentTls tls{tls_folder / "ca.pem", tls_folder / "server.pem",
                     tls_folder / "server-key.pem", false};
  const fs::path ca_key_file = tls_folder / "ca-key.pem";
  fs::create_directories(tls_folder);

  Key ca_key(nullptr, EVP_PKEY_free);
  Cert ca(nullptr, X509_free);
  // Both files are needed to reuse the CA. If one is missing, a new pair replaces whatever is
  // left, and clients that trust the former ca.pem must be given the new one. A pair that does not
  // match throws instead of being replaced.
  if (fs::exists(tls.ca_file) && fs::exists(ca_key_file)) {
    // The temporary BIO lives until the end of the full expression, long enough for the PEM
    // reader.
    ca_key.reset(PEM_read_bio_PrivateKey(ReadPem(ca_key_file).get(), nullptr, nullptr, nullptr));
    ca.reset(PEM_read_bio_X509(ReadPem(tls.ca_file).get(), nullptr, nullptr, nullptr));
    Require(ca_key && ca && X509_check_private_key(ca.get(), ca_key.get()) == 1,
            "the CA files in " + tls_folder.string() + " do not load or do not match");
  } else {
    ca_key.reset(EVP_EC_gen("P-256"));
    Require(ca_key != nullptr, "key generation failed");
    ca = NewCertificate(ca_key.get(), "m3cdn development CA", 3650);
    // Issuer and subject are the same name: the CA signs itself.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Require(X509_sign(ca.get(), ca_key.get(), EVP_sha256()) > 0, "signing the CA failed");
    WriteKey(ca_key_file, ca_key.get());
    engine::WriteFileAtomically(tls.ca_file,
                                ToPem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); }));
    tls.ca_created = true;
  }

  Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  Require(key != nullptr, "key generation failed");
  // The first name becomes the common name, which is why an empty list is refused above; the
  // alternative names below cover the whole list.
  Cert cert = NewCertificate(key.get(), names.front().c_str(), 365);
  X509_set_issuer_name(cert.get(), X509_get_subject_name(ca.get()));
  AddExtension(cert.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
  AddExtension(cert.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(cert.get(), ca.get(), NID_subject_key_identifier, "hash");
  AddExtension(cert.get(), ca.get(), NID_authority_key_identifier, "keyid");
  AddExtension(cert.get(), ca.get(), NID_subject_alt_name, SubjectAltNames(names));
  Require(X509_sign(cert.get(), ca_key.get(), EVP_sha256()) > 0, "signing failed");
  WriteKey(tls.key_file, key.get());
  engine::WriteFileAtomically(tls.cert_file,
                              ToPem([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); }));
  return tls;
}

}  // namespace tools
