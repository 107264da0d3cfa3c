/*
 * Runs a page view as a small state machine stepped by OnFrame. Loading, reloading and moving
 * through the history all hand a page to Navigate, which holds one pending navigation at a time.
 * OnFrame announces its start, and on a later frame Finish sets the status, text and error before
 * the finished callback runs. Simulated messages wait in a queue of their own with the frame they
 * are due. Callbacks receive the panel and may call back into it, so OnFrame updates its state
 * before calling them.
 */
#include "packages/web_panel.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/engine.h"

namespace packages {
namespace {

constexpr const char* kNoWebEngine = "no web engine on the desktop: http(s) pages are not loaded";
constexpr const char* kUnsupported = "unsupported address";

uint64_t CurrentFrame() {
  return engine::Engine::Current().Clock().frame_count;
}

enum class AddressKind { File, Web, Unsupported };

AddressKind KindOf(const std::string& url) {
  if (url.starts_with("file://")) return AddressKind::File;
  if (url.starts_with("http://") || url.starts_with("https://")) return AddressKind::Web;
  // Tested after the known schemes, which contain a colon too; "about:blank" ends up here.
  if (url.find("://") != std::string::npos || url.find(':') != std::string::npos)
    return AddressKind::Unsupported;
  return AddressKind::File;  // a local path
}

std::string FileUrlOf(const std::string& url) {
  if (url.starts_with("file://")) return url;
  return engine::WebRead::FileUrl(std::filesystem::absolute(url));
}

}  // namespace

void WebPanel::Load(const std::string& url) {
  if (url.empty()) throw std::invalid_argument("Load needs an address");
  // Drops the pages ahead of the current one: with A, B, C and the index at A, loading D leaves A,
  // D. An empty history is skipped because resizing it to 1 would add a blank page.
  if (!history_.empty()) history_.resize(index_ + 1);
  history_.push_back({url, std::nullopt});
  index_ = history_.size() - 1;
  Navigate(history_[index_]);
}

void WebPanel::LoadHTMLString(const std::string& html, const std::optional<std::string>& base_url) {
  if (!history_.empty()) history_.resize(index_ + 1);
  // The text stays in the history entry, so Reload and GoBack can show it again.
  history_.push_back({base_url.value_or("about:blank"), html});
  index_ = history_.size() - 1;
  Navigate(history_[index_]);
}

void WebPanel::EvaluateJavaScript(const std::string& script) {
  evaluatedScripts->push_back(script);
}

void WebPanel::Reload() {
  if (!history_.empty()) Navigate(history_[index_]);
}

void WebPanel::GoBack() {
  if (!CanGoBack()) return;
  --index_;
  Navigate(history_[index_]);
}

void WebPanel::GoForward() {
  if (!CanGoForward()) return;
  ++index_;
  Navigate(history_[index_]);
}

bool WebPanel::Close() {
  if (onShouldClose) {
    const std::optional<bool> answer = onShouldClose(SharedSelf());
    // An empty answer is not equal to false, so nil closes the view.
    if (answer == false) return false;
  }
  closed_ = true;
  visible_ = false;
  // Lets OnFrame notice that a callback closed the view. The history stays, so a later Reload
  // opens the page again, hidden until Show.
  ++generation_;
  navigation_.reset();
  messages_.clear();
  return true;
}

void WebPanel::SimulateMessage(const std::string& raw) {
  messages_.emplace_back(CurrentFrame() + 1, WebMessage::Parse(raw));
}

std::string WebPanel::Url() const {
  return history_.empty() ? std::string() : history_[index_].url;
}

// Replaces any pending navigation, whose remaining callbacks then never come. Url() changes at
// once, but the old page's text and status stay until Finish.
void WebPanel::Navigate(Page page) {
  closed_ = false;
  ++generation_;
  Navigation navigation;
  navigation.start_frame = CurrentFrame();
  if (!page.html && KindOf(page.url) == AddressKind::File)
    navigation.read = engine::WebRead::Start(FileUrlOf(page.url));
  navigation.page = std::move(page);
  navigation_ = std::move(navigation);  // a replaced read waits for its worker
}

void WebPanel::Finish(Navigation& navigation) {
  page_.clear();
  error_.clear();
  if (navigation.page.html) {
    status_ = 200;
    page_ = *navigation.page.html;
  } else if (navigation.read) {
    error_ = navigation.read->Error();
    // The 404 depends on this exact error text from the web read; any other error gives 500.
    status_ = error_.empty() ? 200 : error_ == "file not found" ? 404 : 500;
    page_ = navigation.read->TakeBytes();
  } else {
    status_ = 0;
    error_ = KindOf(navigation.page.url) == AddressKind::Web ? kNoWebEngine : kUnsupported;
  }
}

void WebPanel::OnFrame() {
  const uint64_t frame = CurrentFrame();
  const uint64_t generation = generation_;
  // A Load on frame 10 starts on frame 11 and finishes on frame 12 at the earliest, later if the
  // read is not done.
  if (navigation_ && !navigation_->started && frame > navigation_->start_frame) {
    navigation_->started = true;
    navigation_->start_frame = frame;
    // Copied because the callback may load another page and replace navigation_.
    const std::string url = navigation_->page.url;
    if (onPageStarted)
      engine::Engine::Guard("WebPanel.onPageStarted", [&] { onPageStarted(SharedSelf(), url); });
  } else if (navigation_ && navigation_->started && frame > navigation_->start_frame &&
             (!navigation_->read || navigation_->read->IsDone())) {
    // Moved out and reset first, so a Load made in the finished callback is not wiped afterwards.
    Navigation done = std::move(*navigation_);
    navigation_.reset();
    Finish(done);
    if (onPageFinished)
      engine::Engine::Guard("WebPanel.onPageFinished",
                            [&] { onPageFinished(SharedSelf(), status_, done.page.url); });
  }
  if (generation != generation_ && closed_) return;

  std::vector<WebMessage> arrived;
  // Due messages leave the queue before any handler runs, since SimulateMessage and Close both
  // change it.
  std::erase_if(messages_, [&](auto& entry) {
    if (entry.first > frame) return false;
    arrived.push_back(std::move(entry.second));
    return true;
  });
  for (auto& message : arrived) {
    // A handler that closes the view drops the rest of the batch.
    if (closed_) break;
    if (onMessageReceived)
      engine::Engine::Guard("WebPanel.onMessageReceived",
                            [&] { onMessageReceived(SharedSelf(), message); });
  }
}

void WebPanel::ReleaseLuaReferences() {
  onShouldClose.Reset();
  onMessageReceived.Reset();
  onPageStarted.Reset();
  onPageFinished.Reset();
}

WebPanel::Self WebPanel::SharedSelf() {
  return std::static_pointer_cast<WebPanel>(shared_from_this());
}

}  // namespace packages
