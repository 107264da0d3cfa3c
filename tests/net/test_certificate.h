#pragma once
// A self-signed certificate, made fresh by the test in a temporary folder
// (removed again by the destructor). By default it names 127.0.0.1 and localhost.

#include <filesystem>
#include <string>

namespace net_test {

class TestCertificate {
 public:
  explicit TestCertificate(const std::string& subject_alt_names = "IP:127.0.0.1,DNS:localhost");
  ~TestCertificate();
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  std::string CertFile() const { return (folder_ / "cert.pem").string(); }
  std::string KeyFile() const { return (folder_ / "key.pem").string(); }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// A fresh empty folder under the system's temporary folder.
std::filesystem::path MakeTempFolder(const std::string& prefix);

}  // namespace net_test
