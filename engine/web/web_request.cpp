/*
 * Runs a one-time GET as an operation that polls a background file read. Send starts the read and
 * hands the operation to the engine; Poll checks the read and, once it has ended, moves its
 * outcome into the request and its handler.
 */
#include "engine/web/web_request.h"

#include <stdexcept>
#include <string_view>

namespace engine {

Ref<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(std::move(url));
}

Ref<AsyncOperation> WebRequest::Send(Engine& engine) {
  if (sent_) throw std::logic_error("the web request for " + url_ + " was sent already");
  sent_ = true;
  if (std::string_view(url_).starts_with("file://")) read_ = WebRead::Start(url_);
  auto operation = std::make_shared<WebRequestOperation>(shared_from_this());
  AsyncOperation::Start(operation, engine);
  return operation;
}

bool WebRequest::Poll() {
  // read_ is null again after a finished read, so without this check a further poll would
  // overwrite the result with the unsupported-URL error.
  if (IsDone()) return true;
  if (!read_) {
    Fail("only file URLs are read here; HTTP requests go through the network client: " + url_);
    return true;
  }
  if (!read_->IsDone()) return false;
  if (std::string error = read_->Error(); !error.empty()) {
    Fail(std::move(error));
  } else {
    handler_->data_ = read_->TakeBytes();
    response_code_ = 200;
    result_ = WebRequestResult::Success;
  }
  handler_->done_ = true;
  read_.reset();
  return true;
}

void WebRequest::Fail(std::string error) {
  error_ = std::move(error);
  result_ = WebRequestResult::ConnectionError;
  handler_->done_ = true;
}

}  // namespace engine
