#pragma once
// A real HTTP or HTTPS server on 127.0.0.1 with an ephemeral port, for tests.
// Register routes on Routes() before Start; the destructor stops it.

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace net_test {

// A one-way gate that server handlers wait on, so a test decides when a
// response goes out.
class Gate {
 public:
  void Open();
  // Handler side: blocks until Open.
  void Wait();
  int Arrived() const;
  // Test side: blocks until n handlers have reached Wait (false only after a
  // long hang guard, or when the gate opened first).
  bool WaitForArrivals(int n) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool open_ = false;
  int arrived_ = 0;
};

class LoopbackServer {
 public:
  LoopbackServer();                                                                   // plain HTTP
  LoopbackServer(const std::string& cert_pem_file, const std::string& key_pem_file);  // HTTPS
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Routes() { return *server_; }
  void Start();
  void Stop();

  int Port() const { return port_; }
  std::string Url(std::string_view path) const;

  // For handlers to wait on; Stop opens it first so they can finish.
  Gate& gate() { return gate_; }

 private:
  Gate gate_;
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace net_test
