// An update of 200 small code files from the update services on loopback
// (client API over HTTP, CDN over HTTPS with a test certificate), against 200
// sequential GETs of the same objects by a bare libcurl loop (one easy
// handle, connection reused), in one run. Goal: the update at most 1.5 times
// the bare loop.
//
// The update runs on the virtual clock, as the runner's --fast: in process
// (the runner's boot scene on an engine, from its creation until the entry
// script quits) and as the m3shell process itself (start-up and shutdown
// included). Each iteration starts from an empty data folder, so every start
// fetches the CDN information, the catalogue, the manifest and all 200 files.
//
// On a disk the update also waits for its flushes (the catalogue, the
// manifest, the preferences, and one batch of code files with their folder
// before their records), which the bare loop does not do. The data folder
// therefore lies in memory (/dev/shm) for the comparison; the same update
// with the data folder on disk is reported beside it. The
// network client alone (the same 200 GETs, each started from the previous
// one's completion, on the virtual clock) shows how much of the update's
// time is the client's own latency per exchange.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/boot_scene.h"
#include "bench/support/bare_curl.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "boot/code_updater.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/crypt.h"
#include "net/network_client_object.h"
#include "tests/boot/publication.h"
#include "tests/boot/update_service.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 200;

// A folder in memory when the system has one, else the temporary folder.
fs::path MemoryFolder(const std::string& name) {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
  return base / (name + "-" + std::to_string(::getpid()));
}

struct Setup {
  Setup() {
    fs::remove_all(memory_data);
    std::string key;
    for (int i = 0; i < 64; ++i) key += static_cast<char>('!' + (i * 13) % 94);
    host::Crypt::SetKey(key);
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < kFiles; ++i)
      files.emplace_back("game/module" + std::to_string(i),
                         "return { id = " + std::to_string(i) + ", text = '" +
                             std::string(400 + i % 200, 'x') + "' }");
    service.Publish(boot_test::Publish(files));
    service.Start();
    for (const auto& [key_name, id] : service.Published().file_ids)
      urls.push_back("https://" + service.CdnHost() + "/objects/" + id);

    fs::create_directories(build() / "resources");
    nlohmann::json config = {{"cryptKey", key},
                             {"environmentName", "test"},
                             {"chinaTestClientApiHost", service.ApiHost()},
                             {"chinaTestCdnHost", service.CdnHost()},
                             {"caFile", service.CaFile()}};
    std::ofstream(build() / "config.json") << config.dump();
    std::ofstream(build() / "entry.lua") << "CS.HostApplication.Quit()\n";
  }
  ~Setup() { fs::remove_all(memory_data); }
  fs::path build() const { return dir / "build"; }
  fs::path disk_data() const { return dir / "data"; }

  const fs::path memory_data = MemoryFolder("m3-boot-bench-data");
  testsupport::TempDir dir;
  boot_test::UpdateService service;
  std::vector<std::string> urls;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BareCurl(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    size_t bytes = 0;
    if (!benchsupport::BareCurlGets(s.service.CaFile(), s.urls, bytes))
      state.SkipWithError("a GET failed");
    benchmark::DoNotOptimize(bytes);
  }
}

// The network client alone: the same 200 GETs one after another, each
// started from the completion of the previous one, on the virtual clock.
void ClientAlone(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineOptions options;
    options.persistent_data_folder = s.memory_data;
    options.clock_mode = engine::ClockMode::Virtual;
    auto engine = std::make_unique<engine::Engine>(options);
    auto client = Tavik::Net::AddNetworkClient(
        *engine, {.test_client_api_host = "", .ca_file = s.service.CaFile()});
    state.ResumeTiming();
    size_t next = 0, done = 0;
    std::function<void()> issue = [&] {
      client->GetAsync(s.urls[next++], [&](Tavik::Net::LuaResponse r) {
        if (r.rcode != 0) state.SkipWithError("a GET failed");
        ++done;
        if (next < s.urls.size()) issue();
      });
    };
    issue();
    while (done < s.urls.size()) engine->Step();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

enum class Start { Fresh, FreshDataOnDisk, EverythingCurrent };

void InProcess(benchmark::State& state, Start start) {
  Setup& s = Shared();
  const fs::path data = start == Start::FreshDataOnDisk ? s.disk_data() : s.memory_data;
  engine::Log::SetConsole(false);
  host::BuildConfig::LoadFromBuildFolder(s.build());
  const int before = s.service.Requests(boot_test::Kind::CodeFile);
  for (auto _ : state) {
    state.PauseTiming();
    if (start != Start::EverythingCurrent) fs::remove_all(data);
    state.ResumeTiming();
    engine::EngineOptions options;
    options.persistent_data_folder = data;
    options.resource_root = s.build() / "resources";
    options.clock_mode = engine::ClockMode::Virtual;
    engine::Engine engine(options);
    app::BuildBootScene(engine, s.build());
    engine.Run();
  }
  engine::Log::SetConsole(true);
  const int fetched = s.service.Requests(boot_test::Kind::CodeFile) - before;
  if (start != Start::EverythingCurrent && fetched != kFiles * static_cast<int>(state.iterations()))
    state.SkipWithError("the update did not fetch every file once");
}

void Runner(benchmark::State& state) {
  Setup& s = Shared();
  const std::string command = std::string(M3SHELL_PATH) + " --build '" + s.build().string() +
                              "' --data '" + s.memory_data.string() +
                              "' --fast --frames 500000000 > /dev/null 2>&1";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(s.memory_data);
    state.ResumeTiming();
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("m3shell failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  Shared();
  benchmark::RegisterBenchmark("BareCurl_200Gets", &BareCurl)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("NetworkClient_200SequentialGets", &ClientAlone)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Update_200Files_InProcess", &InProcess, Start::Fresh)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  // The same start with every file current: what the start costs without the 200 files.
  benchmark::RegisterBenchmark("Start_EverythingCurrent_InProcess", &InProcess,
                               Start::EverythingCurrent)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Update_200Files_InProcess_DataOnDisk", &InProcess,
                               Start::FreshDataOnDisk)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(2);
  benchmark::RegisterBenchmark("Update_200Files_Runner", &Runner)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return benchsupport::RunBenchmarks(argc, argv, [](const benchsupport::RatioReporter& reporter) {
    const auto time = [&](const char* name) { return reporter.Of(name).real_time_ns; };
    using benchsupport::PrintRatio;
    using benchsupport::Time;
    const double bare = time("BareCurl_200Gets");
    const double in_process = time("Update_200Files_InProcess");
    PrintRatio("update in process vs bare libcurl loop", Time(in_process), Time(bare), 1.5);
    PrintRatio("m3shell --fast process vs bare libcurl loop", Time(time("Update_200Files_Runner")),
               Time(bare));
    PrintRatio("network client alone vs bare libcurl loop",
               Time(time("NetworkClient_200SequentialGets")), Time(bare));
    // The start without the 200 files, taken off the update: what one file costs.
    if (const double current = time("Start_EverythingCurrent_InProcess"); current > 0)
      PrintRatio("per file, update vs bare GET", Time((in_process - current) / kFiles),
                 Time(bare / kFiles));
    PrintRatio("update in process, data folder on disk vs bare libcurl loop",
               Time(time("Update_200Files_InProcess_DataOnDisk")), Time(bare));
  });
}
