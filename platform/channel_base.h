#pragma once
// Distribution channels: a channel is a ChannelBase that implements any subset
// of the capability interfaces below. The channel manager tests each channel
// for each interface at run time and skips channels without it.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class ChannelAdResult : int32_t {
  SUCCESS = 0,
  SHOW = 1,
  NOT_SHOW = 2,
  ERROR = 3,
  SKIPPED = 4
};

// Login outcomes, for channels and Lua; no operation of the manager takes it.
enum class ChannelLoginResult : int32_t { SUCCESS = 0, FAILED = 1, CANCELED = 2 };

// Empty functions are absent callbacks.
using AccountInfoCallback = std::function<void(const std::string&)>;
using AdResultCallback = std::function<void(ChannelAdResult)>;

class ChannelBase {
 public:
  virtual ~ChannelBase() = default;
  // The channel's display name: the name of its class, without namespaces.
  virtual std::string ClassName() const;
};

class IChannelInit {
 public:
  virtual ~IChannelInit() = default;
  virtual void Init() = 0;
};

class IChannelLogin {
 public:
  virtual ~IChannelLogin() = default;
  virtual void Login() = 0;
  virtual void TryAutoLogin() = 0;
  virtual void WithAccountInfo(AccountInfoCallback callback) = 0;
};

class IChannelAd {
 public:
  virtual ~IChannelAd() = default;
  virtual void ShowAd(AdResultCallback callback) = 0;
};

class IChannelLog {
 public:
  virtual ~IChannelLog() = default;
  virtual void UploadLog(const std::string& label, const std::string& paramJson) = 0;
};

class IChannelFeedback {
 public:
  virtual ~IChannelFeedback() = default;
  virtual void Feedback() = 0;
};

class IChannelProtocol {
 public:
  virtual ~IChannelProtocol() = default;
  virtual void UserProtocol() = 0;
  virtual void PrivacyProtocol() = 0;
  virtual void IdentifyProtocol() = 0;
};

class IChannelRealName {
 public:
  virtual ~IChannelRealName() = default;
  virtual bool CheckRealName() = 0;
};

class IChannelOnApplicationPauseHandler {
 public:
  virtual ~IChannelOnApplicationPauseHandler() = default;
  virtual void OnApplicationPause(bool pause) = 0;
};

class IChannelOnApplicationQuitHandler {
 public:
  virtual ~IChannelOnApplicationQuitHandler() = default;
  virtual void OnApplicationQuit() = 0;
};

}  // namespace platform
