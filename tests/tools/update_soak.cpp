// The crash campaign of the code update: every trial publishes a new version
// of a few hundred modules, starts the runner, kills it with SIGKILL at a
// random moment of the update, then runs it again to the end. After every
// trial the game must run the new version, every stored code file must be
// the published object of its key or absent, and no start may fail. Right
// after each kill, every code file the preferences record as stored must be
// there, whole, and the object its record names.
//
//   update_soak --m3shell PATH --m3cdn PATH [--trials N] [--files N] [--seed N]
//               [--concurrent N]   (maxConcurrentDownloads, default 1)
//
// Prints the trials, the kill moments by phase and the failures; exit status
// 1 when a trial failed.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cdn/object_id.h"
#include "engine/preferences.h"
#include "host/build_config.h"
#include "host/code_store.h"
#include "tests/tools/child_process.h"
#include "tests/tools/pipeline_fixture.h"
#include "tools/code_build.h"

namespace {

namespace fs = std::filesystem;
using tools_test::ChildProcess;

struct Settings {
  std::string m3shell, m3cdn;
  int trials = 200;
  int files = 300;
  int concurrent = 1;
  unsigned seed = std::random_device{}();
};

// The end of a long output, for a failure report.
std::string Tail(const std::string& output) {
  return output.size() <= 3000 ? output : "..." + output.substr(output.size() - 3000);
}

// The log line that begins each phase of an update after the start-up.
constexpr std::pair<const char*, const char*> kPhaseMarkers[] = {
    {"Start Download Catalogue SHA-1", "CDN information"},
    {"Download Start: Catalogue", "catalogue"},
    {"Download Start: Md5-File", "code manifest"},
    {"Download Start: game/", "code files"},
    {"Download Code Finish", "entry script"},
};

// Where a run was when it was killed, from what it had logged by then.
std::string PhaseOf(const std::string& output) {
  const char* phase = "start-up";
  size_t latest = 0;
  for (const auto& [marker, name] : kPhaseMarkers) {
    const size_t at = output.rfind(marker);
    if (at != std::string::npos && at >= latest) {
      latest = at;
      phase = name;
    }
  }
  return phase;
}

class Campaign {
 public:
  explicit Campaign(Settings settings)
      : s_(std::move(settings)),
        root_(fs::temp_directory_path() / ("m3-soak-" + std::to_string(::getpid()))),
        random_(s_.seed) {}
  ~Campaign() {
    server_.reset();  // stopped before its folder goes
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  int Run() {
    Prepare();
    // When each phase begins in an update of a new version: every trial
    // picks a phase, then a moment inside it, so short phases are hit too.
    Publish("calibration");
    std::vector<double> bounds_ms = {0};
    double full_ms = 0;
    {
      ChildProcess run(ShellArgs());
      const auto start = std::chrono::steady_clock::now();
      auto since = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
      };
      size_t next = 0;
      while (run.Running()) {
        const std::string so_far = run.Output();
        while (next < std::size(kPhaseMarkers) &&
               so_far.find(kPhaseMarkers[next].first) != std::string::npos) {
          bounds_ms.push_back(since());
          ++next;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      full_ms = since();
      const std::string output = run.Output();
      if (run.Wait() != 0 || next != std::size(kPhaseMarkers) ||
          output.find("entry: all modules at calibration") == std::string::npos) {
        std::printf("the calibration run failed:\n%s\n", Tail(output).c_str());
        return 1;
      }
    }
    bounds_ms.push_back(full_ms);
    bounds_ms.push_back(1.1 * full_ms);  // a window after the end
    std::uniform_int_distribution<size_t> window(0, bounds_ms.size() - 2);
    for (int trial = 0; trial < s_.trials; ++trial) {
      Publish("v" + std::to_string(trial + 1));
      const size_t w = window(random_);
      const double kill_ms =
          std::uniform_real_distribution<double>(bounds_ms[w], bounds_ms[w + 1])(random_);
      std::string phase;
      {
        ChildProcess victim(ShellArgs());
        std::this_thread::sleep_for(
            std::chrono::microseconds(static_cast<int64_t>(kill_ms * 1000)));
        const std::string so_far = victim.Output();
        if (victim.Running()) {
          victim.Signal(SIGKILL);
          phase = PhaseOf(so_far);
        } else {
          phase = "after the end";
        }
      }
      ++phases_[phase];
      CheckRecords(trial, phase);
      Check(trial, phase);
      if (trial % 20 == 19) {
        std::printf("%d trials done\n", trial + 1);
        std::fflush(stdout);
      }
    }
    std::printf(
        "trials: %d (seed %u, %d modules each, %d downloads at once, an update takes %.0f ms)\n",
        s_.trials, s_.seed, s_.files, s_.concurrent, full_ms);
    std::printf("kill moments by phase:\n");
    for (const auto& [phase, count] : phases_) std::printf("  %-16s %d\n", phase.c_str(), count);
    std::printf("failures: %d\n", failures_);
    return failures_ == 0 ? 0 : 1;
  }

 private:
  void Prepare() {
    const std::string key = host_test::GenerateKey();
    fs::create_directories(build_);
    fs::create_directories(cdn_);
    std::ofstream(build_ / "config.json") << nlohmann::json{{"cryptKey", key}}.dump();
    host::BuildConfig::LoadFromBuildFolder(build_);
    // The build ships version "build" of every module.
    WriteSources("build");
    tools::WriteBuildResources(tools::ReadLuaSources(source_), build_ / "resources");
    std::ofstream(build_ / "entry.lua")
        << "local version = require('game.version')\n"
        << "for i = 0, " << s_.files - 1 << " do\n"
        << "  local got = require(string.format('game.m%03d', i))\n"
        << "  if got ~= version then error('module ' .. i .. ' is ' .. got .. ', not ' .. "
           "version) end\n"
        << "end\n"
        << "print('entry: all modules at ' .. version)\n"
        << "CS.HostApplication.Quit()\n";
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{s_.m3cdn, "--cdn", cdn_.string(), "--api-port", "0", "--cdn-port",
                                 "0", "--tls-dir", (root_ / "tls").string()});
    const std::string banner = server_->WaitForOutput("CA file");
    if (banner.find("CA file") == std::string::npos)
      throw std::runtime_error("m3cdn did not start: " + banner);
    auto port = [&](const char* label) {
      return std::stoi(banner.substr(banner.find(':', banner.find(label)) + 1));
    };
    const nlohmann::json config = {
        {"cryptKey", key},
        {"environmentName", "test"},
        {"chinaTestClientApiHost", "127.0.0.1:" + std::to_string(port("api on"))},
        {"chinaTestCdnHost", "localhost:" + std::to_string(port("objects on"))},
        {"caFile", (root_ / "tls" / "ca.pem").string()},
        {"maxConcurrentDownloads", s_.concurrent}};
    std::ofstream(build_ / "config.json") << config.dump();
  }

  void WriteSources(const std::string& version) {
    tools_test::WriteFile(source_ / "game" / "version.lua", "return '" + version + "'\n");
    for (int i = 0; i < s_.files; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "m%03d.lua", i);
      // A few hundred bytes each, different in every version.
      tools_test::WriteFile(
          source_ / "game" / name,
          "-- " + std::string(200 + (i * 37) % 400, '-') + "\nreturn '" + version + "'\n");
    }
  }

  void Publish(const std::string& version) {
    version_ = version;
    WriteSources(version_);
    tools::PublishOptions options;
    options.cdn = cdn_;
    const auto result = tools::Publish(tools::ReadLuaSources(source_), options);
    catalogue_.clear();
    for (const auto& [k, v] :
         tools_test::ClientReads(tools_test::ReadFile(cdn_ / "objects" / result.version.catalogue)))
      catalogue_[k] = v;
  }

  // A real clock at a high frame rate: one download starts per frame, and
  // the time limit is only a hang guard (the entry script quits).
  std::vector<std::string> ShellArgs() const {
    return {s_.m3shell, "--build", build_.string(), "--data", data_.string(),
            "--fps",    "1000",    "--seconds",     "120"};
  }
  std::pair<int, std::string> Shell() {
    std::vector<std::string> guarded = {"/usr/bin/timeout", "-k", "5", "120"};
    const auto args = ShellArgs();
    guarded.insert(guarded.end(), args.begin(), args.end());
    ChildProcess run(guarded);
    const int code = run.Wait();
    return {code, run.Output()};
  }

  void Fail(int trial, const std::string& phase, const std::string& what) {
    ++failures_;
    std::printf("trial %d (killed in %s): %s\n", trial + 1, phase.c_str(), what.c_str());
  }

  // What the killed run left: a record names only a whole file of its object.
  void CheckRecords(int trial, const std::string& phase) {
    const engine::Preferences prefs(data_ / "preferences.json");
    for (const auto& [key, id] : catalogue_) {
      if (key.rfind("Scripts/game/", 0) != 0) continue;
      const std::string module = key.substr(8);
      const std::string recorded = prefs.GetString(module);
      if (recorded.empty()) continue;
      const auto stored = host::ReadStoredFile(host::CodeStoreFile(data_, module));
      if (!stored) return Fail(trial, phase, "the record of " + module + " names no file");
      if (cdn::ObjectIdOf(*stored) != recorded)
        return Fail(trial, phase, "the stored " + module + " is not the object its record names");
    }
  }

  void Check(int trial, const std::string& phase) {
    const auto [code, output] = Shell();
    if (code != 0) return Fail(trial, phase, "the start after the kill failed:\n" + Tail(output));
    if (output.find("entry: all modules at " + version_) == std::string::npos)
      return Fail(trial, phase, "the game does not run " + version_ + ":\n" + Tail(output));
    for (const auto& [key, id] : catalogue_) {
      if (key.rfind("Scripts/game/", 0) != 0) continue;
      const auto stored = host::ReadStoredFile(host::CodeStoreFile(data_, key.substr(8)));
      if (stored && cdn::ObjectIdOf(*stored) != id)
        return Fail(trial, phase, "the stored " + key + " is not the published object " + id);
    }
  }

  Settings s_;
  fs::path root_;
  fs::path build_ = root_ / "build";
  fs::path source_ = root_ / "lua";
  fs::path cdn_ = root_ / "cdn";
  fs::path data_ = root_ / "data";
  std::mt19937 random_;
  std::unique_ptr<ChildProcess> server_;
  std::string version_;
  std::map<std::string, std::string> catalogue_;
  std::map<std::string, int> phases_;
  int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i], value = argv[i + 1];
    if (name == "--m3shell") {
      settings.m3shell = value;
    } else if (name == "--m3cdn") {
      settings.m3cdn = value;
    } else if (name == "--trials") {
      settings.trials = std::stoi(value);
    } else if (name == "--files") {
      settings.files = std::stoi(value);
    } else if (name == "--concurrent") {
      settings.concurrent = std::stoi(value);
    } else if (name == "--seed") {
      settings.seed = static_cast<unsigned>(std::stoul(value));
    } else {
      std::fprintf(stderr, "update_soak: unknown option %s\n", name.c_str());
      return 2;
    }
  }
  if (argc % 2 == 0 || settings.m3shell.empty() || settings.m3cdn.empty() || settings.trials < 1 ||
      settings.files < 1 || settings.files > 1000 || settings.concurrent < 1 ||
      settings.concurrent > 64) {
    std::fprintf(stderr,
                 "usage: update_soak --m3shell PATH --m3cdn PATH [--trials N] [--files 1-1000] "
                 "[--seed N] [--concurrent 1-64]\n");
    return 2;
  }
  try {
    return Campaign(settings).Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "update_soak: %s\n", e.what());
    return 1;
  }
}
