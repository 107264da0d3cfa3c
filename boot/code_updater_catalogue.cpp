// The first half of the update: version check, CDN information, catalogue.

#include <system_error>

#include "boot/cdn_info.h"
#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "boot/publication_check.h"
#include "boot/storage_layout.h"
#include "boot/update_faults.h"
#include "cdn/object_id.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "host/build_config.h"
#include "host/code_store.h"
#include "host/crypt.h"
#include "host/game_core_config.h"
#include "net/http_request.h"
#include "net/network_client.h"
#include "platform/platform_interface.h"

namespace boot {

// Entry point of the chain. Each step calls the next on success, so nothing here waits for the
// downloads to finish.
void CodeUpdater::ActiveDownload() {
  if (host::GameCoreConfig::IsOfflineMode()) {
    DownloadCodes();
    return;
  }
  ClearLocalCode();
}

// Compares the stored client version with the configured one but does not write the preference, so
// the deletion recurs on each run until the two match.
void CodeUpdater::ClearLocalCode() {
  RunStep(
      "the version check",
      [&] {
        engine::Preferences& prefs = engine::Engine::Current().Prefs();
        if (prefs.GetString(std::string(kClientVersionKey)) !=
            host::GameCoreConfig::GetCoreConfigClientVersion()) {
          // With the error code, remove_all reports failure without throwing, and a folder that
          // does not exist counts as success.
          std::error_code ec;
          std::filesystem::remove_all(
              CodeStoreFolder(engine::Engine::Current().PersistentDataFolder()), ec);
          if (ec) throw std::runtime_error("cannot delete the code store: " + ec.message());
        }
        // Reached only after a successful deletion, so code of another client version is not
        // carried into this update.
        GetCdnInfoRequest();
      },
      OnSelf([](CodeUpdater& u) { u.ClearLocalCode(); }));
}

// ------------------------------------------------------------- CDN information

void CodeUpdater::GetCdnInfoRequest() {
  RunStep(
      "the CDN-information request",
      [&] {
        engine::Log::Line("Start Download Catalogue SHA-1");
        accepted_records_.reset();
        SetKeyPoint("StartGame");
        const ReqCtxJsonData body(host::GameCoreConfig::GetCoreConfigClientVersion(),
                                  Qorvex::PlatformInterface::Instance()->AndroidID());
        Tavik::Net::HttpRequest request("POST", _catalogueUrl);
        request.SetContent(Tavik::Net::HttpContent::Text(body.ToJson(), "application/json"));
        request.LimitResponseBody(kMaxCdnInfoAnswerBytes);
        std::weak_ptr<CodeUpdater> self = std::static_pointer_cast<CodeUpdater>(shared_from_this());
        Client().SendAsync(std::move(request), [self](Tavik::Net::LuaResponse response) {
          if (auto u = self.lock(); u && !u->IsDestroyed()) u->OnCdnInfo(response);
        });
      },
      OnSelf([](CodeUpdater& u) { u.GetCdnInfoRequest(); }));
}

void CodeUpdater::OnCdnInfo(const Tavik::Net::LuaResponse& response) {
  RunStep(
      "the CDN-information request",
      [&] {
        const Tavik::Net::Bytes body = RequireObject(response, nullptr);
        const RespCtxJsonData answer = RespCtxJsonData::Parse(body.View());
        if (answer.rcode <= 0) {
          // Before anything of the answer is kept, or put into a URL.
          if (!IsUsableObjectId(answer.catalogue))
            throw MalformedAnswer("the CDN information's \"catalogue\", " +
                                  cdn::QuotedForLog(answer.catalogue) + ", is no object id");
          if (!host::BuildConfig::PublicationKeys().empty()) {
            GetStatementRequest(answer);
            return;
          }
          UseCdnInfo(answer);
        } else {
          auto view = InitView::Instance();
          if (!view) throw std::runtime_error("there is no boot screen for the update notice");
          StartRoutine(view->ActivateShutdownWindow());
        }
        SetKeyPoint("GetCatalogVersion");
      },
      OnSelf([](CodeUpdater& u) { u.GetCdnInfoRequest(); }));
}

void CodeUpdater::UseCdnInfo(const RespCtxJsonData& answer) {
  engine::Engine& engine = engine::Engine::Current();
  engine.Prefs().SetString(std::string(kCdnVersionKey), answer.id);
  std::error_code ec;
  if (engine.Prefs().GetString(std::string(kCatalogueIdKey)) == answer.catalogue &&
      std::filesystem::exists(CatalogueCacheFile(engine.PersistentDataFolder()), ec)) {
    UseCachedCatalogue();
  } else {
    GetCatalogueRequest(answer.catalogue);
  }
}

// ------------------------------------------------------------- publication statement

// Part of the CDN-information step: whatever goes wrong, nothing of the answer
// is kept and the tap starts over from the CDN information.
void CodeUpdater::GetStatementRequest(const RespCtxJsonData& answer) {
  if (answer.statement.empty())
    throw RefusedStatement("the CDN information names none (\"statement\")");
  if (!IsUsableObjectId(answer.statement))
    throw RefusedStatement("the CDN information's \"statement\", " +
                           cdn::QuotedForLog(answer.statement) + ", is no object id");
  Tavik::Net::HttpRequest request("GET", ObjectUrl(answer.statement));
  request.LimitResponseBody(kMaxStatementBytes);
  request.AcceptCompressedAnswer();  // checked by its id too
  std::weak_ptr<CodeUpdater> self = std::static_pointer_cast<CodeUpdater>(shared_from_this());
  Client().SendAsync(std::move(request), [self, answer](Tavik::Net::LuaResponse response) {
    if (auto u = self.lock(); u && !u->IsDestroyed()) u->OnStatement(answer, response);
  });
}

void CodeUpdater::OnStatement(const RespCtxJsonData& answer,
                              const Tavik::Net::LuaResponse& response) {
  RunStep(
      "the CDN-information request",
      [&] {
        Tavik::Net::Bytes body;
        try {
          body = RequireObject(response, &answer.statement);
        } catch (const FailedExchange& e) {
          throw RefusedStatement(e.what());
        }
        engine::Preferences& prefs = engine::Engine::Current().Prefs();
        const PublicationRecords records = PublicationRecords::Read(prefs);
        const cdn::PublicationPayload payload = AcceptStatement(
            body.View(), {.trusted_keys = &host::BuildConfig::PublicationKeys(),
                          .answered_catalogue = answer.catalogue,
                          .cached_catalogue = prefs.GetString(std::string(kCatalogueIdKey)),
                          .records = records,
                          .now = DeviceUnixSeconds()});
        engine::Log::Line("Publication statement accepted: version " +
                          std::to_string(payload.version));
        accepted_records_ = records.After(payload);
        UseCdnInfo(answer);
        SetKeyPoint("GetCatalogVersion");
      },
      OnSelf([](CodeUpdater& u) { u.GetCdnInfoRequest(); }));
}

void CodeUpdater::StoreAcceptedRecords() {
  if (!accepted_records_) return;
  accepted_records_->Store(engine::Engine::Current().Prefs());
  accepted_records_.reset();
}

void CodeUpdater::UseCachedCatalogue() {
  const auto file = CatalogueCacheFile(engine::Engine::Current().PersistentDataFolder());
  engine::Log::Line("Cached catalogue is the latest version.");
  auto text = host::ReadCipheredFile(file);
  if (!text) throw std::runtime_error("the catalogue cache " + file.string() + " is gone");
  cdn::LuaTableDictionary catalogue;
  cdn::LuaTableToDictionary(*text, catalogue);
  RequireObjectIds(catalogue);
  _catalogue = std::move(catalogue);
  StoreAcceptedRecords();
  CheckMd5File();
}

// ------------------------------------------------------------- catalogue

void CodeUpdater::GetCatalogueRequest(const std::string& catalogueSHA1) {
  RunStep(
      "the catalogue download",
      [&] {
        engine::Log::Line("Download Start: Catalogue");
        std::weak_ptr<CodeUpdater> self = std::static_pointer_cast<CodeUpdater>(shared_from_this());
        GetObject(ObjectUrl(catalogueSHA1),
                  [self, catalogueSHA1](Tavik::Net::LuaResponse response) {
                    if (auto u = self.lock(); u && !u->IsDestroyed())
                      u->OnCatalogue(catalogueSHA1, response);
                  });
      },
      OnSelf([catalogueSHA1](CodeUpdater& u) { u.GetCatalogueRequest(catalogueSHA1); }));
}

void CodeUpdater::OnCatalogue(const std::string& catalogueSHA1,
                              const Tavik::Net::LuaResponse& response) {
  RunStep(
      "the catalogue download",
      [&] {
        // Everything is checked before anything is stored.
        const Tavik::Net::Bytes body = RequireObject(response, &catalogueSHA1);
        cdn::LuaTableDictionary catalogue;
        cdn::LuaTableToDictionary(body.View(), catalogue);
        RequireObjectIds(catalogue);

        engine::Engine& engine = engine::Engine::Current();
        StoreWholeFile(CatalogueCacheFile(engine.PersistentDataFolder()),
                       host::Crypt::CryptBytes(body.View()));
        engine.Prefs().SetString(std::string(kCatalogueIdKey), catalogueSHA1);
        StoreAcceptedRecords();
        engine::Log::Line("Download Success: Catalogue");
        _catalogue = std::move(catalogue);
        CheckMd5File();
        SetKeyPoint("UpdateCatalog");
      },
      OnSelf([catalogueSHA1](CodeUpdater& u) { u.GetCatalogueRequest(catalogueSHA1); }));
}

}  // namespace boot
