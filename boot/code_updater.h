#pragma once
// CodeUpdater: brings the Lua code up to date before the game starts. It
// lives on "Lua Manager" and begins when the boot screen has faded in
// (ActiveDownload):
//
//   offline build      -> straight to the end of the update
//   version check      -> the code store "s" is deleted when the client version changed
//   CDN information    -> POST to the client API: is the version accepted, which catalogue?
//                         (with publication keys, also its signed statement, checked)
//   catalogue          -> from its ciphered cache, or downloaded from the CDN
//   code manifest      -> from the code store, or downloaded
//   decision           -> the Lua module CodeUpdatePolicy, or the default rule
//   downloads          -> one code file at a time, one start per frame (or up to
//                         maxConcurrentDownloads at once)
//   end                -> "EnterPreload", progress 100 %, the entry script runs
//
// Each phase is a key point (LoadingProgress) and a phase text on the boot
// screen. A failed exchange (no answer, an HTTP status other than 2xx, a CDN
// object whose bytes are not the object its id names) brings up the retry
// window; the tap repeats the same request. Malformed data inside a step is
// logged, nothing of the step is stored and the retry window comes up: the
// tap repeats the request where a repeat can help, and restarts the update
// from the CDN information where the CDN's published data is inconsistent.
// An error of the entry script ends the boot ("Start-up failed.").

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/cdn_info.h"
#include "boot/download_queue.h"
#include "boot/endpoints.h"
#include "boot/publication_check.h"
#include "boot/record_batch.h"
#include "cdn/lua_table.h"
#include "engine/object.h"
#include "host/disposable_behaviour.h"
#include "net/lua_response.h"

namespace Tavik::Net {
class NetworkClient;
}

namespace boot {

// One queued download, copied by value.
struct MyRequest {
  std::string url;
  std::string fileName;            // the manifest key
  std::function<void()> callback;  // may be empty; called after the file is stored
};

class CodeUpdater : public host::DisposableBehaviour {
 public:
  static constexpr const char* kObjectName = "Lua Manager";

  CodeUpdater();
  ~CodeUpdater() override;

  // The CodeUpdater on the active scene object "Lua Manager", cached until
  // it is destroyed; null when there is none.
  static engine::Ref<CodeUpdater> Instance();

  // Starts the update (the boot screen's fade-in calls it).
  void ActiveDownload();

  // The default rule for one manifest key. Throws std::out_of_range for a
  // key the CDN manifest does not hold.
  bool NeedDownload(const std::string& fileName) const;
  void AddRequest(std::string url, std::string fileName);
  void AddRequest(std::string url, std::string fileName, std::function<void()> callback);

  bool codeUpdatePolicyUsed() const { return m_codeUpdatePolicyUsed; }
  void set_codeUpdatePolicyUsed(bool used) { m_codeUpdatePolicyUsed = used; }
  bool codeDownloading() const { return _codeDownloading; }
  void set_codeDownloading(bool downloading) { _codeDownloading = downloading; }
  int32_t totalRequest() const { return static_cast<int32_t>(_updateList.size()); }
  int32_t finishedRequest() const { return _finishedRequest; }

  const std::string& catalogueUrl() const { return _catalogueUrl; }
  const std::string& cdnFileUrlPrefix() const { return _cdnFileUrlPrefix; }
  const std::string& policyFileLoadRelativePath() const { return _policyFileLoadRelativePath; }
  const std::string& md5FileLocalRelativePath() const { return _md5FileLocalRelativePath; }
  const cdn::LuaTableDictionary& catalogue() const { return _catalogue; }
  const cdn::LuaTableDictionary& cdnMd5() const { return _cdnMd5; }
  const cdn::LuaTableDictionary& localMd5() const { return _localMd5; }
  const std::vector<MyRequest>& updateList() const { return _updateList; }

  // The entry script failed in the end step of this process's last update.
  static bool StartUpFailed();

  // Lets go of the queued callbacks (which may be Lua functions).
  void LuaDispose() override;

  std::string KindName() const override { return "CodeUpdater"; }

 protected:
  void OnCreate() override;
  void OnFrame() override;  // the queue runner

 private:
  // The scene's network client; throws when "Network Client" has none.
  static Tavik::Net::NetworkClient& Client();
  // A GET of an object (catalogue, manifest, code file), taking it gzip
  // compressed where the CDN has it so: each object is checked by the id of
  // its decoded bytes, so a twin that does not decode to its object is
  // refused like any wrong object.
  static void GetObject(const std::string& url, Tavik::Net::ResponseCallback callback);

  // Part one: CDN information and catalogue.
  void ClearLocalCode();
  void GetCdnInfoRequest();
  void OnCdnInfo(const Tavik::Net::LuaResponse& response);
  void UseCdnInfo(const RespCtxJsonData& answer);
  // Signed publications: the statement the answer names, checked before the
  // answer is used.
  void GetStatementRequest(const RespCtxJsonData& answer);
  void OnStatement(const RespCtxJsonData& answer, const Tavik::Net::LuaResponse& response);
  // The records of the accepted statement go into the preferences once its
  // catalogue is stored (or the cached one read).
  void StoreAcceptedRecords();
  void UseCachedCatalogue();
  void GetCatalogueRequest(const std::string& catalogueSHA1);
  void OnCatalogue(const std::string& catalogueSHA1, const Tavik::Net::LuaResponse& response);
  void SetKeyPoint(const std::string& name);

  // Part two: manifest, decision, downloads.
  void CheckMd5File();
  void DownloadMd5File();
  void OnMd5File(const std::string& id, const Tavik::Net::LuaResponse& response);
  cdn::LuaTableDictionary ParseCdnManifest(std::string_view ciphered) const;
  cdn::LuaTableDictionary LoadLocalMd5File() const;
  void CheckCodes();
  void DownloadCodes();
  // Starts up to `count` queued files (fewer at the limit or after a failure).
  void StartDownloads(size_t count);
  void GetCodeRequest(size_t index);
  void OnCodeFile(size_t index, const Tavik::Net::LuaResponse& response);
  // A started file failed; the retry window once the last in flight ended.
  void DownloadFailed(size_t index, const std::exception& e);
  void OfferDownloadRetry();
  // The preferences of the queued files' earlier copies are deleted (and
  // saved) before any of them is replaced, so no record names a file whose
  // replacement is not yet flushed.
  void ForgetRecordsOfQueued();
  // The records of the files stored so far, after a flush; a failure is
  // logged and the records wait for the next commit.
  void CommitRecords();
  void EndOfUpdate();

  // Failure handling.
  // Runs one step; a fault is logged and answered with the retry window,
  // whose tap runs repeat (or restarts from the CDN information when the
  // published data is inconsistent).
  void RunStep(const std::string& what, const std::function<void()>& step,
               std::function<void()> repeat);
  void OfferRetry(std::function<void()> action);
  // An action that runs fn on this updater, when it is still alive.
  std::function<void()> OnSelf(std::function<void(CodeUpdater&)> fn);
  std::string ObjectUrl(const std::string& id) const { return _cdnFileUrlPrefix + id; }
  std::string CatalogueIdOf(std::string_view manifestKey) const;

  std::string _catalogueUrl;
  std::string _cdnFileUrlPrefix;
  std::string _policyFileLoadRelativePath;
  std::string _md5FileLocalRelativePath;
  cdn::LuaTableDictionary _catalogue;
  cdn::LuaTableDictionary _cdnMd5;
  cdn::LuaTableDictionary _localMd5;
  int32_t _finishedRequest = 0;
  bool _codeDownloading = false;
  static std::weak_ptr<CodeUpdater> _instance;
  bool m_codeUpdatePolicyUsed = false;
  std::vector<MyRequest> _updateList;

  // The runner acts in the first frame after downloading started or a file
  // completed, never in the frame of that event.
  uint64_t last_queue_event_frame_ = 0;
  void NoteQueueEvent();

  // The code files in flight and the retry rule; callbacks stay in
  // _updateList (so LuaDispose can let go of them).
  DownloadQueue downloads_;
  RecordBatch records_;
  // The entries of _updateList before this one had their earlier records
  // deleted; the deletions are saved unless forgotten_unsaved_.
  size_t records_forgotten_ = 0;
  bool forgotten_unsaved_ = false;

  // The records to keep once the catalogue of an accepted statement is stored.
  std::optional<PublicationRecords> accepted_records_;
};

}  // namespace boot
