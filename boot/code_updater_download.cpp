// The second half of the update: code manifest, decision, downloads.

#include <optional>
#include <system_error>

#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "boot/storage_layout.h"
#include "boot/update_faults.h"
#include "cdn/code_catalogue.h"
#include "engine/assets/resources.h"
#include "engine/engine.h"
#include "engine/io/atomic_file.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/game_core_config.h"
#include "host/lua_manager.h"
#include "net/http_request.h"
#include "net/network_client.h"

namespace boot {
namespace {

// The error_code overload makes a failed lookup count as "not there" instead of throwing, so the
// callers answer an unreadable path with a download.
bool FileExists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

std::string CatalogueKeyOf(std::string_view manifestKey) {
  return std::string(cdn::kCodeKeyPrefix) + std::string(manifestKey);
}

}  // namespace

// Maps a manifest key to the id of the object that holds the file. A missing entry throws instead
// of returning an empty id, which would otherwise become a URL naming no object.
std::string CodeUpdater::CatalogueIdOf(std::string_view manifestKey) const {
  const std::string_view* id = _catalogue.Find(CatalogueKeyOf(manifestKey));
  if (!id)
    throw InconsistentPublication("the catalogue has no entry \"" + CatalogueKeyOf(manifestKey) +
                                  "\" for a key of the code manifest");
  return std::string(*id);
}

// ------------------------------------------------------------- manifest

void CodeUpdater::CheckMd5File() {
  const std::string_view* id = _catalogue.Find(cdn::kCdnManifestKey);
  if (id && !host::GameCoreConfig::IsIgnoreCdnCode()) {
    engine::Engine& engine = engine::Engine::Current();
    const auto file = InPersistentFolder(engine.PersistentDataFolder(), _md5FileLocalRelativePath);
    if (engine.Prefs().GetString(std::string(cdn::kCdnManifestKey)) != *id || !FileExists(file)) {
      DownloadMd5File();
      return;
    }
    engine::Log::Line("Cached Md5-File is the latest version.");
    engine::Log::Line(file.string());
    auto stored = host::ReadStoredFile(file);
    if (!stored) throw std::runtime_error("the stored code manifest " + file.string() + " is gone");
    cdn::LuaTableDictionary cdn = ParseCdnManifest(*stored);
    cdn::LuaTableDictionary local = LoadLocalMd5File();
    _cdnMd5 = std::move(cdn);
    _localMd5 = std::move(local);
    CheckCodes();
  }
  DownloadCodes();
}

void CodeUpdater::DownloadMd5File() {
  const std::string id(*_catalogue.Find(cdn::kCdnManifestKey));
  RunStep(
      "the Md5-File download",
      [&] {
        engine::Log::Line("Download Start: Md5-File");
        std::weak_ptr<CodeUpdater> self = std::static_pointer_cast<CodeUpdater>(shared_from_this());
        GetObject(ObjectUrl(id), [self, id](Tavik::Net::LuaResponse response) {
          if (auto u = self.lock(); u && !u->IsDestroyed()) u->OnMd5File(id, response);
        });
      },
      OnSelf([](CodeUpdater& u) { u.DownloadMd5File(); }));
}

void CodeUpdater::OnMd5File(const std::string& id, const Tavik::Net::LuaResponse& response) {
  RunStep(
      "the Md5-File download",
      [&] {
        // Everything is checked before anything is stored.
        const Tavik::Net::Bytes body = RequireObject(response, &id);
        cdn::LuaTableDictionary cdn = ParseCdnManifest(body.View());
        cdn::LuaTableDictionary local = LoadLocalMd5File();
        engine::Log::Line("Download Success: Md5-File");

        engine::Engine& engine = engine::Engine::Current();
        StoreWholeFile(InPersistentFolder(engine.PersistentDataFolder(), _md5FileLocalRelativePath),
                       body.View());
        engine.Prefs().SetString(std::string(cdn::kCdnManifestKey), id);
        _cdnMd5 = std::move(cdn);
        _localMd5 = std::move(local);
        CheckCodes();
        DownloadCodes();
        SetKeyPoint("UpdateCodeMd5");
      },
      OnSelf([](CodeUpdater& u) { u.DownloadMd5File(); }));
}

// Deciphered, parsed, and checked against the catalogue: every key must have
// its "Scripts/" entry there, or no file of it could be fetched.
cdn::LuaTableDictionary CodeUpdater::ParseCdnManifest(std::string_view ciphered) const {
  cdn::LuaTableDictionary manifest;
  cdn::LuaTableToDictionary(host::Crypt::CryptBytes(ciphered), manifest);
  for (const auto& [key, md5] : manifest.Entries()) CatalogueIdOf(key);
  return manifest;
}

// The build's own manifest; empty when the build has none.
cdn::LuaTableDictionary CodeUpdater::LoadLocalMd5File() const {
  cdn::LuaTableDictionary local = _localMd5;
  auto asset =
      engine::Engine::Current().BuildResources().LoadText(std::string(cdn::kBuildManifestResource));
  if (asset) cdn::LuaTableToDictionary(host::Crypt::CryptBytes(asset->bytes), local);
  return local;
}

// ------------------------------------------------------------- decision

void CodeUpdater::CheckCodes() {
  auto manager = host::LuaManager::Instance();
  if (!manager || !manager->LuaEnvironment())
    throw std::runtime_error("there is no Lua environment for the policy module");
  // pcall keeps a policy module that is absent or fails from raising a Lua error here; the default
  // rule below then applies unless the flag is set.
  manager->LuaEnvironment()->DoString("pcall(require, 'CodeUpdatePolicy')", "chunk");
  // Read after the module has had its chance to run. When it is set, the default loop queues
  // nothing and the queue holds only what was added elsewhere.
  if (m_codeUpdatePolicyUsed) return;

  engine::Log::Line("没有使用代码更新策略文件，采用默认更新");
  for (const auto& [key, md5] : _cdnMd5.Entries())
    if (NeedDownload(std::string(key))) AddRequest(ObjectUrl(CatalogueIdOf(key)), std::string(key));
}

// A file in the code store is judged by catalogue id, otherwise the build's own copy is judged by
// MD5. With a stored file recorded under id "7" and catalogue id "9" the answer is true; with no
// stored file and "a1" in both manifests it is false. A stored file takes precedence even where
// the build's MD5 matches.
bool CodeUpdater::NeedDownload(const std::string& fileName) const {
  const std::string_view* md5 = _cdnMd5.Find(fileName);
  if (!md5) throw std::out_of_range("the code manifest has no key \"" + fileName + "\"");
  engine::Engine& engine = engine::Engine::Current();
  if (FileExists(host::CodeStoreFile(engine.PersistentDataFolder(), fileName)))
    return engine.Prefs().GetString(fileName) != CatalogueIdOf(fileName);
  const std::string_view* local = _localMd5.Find(fileName);
  // A file the build does not list is new and has to be fetched.
  return !local || *local != *md5;
}

void CodeUpdater::AddRequest(std::string url, std::string fileName) {
  // The null callback becomes an empty std::function, which OnCodeFile tests before calling.
  AddRequest(std::move(url), std::move(fileName), nullptr);
}

void CodeUpdater::AddRequest(std::string url, std::string fileName,
                             std::function<void()> callback) {
  _updateList.push_back({std::move(url), std::move(fileName), std::move(callback)});
}

// ------------------------------------------------------------- downloads

void CodeUpdater::DownloadCodes() {
  engine::Engine::Current().Prefs().SetString(std::string(kClientVersionKey),
                                              host::GameCoreConfig::GetCoreConfigClientVersion());
  ForgetRecordsOfQueued();
  if (!_updateList.empty()) {
    if (auto view = InitView::Instance()) view->SetLoadingSliderActive(true);
  }
  _codeDownloading = true;
  NoteQueueEvent();
}

void CodeUpdater::ForgetRecordsOfQueued() {
  engine::Preferences& prefs = engine::Engine::Current().Prefs();
  for (; records_forgotten_ < _updateList.size(); ++records_forgotten_) {
    const std::string& key = _updateList[records_forgotten_].fileName;
    if (!prefs.HasKey(key)) continue;
    prefs.DeleteKey(key);
    forgotten_unsaved_ = true;
  }
  if (!forgotten_unsaved_) return;
  prefs.Save();
  // The folder too, so that after a power loss the saved preferences are the
  // ones without those records.
  engine::FlushFiles({prefs.File()});
  forgotten_unsaved_ = false;
}

void CodeUpdater::CommitRecords() {
  try {
    records_.Commit(engine::Engine::Current().Prefs());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("CodeUpdater: the stored code files cannot be flushed: ") +
                       e.what());
  }
}

void CodeUpdater::StartDownloads(size_t count) {
  for (size_t started = 0; started < count; ++started) {
    const std::optional<size_t> index = downloads_.Start(_updateList.size());
    if (!index) return;
    GetCodeRequest(*index);
  }
}

void CodeUpdater::GetCodeRequest(size_t index) {
  const std::string url = _updateList[index].url;
  const std::string fileName = _updateList[index].fileName;
  try {
    ForgetRecordsOfQueued();  // entries added after the downloads began
    engine::Log::Line("Download Start: " + fileName + " " + url);
    std::weak_ptr<CodeUpdater> self = std::static_pointer_cast<CodeUpdater>(shared_from_this());
    GetObject(url, [self, index](Tavik::Net::LuaResponse response) {
      if (auto u = self.lock(); u && !u->IsDestroyed()) u->OnCodeFile(index, response);
    });
  } catch (const std::exception& e) {
    DownloadFailed(index, e);
  }
}

void CodeUpdater::OnCodeFile(size_t index, const Tavik::Net::LuaResponse& response) {
  // A copy: the callback may queue more files.
  const MyRequest request = _updateList[index];
  bool retry_due = false;
  try {
    // A URL under the CDN's object prefix names the object it must bring.
    std::string id;
    if (request.url.starts_with(_cdnFileUrlPrefix))
      id = request.url.substr(_cdnFileUrlPrefix.size());
    const Tavik::Net::Bytes body = RequireObject(response, id.empty() ? nullptr : &id);

    engine::Engine& engine = engine::Engine::Current();
    const auto file = host::CodeStoreFile(engine.PersistentDataFolder(), request.fileName);
    StoreWholeFileUnflushed(file, body.View());
    if (const std::string_view* catalogued = _catalogue.Find(CatalogueKeyOf(request.fileName)))
      records_.Add(request.fileName, std::string(*catalogued), file);
    if (auto view = InitView::Instance())
      view->SetLoadingProgessValue(static_cast<float>(static_cast<double>(_finishedRequest) /
                                                      static_cast<double>(_updateList.size())));
    engine::Log::Line("Download Success: " + request.fileName);
    if (request.callback) request.callback();
    ++_finishedRequest;
    NoteQueueEvent();
    retry_due = downloads_.Succeeded();
  } catch (const std::exception& e) {
    DownloadFailed(index, e);
    return;
  }
  if (retry_due) OfferDownloadRetry();
}

void CodeUpdater::DownloadFailed(size_t index, const std::exception& e) {
  engine::Log::Error("CodeUpdater: the download of " + _updateList[index].fileName +
                     " failed: " + e.what());
  if (downloads_.Failed(index)) OfferDownloadRetry();
}

void CodeUpdater::OfferDownloadRetry() {
  CommitRecords();  // what succeeded stays stored, also when the app ends here
  OfferRetry(OnSelf([](CodeUpdater& u) {
    u.downloads_.Resume();
    u.StartDownloads(u.downloads_.Limit());
  }));
}

}  // namespace boot
