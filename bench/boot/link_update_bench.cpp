// The update of 200 small code files over links of 0, 50 and 150 ms round
// trip (the update services on loopback behind an emulated link: every
// answer a round trip late, 10 Mbit/s shared by all answers on the slow
// links), each against its baseline in the same run:
//
// - one file at a time (maxConcurrentDownloads 1) against 200 sequential
//   GETs of the same objects by a bare libcurl loop over the same link (one
//   easy handle, connection reused). Goals: at most 2x at 0 ms, at most 1.2x
//   at 50 and 150 ms.
// - eight at a time against the ideal: ceil(200 / 8) round trips plus the
//   transfer time of every body at the bandwidth. Goal: at most 1.5x (at
//   0 ms the ideal is nothing; the update is set against the bare loop).
// - the data folder on disk against one in memory (/dev/shm), per file:
//   each update less a start with every file current, over 200. Goal: at
//   most 3x.
//
// Also the time of a 300-module update at 50 and 150 ms, one and eight at a
// time. The update runs in process on the virtual clock, as the runner's
// --fast, from an empty data folder (CDN information, catalogue, manifest,
// then every file). The emulated link delays answers, not connection set-up:
// on a real link each new connection costs its handshakes' round trips too.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>

#include "app/boot_scene.h"
#include "bench/support/bare_curl.h"
#include "bench/support/ratio_printer.h"
#include "bench/support/ratio_reporter.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/crypt.h"
#include "tests/boot/publication.h"
#include "tests/boot/update_service.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kFiles = 200;
constexpr int kLargeUpdate = 300;
constexpr int kConcurrent = 8;

struct Link {
  const char* name;
  tools::LinkProfile profile;
};
const Link kLinks[] = {{"0ms", {milliseconds(0), 0}},
                       {"50ms", {milliseconds(50), 10000}},
                       {"150ms", {milliseconds(150), 10000}}};

std::string Key() {
  std::string key;
  for (int i = 0; i < 64; ++i) key += static_cast<char>('!' + (i * 13) % 94);
  return key;
}

// A folder in memory when the system has one, else the temporary folder.
fs::path MemoryFolder(const std::string& name) {
  std::error_code ec;
  const fs::path shm = "/dev/shm";
  const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
  return base / (name + "-" + std::to_string(::getpid()));
}

// The services behind one link, publishing `files` modules, with a build
// for each download limit.
struct LinkSetup {
  LinkSetup(const Link& link, int files)
      : memory_data(
            MemoryFolder("m3-link-bench-" + std::string(link.name) + "-" + std::to_string(files))) {
    fs::remove_all(memory_data);
    std::vector<std::pair<std::string, std::string>> sources;
    for (int i = 0; i < files; ++i)
      sources.emplace_back("game/module" + std::to_string(i),
                           "return { id = " + std::to_string(i) + ", text = '" +
                               std::string(400 + i % 200, 'x') + "' }");
    service.SetLink(link.profile);
    service.Publish(boot_test::Publish(sources));
    service.Start();
    for (const auto& [key, id] : service.Published().file_ids) {
      urls.push_back("https://" + service.CdnHost() + "/objects/" + id);
      body_bytes += service.Published().objects.at(id).size();
    }
    for (int limit : {1, kConcurrent}) {
      const fs::path build = Build(limit);
      fs::create_directories(build / "resources");
      const nlohmann::json config = {{"cryptKey", Key()},
                                     {"environmentName", "test"},
                                     {"chinaTestClientApiHost", service.ApiHost()},
                                     {"chinaTestCdnHost", service.CdnHost()},
                                     {"caFile", service.CaFile()},
                                     {"maxConcurrentDownloads", limit}};
      std::ofstream(build / "config.json") << config.dump();
      std::ofstream(build / "entry.lua") << "CS.HostApplication.Quit()\n";
    }
  }
  ~LinkSetup() { fs::remove_all(memory_data); }
  fs::path Build(int limit) const { return dir / ("build-" + std::to_string(limit)); }
  fs::path DiskData() const { return dir / "data"; }

  const fs::path memory_data;
  testsupport::TempDir dir;
  boot_test::UpdateService service;
  std::vector<std::string> urls;
  size_t body_bytes = 0;
};

LinkSetup& Shared(size_t link, int files = kFiles) {
  static std::map<std::pair<size_t, int>, std::unique_ptr<LinkSetup>> setups;
  auto& setup = setups[{link, files}];
  if (!setup) setup = std::make_unique<LinkSetup>(kLinks[link], files);
  return *setup;
}

void BareCurl(benchmark::State& state, size_t link) {
  LinkSetup& s = Shared(link);
  for (auto _ : state) {
    size_t bytes = 0;
    if (!benchsupport::BareCurlGets(s.service.CaFile(), s.urls, bytes))
      state.SkipWithError("a GET failed");
    benchmark::DoNotOptimize(bytes);
  }
}

struct Run {
  size_t link;
  int limit = 1;
  bool on_disk = false;
  bool fresh = true;  // else every file is current
  int files = kFiles;
};

void Update(benchmark::State& state, Run run) {
  LinkSetup& s = Shared(run.link, run.files);
  const fs::path data = run.on_disk ? s.DiskData() : s.memory_data;
  engine::Log::SetConsole(false);
  host::BuildConfig::LoadFromBuildFolder(s.Build(run.limit));
  const int before = s.service.Requests(boot_test::Kind::CodeFile);
  if (!run.fresh) {  // one update first (eight at a time), so that every file is current
    fs::remove_all(data);
    host::BuildConfig::LoadFromBuildFolder(s.Build(kConcurrent));
    engine::EngineOptions options;
    options.persistent_data_folder = data;
    options.resource_root = s.Build(kConcurrent) / "resources";
    options.clock_mode = engine::ClockMode::Virtual;
    engine::Engine engine(options);
    app::BuildBootScene(engine, s.Build(kConcurrent));
    engine.Run();
    host::BuildConfig::LoadFromBuildFolder(s.Build(run.limit));
  }
  const int after_warm_up = s.service.Requests(boot_test::Kind::CodeFile);
  for (auto _ : state) {
    state.PauseTiming();
    if (run.fresh) fs::remove_all(data);
    state.ResumeTiming();
    engine::EngineOptions options;
    options.persistent_data_folder = data;
    options.resource_root = s.Build(run.limit) / "resources";
    options.clock_mode = engine::ClockMode::Virtual;
    engine::Engine engine(options);
    app::BuildBootScene(engine, s.Build(run.limit));
    engine.Run();
  }
  engine::Log::SetConsole(true);
  const int fetched = s.service.Requests(boot_test::Kind::CodeFile) - after_warm_up;
  const int expected = run.fresh ? run.files * static_cast<int>(state.iterations()) : 0;
  if (fetched != expected || (!run.fresh && after_warm_up - before != run.files))
    state.SkipWithError("the update did not fetch what it should");
}

std::string Name(const char* what, size_t link) {
  return std::string(what) + "/" + kLinks[link].name;
}

// The slow links take seconds an update: one iteration each.
benchmark::internal::Benchmark* Register(const std::string& name, size_t link, auto&& fn) {
  auto* b =
      benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
  if (kLinks[link].profile.round_trip.count() > 0) b->Iterations(1);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  host::Crypt::SetKey(Key());
  for (size_t link = 0; link < std::size(kLinks); ++link) {
    Register(Name("BareCurl_200Gets", link), link,
             [link](benchmark::State& st) { BareCurl(st, link); });
    Register(Name("Update_200Files_OneAtATime", link), link,
             [link](benchmark::State& st) { Update(st, {.link = link}); });
    Register(Name("Update_200Files_EightAtATime", link), link,
             [link](benchmark::State& st) { Update(st, {.link = link, .limit = kConcurrent}); });
    Register(Name("Start_EverythingCurrent", link), link,
             [link](benchmark::State& st) { Update(st, {.link = link, .fresh = false}); });
    Register(Name("Update_200Files_OneAtATime_DataOnDisk", link), link,
             [link](benchmark::State& st) { Update(st, {.link = link, .on_disk = true}); });
    Register(Name("Start_EverythingCurrent_DataOnDisk", link), link, [link](benchmark::State& st) {
      Update(st, {.link = link, .on_disk = true, .fresh = false});
    });
    if (kLinks[link].profile.round_trip.count() == 0) continue;
    for (int limit : {1, kConcurrent})
      Register(
          Name(limit == 1 ? "Update_300Files_OneAtATime" : "Update_300Files_EightAtATime", link),
          link, [link, limit](benchmark::State& st) {
            Update(st, {.link = link, .limit = limit, .files = kLargeUpdate});
          });
  }
  return benchsupport::RunBenchmarks(argc, argv, [](const benchsupport::RatioReporter& reporter) {
    using benchsupport::PrintRatio;
    using benchsupport::Time;
    for (size_t link = 0; link < std::size(kLinks); ++link) {
      const auto time = [&](const char* what) {
        return reporter.Of(Name(what, link)).real_time_ns;
      };
      const tools::LinkProfile& profile = kLinks[link].profile;
      const bool slow = profile.round_trip.count() > 0;
      benchsupport::PrintHeading(std::string("round trip ") + kLinks[link].name);
      const double bare = time("BareCurl_200Gets");
      PrintRatio("one at a time vs bare libcurl loop", Time(time("Update_200Files_OneAtATime")),
                 Time(bare), slow ? 1.2 : 2.0);
      const double concurrent = time("Update_200Files_EightAtATime");
      if (slow) {
        const double round_trips = std::ceil(static_cast<double>(kFiles) / kConcurrent);
        const double ideal_ns =
            round_trips * 1e6 * static_cast<double>(profile.round_trip.count()) +
            1e3 * static_cast<double>(profile.TransferTime(Shared(link).body_bytes).count());
        PrintRatio("eight at a time vs ideal (ceil(200/8) round trips + transfer)",
                   Time(concurrent), Time(ideal_ns), 1.5);
      } else {
        PrintRatio("eight at a time vs bare libcurl loop", Time(concurrent), Time(bare));
      }
      const double memory_each =
          (time("Update_200Files_OneAtATime") - time("Start_EverythingCurrent")) / kFiles;
      const double disk_each = (time("Update_200Files_OneAtATime_DataOnDisk") -
                                time("Start_EverythingCurrent_DataOnDisk")) /
                               kFiles;
      PrintRatio("per file, data folder on disk vs in memory", Time(disk_each), Time(memory_each),
                 3.0);
      if (slow) {
        benchsupport::PrintFigure("300-module update, one at a time",
                                  Time(time("Update_300Files_OneAtATime")));
        benchsupport::PrintFigure("300-module update, eight at a time",
                                  Time(time("Update_300Files_EightAtATime")));
      }
    }
  });
}
