// Every kind of the runner's boot scene that keeps Lua functions lets go of
// them in the Lua manager's shutdown, before the environment is disposed, and
// not only in its own destroy step, which may come later: the Lua manager's
// object is destroyed while every holder still lives, and the disposal must
// find nothing held.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "app/boot_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/lua_manager.h"
#include "tests/app/demo_boot_scene.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_dir.h"

namespace {

// A loopback port that takes connections into its backlog and never answers,
// so an exchange with it stays pending.
class SilentServer {
 public:
  // The port in the zeroed address stays 0, so bind lets the kernel pick a free one and parallel
  // runs don't clash over a fixed number.
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The order matters: the socket must be bound before it can listen, and getsockname then
    // overwrites the address with the port the kernel chose. No accept follows, yet clients still
    // connect, because the kernel completes handshakes for a listening socket on its own.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("SilentServer: no loopback socket");
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/never"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// One row of the parameter table. The kind also becomes the test's name through the name generator
// at the end of the file, so two kinds may not differ only in punctuation or spaces.
struct HolderCase {
  const char* kind;
  const char* lua;  // leaves at least one Lua function with the kind
};

// Each script runs in a fresh fixture, so it may make objects with the names of other rows. Two of
// them read the global silent_url, which the test body sets first.
const HolderCase kHolders[] = {
    {"ScrollView", R"(
       local view = CS.Engine.SceneObject("List"):AddComponent(CS.ScrollView)
       view:SetItemCountFunc(function() return 0 end)
       view:SetItemSizeFunc(function(i) return CS.Engine.Vector2(1, 1) end)
       view:SetUpdateFunc(function(i, item) end))"},
    {"ScrollView on an inactive object", R"(
       local list = CS.Engine.SceneObject("List")
       list:AddComponent(CS.ScrollView):SetItemCountFunc(function() return 0 end)
       list.active = false)"},
    {"WebView.WebPanel on an inactive object", R"(
       local page = CS.Engine.SceneObject("Page")
       local panel = page:AddComponent(CS.WebView.WebPanel)
       panel.onPageStarted = function() end
       panel.onShouldClose = function() return true end
       page.active = false)"},
    {"Tavik.Net.NetworkClient with an exchange pending", R"(
       CS.Tavik.Net.NetworkClient.Instance:GetAsync(silent_url, function(response) end))"},
    {"ChannelManager", R"(
       CS.ChannelManager.Instance.afterLogin = function() end)"},
    {"CodeUpdater", R"(
       CS.CodeUpdater.Instance:AddRequest(silent_url, "never", function() end))"},
    {"InitView", R"(
       CS.InitView.Instance:SetRetryCallback(function() end))"},
    {"InstallTracking.Tracker", R"(
       CS.InstallTracking.Tracker.Init("key", "app")
       CS.InstallTracking.Tracker.Start(function(answer) end))"},
    {"Tweening", R"(
       local x = 0
       CS.Tweening.Tweens.To(function() return x end, function(v) x = v end, 1, 100)
           :WhenCompleted(function() end))"},
    {"forwarders and the Lua raycast filter", R"(
       local object = CS.Engine.SceneObject("Target", CS.Engine.SceneObject.Find("Canvas"))
       object:AddComponent(CS.LuaPointerClickHandler).OnLuaPointerClick = function() end
       object:AddComponent(CS.LuaCanvasRaycastFilter).OnLuaIsRaycastLocationValid =
           function() return false end)"},
    {"engine notifications and operations", R"(
       CS.Engine.SceneManager.sceneLoaded:AddListener(function(scene, mode) end)
       CS.Engine.WebRequest.Get("file:///nowhere"):Send().completed = function(op) end)"},
    {"control listeners", R"(
       local object = CS.Engine.SceneObject("Widget")
       object:AddComponent(CS.Engine.UI.Button).onClick:AddListener(function() end))"},
};

class LuaReleaseAtShutdown : public ::testing::TestWithParam<HolderCase> {
 protected:
  // Members are destroyed in reverse order, so the server outlives the boot scene and a pending
  // exchange keeps its peer until the scene is gone.
  SilentServer server_;
  apptest::DemoBootScene boot_;
  // Borrowed from boot_, so it must be declared after it: the initializer calls into the scene
  // that has just been built.
  engine::Engine* engine_ = &boot_.Engine();
};

TEST_P(LuaReleaseAtShutdown, NothingIsHeldWhenTheEnvironmentIsDisposed) {
  auto manager = host::LuaManager::Instance();
  ASSERT_NE(manager, nullptr);
  scripting::LuaEnvironment& env = *manager->LuaEnvironment();
  // Has to come before the case's script, which may use the URL as soon as it runs.
  env.SetGlobal("silent_url", server_.Url());
  testsupport::RunLua(env, GetParam().lua);
  // The collection and the tick come before the count, so that functions the script merely dropped
  // are not mistaken for ones a holder keeps.
  env.CollectGarbage();
  env.Tick();
  // Without this check a case whose script registers nothing would pass without testing anything,
  // as the disposal would trivially find nothing held.
  ASSERT_GT(env.HeldReferences(), 0u) << "the case holds no Lua function";

  // Starts only after the script has run, so that the errors counted below are those logged during
  // the shutdown.
  engine::LogCapture log;
  engine_->Destroy(manager->Owner());  // every other object still lives
  EXPECT_EQ(manager->LuaEnvironment(), nullptr);
  // The message calls front() only when the expectation fails, which means the list has an entry;
  // on a pass the streamed part is not evaluated.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, LuaReleaseAtShutdown, ::testing::ValuesIn(kHolders),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "Tweening" stays as it is and "control listeners" becomes
                           // "control_listeners". The cast is needed because isalnum is undefined
                           // for negative char values.
                           std::string name;
                           for (const char* c = info.param.kind; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
