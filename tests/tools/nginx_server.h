#pragma once
// Debian's nginx serving a CDN folder's objects/ over HTTPS on a loopback
// port, unprivileged and in one process (no workers that could outlive it),
// with its configuration, logs and temporary files in a folder of the test.
// It sends an object's gzip twin to clients that accept gzip (gzip_static),
// and speaks HTTP/2 when asked to. Each line of access.log is
//   <connection number> <protocol> "<request line>" <status> <body bytes> <content coding or ->

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/tools/child_process.h"

namespace tools_test {

// A port that was free a moment ago (the kernel's choice for port 0).
inline int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Whether something accepts TCP connections on the loopback port.
inline bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

inline constexpr const char* kNginxPath = "/usr/sbin/nginx";

class NginxServer {
 public:
  NginxServer(const std::filesystem::path& cdn, const std::filesystem::path& cert,
              const std::filesystem::path& key, const std::filesystem::path& folder,
              bool http2 = false)
      : port_(FreeLoopbackPort()) {
    std::filesystem::create_directories(folder);
    const std::string f = folder.string();
    std::ofstream(folder / "nginx.conf")
        << "master_process off;\ndaemon off;\nworker_processes 1;\n"
        << "pid " << f << "/nginx.pid;\nerror_log " << f << "/error.log;\n"
        << "events { worker_connections 512; }\n"
        << "http {\n"
        << "  log_format cdn '$connection $server_protocol \"$request\" $status $body_bytes_sent "
           "$sent_http_content_encoding';\n"
        << "  access_log " << f << "/access.log cdn;\n"
        << "  client_body_temp_path " << f << "/body;\n  proxy_temp_path " << f << "/proxy;\n"
        << "  fastcgi_temp_path " << f << "/fastcgi;\n  uwsgi_temp_path " << f << "/uwsgi;\n"
        << "  scgi_temp_path " << f << "/scgi;\n  keepalive_requests 100000;\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << (http2 ? " ssl http2;\n" : " ssl;\n")
        << "    ssl_certificate " << cert.string() << ";\n"
        << "    ssl_certificate_key " << key.string() << ";\n"
        << "    location /objects/ {\n      root " << cdn.string() << ";\n"
        << "      default_type application/octet-stream;\n"
        << "      gzip_static on;\n      gzip_vary on;\n    }\n"
        << "    location / { return 404; }\n  }\n}\n";
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{kNginxPath, "-p", f, "-c", (folder / "nginx.conf").string(), "-e",
                                 (folder / "error.log").string()});
    // Hang guard only: nginx listens within milliseconds.
    for (int i = 0; i < 10000 && !Accepts(port_); ++i) ::usleep(1000);
  }

  int Port() const { return port_; }
  bool Running() const { return Accepts(port_); }
  std::string Output() { return process_->Output(); }

 private:
  int port_;
  std::unique_ptr<ChildProcess> process_;  // killed and reaped with the server
};

}  // namespace tools_test
