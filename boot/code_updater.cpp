#include "boot/code_updater.h"

#include "boot/game_text.h"
#include "boot/init_view.h"
#include "boot/loading_progress.h"
#include "boot/storage_layout.h"
#include "boot/update_faults.h"
#include "engine/engine.h"
#include "engine/instance_lookup.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/lua_manager.h"
#include "net/network_client.h"
#include "platform/platform_interface.h"

namespace boot {
namespace {

// Kept outside the object so the result outlives the updater; OnCreate resets it.
bool g_start_up_failed = false;

}  // namespace

Tavik::Net::NetworkClient& CodeUpdater::Client() {
  auto client = Tavik::Net::NetworkClient::Instance();
  if (!client) throw std::runtime_error("there is no network client on \"Network Client\"");
  return *client;
}

void CodeUpdater::GetObject(const std::string& url, Tavik::Net::ResponseCallback callback) {
  Tavik::Net::HttpRequest request("GET", url);
  request.AcceptCompressedAnswer();
  Client().SendAsync(std::move(request), std::move(callback));
}

std::weak_ptr<CodeUpdater> CodeUpdater::_instance;

CodeUpdater::CodeUpdater()
    : _policyFileLoadRelativePath(PolicyFileRelativePath()),
      _md5FileLocalRelativePath(CdnManifestRelativePath()) {}

CodeUpdater::~CodeUpdater() = default;

engine::Ref<CodeUpdater> CodeUpdater::Instance() {
  return engine::CachedInstance(_instance, kObjectName);
}

bool CodeUpdater::StartUpFailed() {
  return g_start_up_failed;
}

void CodeUpdater::OnCreate() {
  g_start_up_failed = false;
  _finishedRequest = 0;
  downloads_ = DownloadQueue(static_cast<size_t>(host::BuildConfig::MaxConcurrentDownloads()));
  records_ = RecordBatch();
  records_forgotten_ = 0;
  forgotten_unsaved_ = false;
  _catalogue.Clear();
  _cdnMd5.Clear();
  _localMd5.Clear();
  _updateList.clear();
  accepted_records_.reset();
  CodeUpdateEndpoints endpoints = BuildEndpoints();
  _catalogueUrl = std::move(endpoints.catalogueUrl);
  _cdnFileUrlPrefix = std::move(endpoints.cdnFileUrlPrefix);
}

void CodeUpdater::LuaDispose() {
  StopAllRoutines();
  for (MyRequest& request : _updateList) request.callback = nullptr;
}

// ------------------------------------------------------------- key points

void CodeUpdater::SetKeyPoint(const std::string& name) {
  if (auto view = InitView::Instance()) {
    const std::string locale = Qorvex::PlatformInterface::Instance()->Locale();
    view->SetKeyPoint(GameText::GetTextForLocale(name, locale));
  }
  LoadingProgress::SetKeyPoint(name);
}

// ------------------------------------------------------------- queue runner

void CodeUpdater::NoteQueueEvent() {
  last_queue_event_frame_ = engine::Engine::Current().Clock().frame_count;
}

void CodeUpdater::OnFrame() {
  if (!_codeDownloading) return;
  if (downloads_.Limit() == 1) {
    // One at a time: one start, in the first frame after the last event.
    if (engine::Engine::Current().Clock().frame_count <= last_queue_event_frame_) return;
    StartDownloads(1);
  } else {
    StartDownloads(downloads_.Limit());
  }
  if (records_.Due()) CommitRecords();
  if (_codeDownloading && downloads_.Done(_updateList.size())) EndOfUpdate();
}

void CodeUpdater::EndOfUpdate() {
  CommitRecords();
  engine::Log::Line("Download Code Finish");
  try {
    SetKeyPoint("EnterPreload");
    auto view = InitView::Instance();
    if (view) {
      view->SetLoadingProgessValue(1);
      view->EnterPreload();
    } else if (auto manager = host::LuaManager::Instance()) {
      // The boot screen is gone (Lua ran the queue again after a scene load).
      manager->ActiveLua();
    } else {
      throw std::runtime_error("there is no Lua manager on \"Lua Manager\"");
    }
  } catch (const std::exception& e) {
    // Once: the runner stops here instead of running the entry script again
    // in every frame.
    _codeDownloading = false;
    g_start_up_failed = true;
    engine::Log::Error(std::string("CodeUpdater: the start of the Lua game failed: ") + e.what());
    if (auto view = InitView::Instance()) StartRoutine(view->ActivateStartUpFailureWindow());
    return;
  }
  _codeDownloading = false;
}

// ------------------------------------------------------------- failures

std::function<void()> CodeUpdater::OnSelf(std::function<void(CodeUpdater&)> fn) {
  // The weak pointer keeps a waiting retry action from prolonging the updater's life. IsDestroyed
  // is asked as well, since others may still hold a reference to a destroyed object.
  std::weak_ptr<CodeUpdater> self = std::static_pointer_cast<CodeUpdater>(shared_from_this());
  return [self, fn = std::move(fn)] {
    if (auto updater = self.lock(); updater && !updater->IsDestroyed()) fn(*updater);
  };
}

void CodeUpdater::RunStep(const std::string& what, const std::function<void()>& step,
                          std::function<void()> repeat) {
  auto fail = [&](const std::exception& e, std::function<void()> action) {
    engine::Log::Error("CodeUpdater: " + what + " failed: " + e.what());
    OfferRetry(std::move(action));
  };
  try {
    step();
  } catch (const cdn::DuplicateKeyError& e) {
    fail(e, OnSelf([](CodeUpdater& u) { u.GetCdnInfoRequest(); }));
  } catch (const InconsistentPublication& e) {
    fail(e, OnSelf([](CodeUpdater& u) { u.GetCdnInfoRequest(); }));
  } catch (const std::exception& e) {
    fail(e, std::move(repeat));
  }
}

void CodeUpdater::OfferRetry(std::function<void()> action) {
  auto view = InitView::Instance();
  if (!view) {
    engine::Log::Error("CodeUpdater: there is no boot screen to offer a retry; the update stops");
    return;
  }
  view->SetRetryCallback(std::move(action));
}

}  // namespace boot
