#pragma once
// A web request as game code makes it: a GET of a URL whose answer is read
// whole into a download handler. On this engine it reads local file URLs
// through the engine's web read (engine/web/web_read.h); any other URL completes
// with a connection error saying so, as HTTP goes through the shell's
// network client. A file read whole answers 200, as a local server would;
// a failed read answers 0 with the reason as the error.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async_operation.h"
#include "engine/web/web_read.h"

namespace engine {

class Engine;

enum class WebRequestResult {
  InProgress,
  Success,
  ConnectionError,
  ProtocolError,
  DataProcessingError
};

class DownloadHandler {
 public:
  // Empty until the request is done, and after a failure.
  const std::string& Data() const { return data_; }
  const std::string& Text() const { return data_; }
  bool IsDone() const { return done_; }

 private:
  friend class WebRequest;
  std::string data_;
  bool done_ = false;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static Ref<WebRequest> Get(std::string url);

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }
  // Starts the request; completes in a later frame. Throws std::logic_error
  // when it was sent before.
  Ref<AsyncOperation> Send(Engine& engine);

  bool IsDone() const { return result_ != WebRequestResult::InProgress; }
  WebRequestResult Result() const { return result_; }
  // Empty unless the request failed.
  const std::string& Error() const { return error_; }
  int64_t ResponseCode() const { return response_code_; }
  const Ref<DownloadHandler>& Handler() const { return handler_; }

  // Use Get.
  explicit WebRequest(std::string url) : url_(std::move(url)) {}

 private:
  friend class WebRequestOperation;
  // One frame's look at the read; true once the request is done.
  bool Poll();
  void Fail(std::string error);

  std::string url_;
  std::string method_ = "GET";
  bool sent_ = false;
  std::shared_ptr<WebRead> read_;  // null for a URL that is not read
  WebRequestResult result_ = WebRequestResult::InProgress;
  std::string error_;
  int64_t response_code_ = 0;
  Ref<DownloadHandler> handler_ = std::make_shared<DownloadHandler>();
};

// The operation of a sent request.
class WebRequestOperation : public AsyncOperation {
 public:
  explicit WebRequestOperation(Ref<WebRequest> request) : request_(std::move(request)) {}
  const Ref<WebRequest>& Request() const { return request_; }

 protected:
  bool Step() override { return request_->Poll(); }

 private:
  Ref<WebRequest> request_;
};

}  // namespace engine
