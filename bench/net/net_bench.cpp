// Throughput of NetworkClient beside a bare libcurl multi loop against the same
// loopback server, and the peak memory of one large download.
//
// Throughput: 5,000 GETs of 1 KiB, at most 64 in flight. The client's
// completions are drained by Engine::Step on the virtual clock; the bare loop
// drives one multi handle on the calling thread. Each iteration runs both arms
// back to back; the counters give requests per second of each and the ratio
// client / bare (goal: at least 0.8), which the report prints after the table.
//
// Memory: one 64 MiB download in a child process; the rise of its resident
// set's high-water mark during the download, divided by the body size
// (goal: at most 2.5). Once with a declared length, once chunked.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "net/network_client_object.h"
#include "tests/net/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRequests = 5000;
constexpr int kInFlight = 64;
constexpr size_t kSmallBody = 1024;
// The shift is done in size_t and gives 67,108,864 bytes.
constexpr size_t kLargeBody = size_t{64} << 20;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ---------------------------------------------------------------- arms

double ClientRequestsPerSecond(const std::string& url, const std::filesystem::path& folder) {
  // The engine and the client are built before the clock starts, so their setup does not count
  // against the client arm.
  engine::EngineOptions options;
  options.persistent_data_folder = folder;
  options.clock_mode = engine::ClockMode::Virtual;
  engine::Engine engine(options);
  auto client = Tavik::Net::AddNetworkClient(engine, {});

  int issued = 0, done = 0, failed = 0;
  // Each completion issues the next request, so the number in flight stays at 64 until all are
  // issued: after k completions 64 + k have gone out, 5,000 is reached at k = 4,936, and the last
  // 64 completions issue nothing. It is a std::function because the lambda has to name itself. The
  // callbacks hold references to these locals, so the function must not return while a request is
  // outstanding.
  std::function<void()> issue = [&] {
    ++issued;
    client->GetAsync(url, [&](Tavik::Net::LuaResponse r) {
      ++done;
      // A failed exchange still counts as done, so the loop ends; the failure is thrown only after
      // every callback has run.
      if (r.rcode != 0 || r.content.size() != kSmallBody) ++failed;
      if (issued < kRequests) issue();
    });
  };
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kInFlight; ++i) issue();
  while (done < kRequests) engine.Step();
  const double seconds = Seconds(start);
  if (failed) throw std::runtime_error("client exchanges failed");
  return kRequests / seconds;
}

// libcurl may deliver a body in several pieces, hence the append. Returning any count other than
// size * count would make it abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

double BareRequestsPerSecond(const std::string& url) {
  // Lives on the heap because libcurl keeps the address of body for the whole transfer.
  struct Transfer {
    CURL* easy;
    std::string body;
  };
  CURLM* multi = curl_multi_init();
  int issued = 0, done = 0, failed = 0;
  auto issue = [&] {
    ++issued;
    auto* t = new Transfer{curl_easy_init(), {}};
    curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, &t->body);
    // Lets the completion loop get from a finished easy handle back to its Transfer.
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t);
    curl_multi_add_handle(multi, t->easy);
  };
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kInFlight; ++i) issue();
  while (done < kRequests) {
    int running = 0;
    // Does not block. The running count is ignored, since done decides when the loop ends.
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      // The result is read before the handle is removed, because removing it invalidates msg. The
      // Transfer is deleted last, as the handle points into it until cleanup.
      if (msg->data.result != CURLE_OK || t->body.size() != kSmallBody) ++failed;
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
      delete t;
      ++done;
      // Only adds the handle to the multi; a later curl_multi_perform moves it along.
      if (issued < kRequests) issue();
    }
    // Sleeps until a socket is ready or a timeout is due, at most a second, instead of spinning.
    // It is skipped after the last completion, when nothing is left to wait for.
    if (done < kRequests) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Taken before the multi handle is cleaned up, so closing its connections is not timed.
  const double seconds = Seconds(start);
  curl_multi_cleanup(multi);
  if (failed) throw std::runtime_error("bare exchanges failed");
  return kRequests / seconds;
}

void BM_Get1KiB_ClientBesideBareCurl(benchmark::State& state) {
  // Declared before the server, whose handler refers to it, so it is destroyed after the server.
  const std::string body(kSmallBody, 'k');
  net_test::LoopbackServer server;
  server.Routes().Get("/1k", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/octet-stream");
  });
  server.Start();
  const std::string url = server.Url("/1k");
  testsupport::TempDir folder;

  // The arms alternate, and swap order every round, so drifts in machine load
  // fall on both alike.
  double client_total = 0, bare_total = 0;
  int rounds = 0;
  for (auto _ : state) {
    if (rounds % 2 == 0) {
      bare_total += BareRequestsPerSecond(url);
      client_total += ClientRequestsPerSecond(url, folder.Path() / "persistent");
    } else {
      client_total += ClientRequestsPerSecond(url, folder.Path() / "persistent");
      bare_total += BareRequestsPerSecond(url);
    }
    ++rounds;
  }
  state.counters["bare_req_per_s"] = bare_total / rounds;
  state.counters["client_req_per_s"] = client_total / rounds;
  // The ratio of the sums equals the ratio of the two averages above, as the number of rounds
  // cancels out.
  state.counters["client_over_bare"] = client_total / bare_total;
  state.SetItemsProcessed(int64_t{2} * kRequests * rounds);
}
// Ten rounds is an even number, so each arm goes first five times.
BENCHMARK(BM_Get1KiB_ClientBesideBareCurl)->Unit(benchmark::kMillisecond)->Iterations(10);

// ---------------------------------------------------------------- memory

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Runs in the child: returns the high-water rise in bytes, or -1.
long ChildDownload(int port, bool chunked) {
  testsupport::TempDir folder;
  engine::EngineOptions options;
  options.persistent_data_folder = folder.Path() / "persistent";
  engine::Engine engine(options);
  auto client = Tavik::Net::AddNetworkClient(engine, {});
  const std::string url =
      "http://127.0.0.1:" + std::to_string(port) + (chunked ? "/chunked" : "/declared");

  // Reset the high-water mark to the current resident set.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  // Read once the engine and client exist, so their own memory is not part of the rise.
  const long baseline_kib = StatusKiB("VmRSS:");
  std::optional<Tavik::Net::LuaResponse> got;
  // Moved rather than copied, since a second 64 MiB body would raise the very peak being measured.
  client->GetAsync(url, [&](Tavik::Net::LuaResponse r) { got = std::move(r); });
  while (!got) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const long peak_kib = StatusKiB("VmHWM:");
  if (got->rcode != 0 || got->content.size() != kLargeBody) return -1;
  return (peak_kib - baseline_kib) * 1024;
}

void BM_PeakMemory64MiB(benchmark::State& state) {
  const bool chunked = state.range(0) != 0;
  double ratio = 0;
  for (auto _ : state) {
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    // Forks before the body and the server are created, so the child inherits neither. The port is
    // not known yet at this point, which is why it travels through a pipe.
    const pid_t pid = ::fork();
    if (pid == 0) {
      int port = 0;
      long rise = -1;
      // Blocks until the parent has started its server and sent the port. On a short read rise
      // stays -1, which the parent reports as a failed download.
      if (::read(to_child[0], &port, sizeof port) == sizeof port)
        rise = ChildDownload(port, chunked);
      (void)!::write(from_child[1], &rise, sizeof rise);
      ::_exit(0);
    }
    // The server lives in the parent so its copy of the body is not counted.
    const std::string body(kLargeBody, 'm');
    net_test::LoopbackServer server;
    server.Routes().Get("/declared", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/octet-stream");
    });
    server.Routes().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            // Sends pieces of 262,144 bytes, so the body takes 256 of them if each is full; min
            // keeps the last one within the body.
            const size_t n = std::min<size_t>(256 << 10, body.size() - offset);
            sink.write(body.data() + offset, n);
            if (offset + n == body.size()) sink.done();
            return true;
          });
    });
    server.Start();
    const int port = server.Port();
    (void)!::write(to_child[1], &port, sizeof port);
    long rise = -1;
    (void)!::read(from_child[0], &rise, sizeof rise);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) ::close(fd);
    if (rise < 0) {
      state.SkipWithError("download failed");
      return;
    }
    // A rise of 100,663,296 bytes (96 MiB) gives 1.5.
    ratio = static_cast<double>(rise) / kLargeBody;
  }
  state.counters["peak_over_body"] = ratio;
  state.SetLabel(chunked ? "chunked" : "declared length");
}
BENCHMARK(BM_PeakMemory64MiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintRatios(const benchsupport::RatioReporter& reporter) {
  const auto get = reporter.Of("BM_Get1KiB_ClientBesideBareCurl");
  benchsupport::PrintRatio(std::to_string(kRequests) + " GETs of 1 KiB, " +
                               std::to_string(kInFlight) +
                               " in flight, NetworkClient vs bare libcurl multi loop",
                           benchsupport::Rate(get.Counter("client_req_per_s"), "requests"),
                           benchsupport::Rate(get.Counter("bare_req_per_s"), "requests"), 0.8);
  for (const auto& [arg, body] : {std::pair{"0", "declared length"}, std::pair{"1", "chunked"}}) {
    const double peak_over_body =
        reporter.Of(std::string("BM_PeakMemory64MiB/") + arg).Counter("peak_over_body");
    // The counter holds only the ratio, so it is multiplied back into bytes: 1.5 is shown as 96
    // MiB against 64 MiB.
    benchsupport::PrintRatio(
        std::string("one 64 MiB download, ") + body + ", resident-set rise vs body",
        benchsupport::Bytes(peak_over_body * static_cast<double>(kLargeBody)),
        benchsupport::Bytes(static_cast<double>(kLargeBody)), 2.5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunBenchmarks(argc, argv, PrintRatios);
}
