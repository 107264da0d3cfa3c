// Bytes on the wire of a code update, with and without the gzip twins: the
// demo's update (demo/source as the build ships it, then demo/update
// published over it, as scripts/run-demo.sh does) and a new version of a
// generated game of 300 modules. The objects an update fetches (catalogue,
// code manifest, every module whose object changed) are fetched from m3cdn
// in process over one kept-alive HTTPS connection, by libcurl as the
// network client sets it up; what is counted is HTTP: the request heads
// sent, the answer heads and the bodies as they came (compressed or not),
// without TLS and TCP framing. Counters per row; gzip_vs_plain is the ratio
// of the two codings in the same run.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "cdn/lua_table.h"
#include "engine/io/whole_file.h"
#include "host/build_config.h"
#include "tools/cdn_folder.h"
#include "tools/cdn_publish.h"
#include "tools/dev_cdn_server.h"
#include "tools/lua_sources.h"

namespace {

namespace fs = std::filesystem;

struct Wire {
  uint64_t sent = 0;     // request heads
  uint64_t heads = 0;    // answer heads
  uint64_t bodies = 0;   // answer bodies as they came
  uint64_t decoded = 0;  // the objects' bytes
  size_t objects = 0;
  uint64_t Total() const { return sent + heads + bodies; }
};

// module path -> source; a game of n modules of 1 to 6 KiB of varied Lua.
std::vector<tools::LuaSource> GeneratedGame(int modules, int version) {
  std::vector<tools::LuaSource> sources;
  for (int i = 0; i < modules; ++i) {
    std::string code = "-- game module " + std::to_string(i) + ", version " +
                       std::to_string(version) + "\nlocal M = {}\n";
    const size_t size = 1024 + static_cast<size_t>((i * 7919) % 5120);
    for (int f = 0; code.size() < size; ++f) {
      const std::string name = "step" + std::to_string(f) + "_" + std::to_string(i);
      code += "function M." + name + "(board, cell)\n  local value = board:Get(cell.x + " +
              std::to_string(f % 9) + ", cell.y)\n  if value > " + std::to_string(version + f) +
              " then\n    return M.combo(\"" + name + "\", value * " + std::to_string(i % 13) +
              ")\n  end\n  return nil\nend\n";
    }
    code += "return M\n";
    const std::string path = "game/part" + std::to_string(i / 50) + "/m" + std::to_string(i);
    sources.push_back({path + ".lua", path, std::move(code)});
  }
  return sources;
}

struct Update {
  fs::path cdn;
  std::vector<std::string> fetched;  // object ids, in the order an update asks
};

// Publishes the build's version then the update's, and lists what an update
// from the first to the second fetches.
Update Prepare(const fs::path& cdn, const std::vector<tools::LuaSource>& shipped,
               const std::vector<tools::LuaSource>& next) {
  fs::remove_all(cdn);
  tools::PublishOptions options;
  options.cdn = cdn;
  const auto before = tools::PrepareContent(shipped);
  tools::Publish(shipped, options);
  const auto after = tools::Publish(next, options);
  const tools::CdnFolder folder(cdn);
  cdn::LuaTableDictionary old_catalogue, new_catalogue;
  cdn::LuaTableToDictionary(before.catalogue_text, old_catalogue);
  cdn::LuaTableToDictionary(engine::ReadExistingFile(folder.Object(after.version.catalogue)),
                            new_catalogue);
  Update update{cdn, {after.version.catalogue}};
  for (const auto& [key, id] : new_catalogue.Entries()) {
    const std::string_view* old = old_catalogue.Find(key);
    if (key == "Scripts/CdnResourceMd5.lua" || !old || *old != id) update.fetched.emplace_back(id);
  }
  return update;
}

size_t Discard(char*, size_t size, size_t count, void* decoded) {
  *static_cast<uint64_t*>(decoded) += size * count;
  return size * count;
}

Wire Fetch(const std::string& prefix, const std::string& ca_file,
           const std::vector<std::string>& ids, bool gzip) {
  Wire wire;
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &wire.decoded);
  if (gzip) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
  for (const auto& id : ids) {
    const std::string url = prefix + id;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK ||
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
      throw std::runtime_error("GET " + url + " failed");
    curl_off_t body = 0;
    long heads = 0, sent = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &body);
    curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &heads);
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &sent);
    wire.bodies += static_cast<uint64_t>(body);
    wire.heads += static_cast<uint64_t>(heads);
    wire.sent += static_cast<uint64_t>(sent);
    ++wire.objects;
  }
  curl_easy_cleanup(easy);
  return wire;
}

struct Setup {
  fs::path root = fs::temp_directory_path() / ("m3-wire-bench-" + std::to_string(::getpid()));
  std::map<std::string, Update> updates;
  std::unique_ptr<tools::DevCdnServer> server;

  Setup() {
    host::BuildConfig::LoadFromBuildFolder(fs::path(M3_SOURCE_DIR) / "demo");
    const auto shipped = tools::ReadLuaSources(fs::path(M3_SOURCE_DIR) / "demo" / "source");
    std::map<std::string, tools::LuaSource> next;
    for (const auto& s : shipped) next[s.module_path] = s;
    for (const auto& s : tools::ReadLuaSources(fs::path(M3_SOURCE_DIR) / "demo" / "update"))
      next[s.module_path] = s;
    std::vector<tools::LuaSource> demo_next;
    for (auto& [path, s] : next) demo_next.push_back(s);
    updates["demo"] = Prepare(root / "demo", shipped, demo_next);
    updates["game300"] = Prepare(root / "game300", GeneratedGame(300, 1), GeneratedGame(300, 2));
    curl_global_init(CURL_GLOBAL_DEFAULT);
  }
  ~Setup() {
    server.reset();
    fs::remove_all(root);
  }
  Wire Measure(const std::string& name, bool gzip) {
    const Update& update = updates.at(name);
    tools::DevCdnOptions options;
    options.cdn = update.cdn;
    options.api_port = 0;
    options.cdn_port = 0;
    options.tls_folder = root / "tls";
    server = std::make_unique<tools::DevCdnServer>(options, nullptr);
    server->Start();
    const Wire wire = Fetch("https://localhost:" + std::to_string(server->CdnPort()) + "/objects/",
                            server->Tls().ca_file.string(), update.fetched, gzip);
    server.reset();
    return wire;
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_WireBytes(benchmark::State& state, const std::string& name) {
  Wire plain, gzip;
  for (auto _ : state) {
    plain = Shared().Measure(name, false);
    gzip = Shared().Measure(name, true);
  }
  if (plain.decoded != gzip.decoded) state.SkipWithError("the decoded bytes differ");
  state.counters["objects"] = static_cast<double>(plain.objects);
  state.counters["object_bytes"] = static_cast<double>(plain.decoded);
  state.counters["plain_wire"] = static_cast<double>(plain.Total());
  state.counters["gzip_wire"] = static_cast<double>(gzip.Total());
  state.counters["plain_bodies"] = static_cast<double>(plain.bodies);
  state.counters["gzip_bodies"] = static_cast<double>(gzip.bodies);
  state.counters["gzip_vs_plain"] =
      static_cast<double>(gzip.Total()) / static_cast<double>(plain.Total());
}

BENCHMARK_CAPTURE(BM_WireBytes, demo_update, std::string("demo"))->Iterations(1);
BENCHMARK_CAPTURE(BM_WireBytes, game_300_modules, std::string("game300"))->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
