// m3cdn against nginx serving the same CDN folder over HTTPS: 5,000 object
// GETs with 64 in flight (64 keep-alive connections), in the same run, each
// server a process of its own. Reports m3cdn's throughput as a share of
// nginx's (goal: at least 0.5).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "host/crypt.h"
#include "tests/tools/child_process.h"
#include "tests/tools/nginx_server.h"
#include "tools/cdn_publish.h"

namespace {

namespace fs = std::filesystem;

tools::PublishOptions Options(const fs::path& cdn) {
  tools::PublishOptions options;
  options.cdn = cdn;
  return options;
}
constexpr int kRequests = 5000;
constexpr int kInFlight = 64;
constexpr int kObjects = 500;

// Both servers and the folder they serve. The constructor's order matters: publish the objects,
// start m3cdn, then start nginx with the certificate files from m3cdn's TLS folder.
struct Setup {
  fs::path root = fs::temp_directory_path() / ("m3-serve-bench-" + std::to_string(::getpid()));
  std::vector<std::string> paths;
  std::unique_ptr<tools_test::ChildProcess> m3cdn;
  int m3cdn_port = -1;
  fs::path tls = root / "tls";
  std::unique_ptr<tools_test::NginxServer> nginx;

  Setup() {
    host::Crypt::SetKey(std::string(64, 'k'));
    for (int i = 0; i < kObjects; ++i) {
      const fs::path file = root / "lua" / ("m" + std::to_string(i) + ".lua");
      fs::create_directories(file.parent_path());
      // The number makes each file different, and the padding up to 4,096 bytes falls inside the
      // Lua comment.
      std::string code = "return " + std::to_string(i) + " -- ";
      code.resize(4096, 'x');
      std::ofstream(file, std::ios::binary) << code;
    }
    tools::Publish(tools::ReadLuaSources(root / "lua"), Options(root / "cdn"));
    for (const auto& e : fs::directory_iterator(root / "cdn" / "objects"))
      if (e.path().extension() != ".gz")  // twins are served in place of their objects
        paths.push_back("/objects/" + e.path().filename().string());
    m3cdn = std::make_unique<tools_test::ChildProcess>(
        std::vector<std::string>{M3CDN_PATH, "--cdn", (root / "cdn").string(), "--api-port", "0",
                                 "--cdn-port", "0", "--tls-dir", tls.string()});
    // Waiting for this text means the output read so far can be searched for the port, and nginx
    // below needs files from the TLS folder, which nothing here writes.
    const std::string banner = m3cdn->WaitForOutput("CA file");
    // Takes the number after the first colon that follows "objects on"; stoi stops at the first
    // character that is not a digit and throws if there is no number.
    m3cdn_port = std::stoi(banner.substr(banner.find(':', banner.find("objects on")) + 1));
    nginx = std::make_unique<tools_test::NginxServer>(root / "cdn", tls / "server.pem",
                                                      tls / "server-key.pem", root / "nginx");
  }
  ~Setup() {
    // Both servers go before the folder they serve from is deleted.
    nginx.reset();
    m3cdn.reset();
    fs::remove_all(root);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// kRequests GETs spread over kInFlight connections, each its own thread.
void Serve(benchmark::State& state, int port) {
  // The first call builds the setup, so publishing and server start-up stay outside the timed
  // loop.
  auto& s = Shared();
  for (auto _ : state) {
    // Fresh counters for each iteration. The threads hold them by reference, so all must be joined
    // before the scope ends.
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kInFlight; ++c) {
      clients.emplace_back([&] {
        // Clients are made anew in each iteration, so connecting and the TLS handshakes are part
        // of the time for both servers. After that a connection carries about 78 GETs (5,000 /
        // 64).
        httplib::SSLClient client("localhost", port);
        client.set_ca_cert_path((s.tls / "ca.pem").c_str());
        client.enable_server_certificate_verification(true);
        client.set_keep_alive(true);
        // Threads draw request numbers from one counter, so a fast connection takes more of them.
        // Each thread stops on its first number past the end, which leaves the counter at 5,064.
        for (int i; (i = next++) < kRequests;) {
          auto res = client.Get(s.paths[static_cast<size_t>(i) % s.paths.size()].c_str());
          if (!res || res->status != 200) ++failed;
        }
      });
    }
    for (auto& t : clients) t.join();
    if (failed) state.SkipWithError("a GET failed");
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_M3cdn(benchmark::State& state) {
  Serve(state, Shared().m3cdn_port);
}
void BM_Nginx(benchmark::State& state) {
  Serve(state, Shared().nginx->Port());
}

BENCHMARK(BM_Nginx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_M3cdn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, [&](const benchsupport::RatioReporter& reporter) {
    const auto throughput = [&](const char* name) {
      const double ns = reporter.Of(name).real_time_ns;
      // The time is for a whole iteration of 5,000 GETs: 250 ms gives 20,000 GETs a second. A
      // benchmark that did not run has time 0 and gets rate 0, for which PrintRatio prints
      // nothing.
      return benchsupport::Rate(ns > 0 ? kRequests * 1e9 / ns : 0, "GETs");
    };
    // Rates are better higher, so 0.5 is a lower bound: 12,000 against 20,000 GETs a second is 0.6
    // and meets it.
    benchsupport::PrintRatio("m3cdn vs nginx throughput, " + std::to_string(kRequests) +
                                 " GETs of 4 KiB objects, " + std::to_string(kInFlight) +
                                 " in flight",
                             throughput("BM_M3cdn"), throughput("BM_Nginx"), 0.5);
  });
}
