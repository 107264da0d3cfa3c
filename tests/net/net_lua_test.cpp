// The network client as the Lua game code sees it, against a real server.

#include "net/net_lua.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <concepts>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "net/network_client_object.h"
#include "scripting/scripting.h"
#include "tests/net/loopback_server.h"
#include "tests/net/raw_server.h"
#include "tests/support/lua_eval.h"
#include "tests/support/temp_engine.h"

namespace Tavik::Net {
namespace {

using ::testing::HasSubstr;

// A body with zero bytes and high bytes, to see raw bytes cross intact.
const std::string kBinary("bin\0\xff\x01 end", 10);

// Drives the scripted network client against a local HTTP server and checks both ends of each
// exchange. Lua code sends requests to "base", and the server's handlers, running on its own
// threads, store what arrived under the mutex. Callbacks leave their results in Lua globals, which
// the test thread waits for by stepping the engine and ticking the environment, then reads back
// through Eval. Start must precede Url, because the port is not known until the server has bound.
// Tests lock the mutex before reading the seen_ fields.
class NetLuaTest : public ::testing::Test {
 protected:
  NetLuaTest() {
    server.Routes().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // set_header adds rather than replaces, so the response carries two X-Dup lines and the
      // client has to combine them.
      res.set_header("X-Dup", "a");
      res.set_header("X-Dup", "b");
      // The charset parameter is there so a test can see that contentType comes back without it.
      res.set_content(kBinary, "application/octet-stream; charset=binary");
    });
    server.Routes().Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("got", "text/plain");
    });
    server.Start();
    RegisterLuaTypes();
    env = std::make_unique<scripting::LuaEnvironment>();
    env->SetGlobal("base", server.Url(""));
  }

  // Runs on a server thread. Each request overwrites the one before, so the seen_ fields describe
  // the latest arrival, while seen_count adds up over the whole test.
  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex);
    seen_method = req.method;
    seen_body = req.body;
    seen_headers = req.headers;
    ++seen_count;
  }
  int SeenCount() {
    std::lock_guard lock(mutex);
    return seen_count;
  }

  // tests/support/lua_eval.h on this environment.
  void Run(const std::string& code) { testsupport::RunLua(*env, code); }
  template <class T>
  T Eval(const std::string& code) {
    return testsupport::EvalLua<T>(*env, code);
  }
  // Steps the frame loop until the condition holds (the limit only guards a hang).
  template <std::invocable Done>
  bool StepUntil(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tested before the first step, so one that already holds returns true
    // without running a frame.
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine.Step();
      env->Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // ... until the Lua global is true.
  bool StepUntil(const std::string& global) {
    // A global that Lua has not set yet is nil and reads as an empty optional, which counts as
    // false, so waiting may begin before the callback has run. A string literal lands in this
    // overload because it is not invocable.
    return StepUntil([&] { return env->GetGlobal<std::optional<bool>>(global).value_or(false); });
  }

  std::mutex mutex;
  std::string seen_method, seen_body;
  httplib::Headers seen_headers;
  int seen_count = 0;
  // Declared after the mutex and the recorded fields so that it is destroyed before them: its
  // destructor joins the server thread while everything the handlers write to still exists.
  net_test::LoopbackServer server;
  testsupport::TempEngine temp;
  engine::Engine& engine = *temp;
  // Declared last, so the environment is destroyed before the engine.
  std::unique_ptr<scripting::LuaEnvironment> env;
};

TEST_F(NetLuaTest, LuaRequestAndResponseRoundTrip) {
  AddNetworkClient(engine, {});
  // Passed as a byte vector, so the request content starts out as bytes and not as a Lua string.
  env->SetGlobal("payload", std::vector<uint8_t>(kBinary.begin(), kBinary.end()));
  Run(R"(
    local Net = CS.Tavik.Net
    local req = Net.LuaRequest()
    req.method = "POST"
    req.url = base .. "/echo"
    req.headers = { Net.Header("X-A", "1"), Net.Header("X-A", "2") }
    req.content = payload
    Net.NetworkClient.Instance:LuaSendAsync(req, function(resp)
      r = resp
      done = true
    end)
  )");
  ASSERT_TRUE(StepUntil("done"));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen_method, "POST");
    EXPECT_EQ(seen_body, kBinary);
    // Headers is a multimap: a count of 2 means both X-A lines arrived separately, neither merged
    // nor dropped.
    EXPECT_EQ(seen_headers.count("X-A"), 2u);
  }
  EXPECT_TRUE(Eval<bool>("r.rcode == CS.Tavik.Net.ResultCode.Success"));
  EXPECT_EQ(Eval<int>("r.statusCode"), 200);
  EXPECT_EQ(Eval<std::string>("r.contentType"), "application/octet-stream");
  EXPECT_EQ(Eval<std::string>("r.content"), kBinary);
  // The length is 10, counting the zero byte in the middle; code that stopped at the first zero
  // would see 3.
  EXPECT_EQ(Eval<int64_t>("r.contentLength"), static_cast<int64_t>(kBinary.size()));
  // The lower-case name also shows that lookup ignores case. Get joins repeated values with a
  // comma, while Values keeps them apart.
  EXPECT_EQ(Eval<std::string>("r.headers:Get('x-dup')"), "a,b");
  EXPECT_EQ(Eval<int>("r.headers:Values('X-Dup').Count"), 2);
  EXPECT_TRUE(Eval<bool>("r.headers:Get('Absent') == nil"));
  // The answer's body reads again, as text and as bytes.
  EXPECT_EQ(Eval<std::string>("r.message:ReadAsString()"), kBinary);
  EXPECT_EQ(Eval<std::string>("r.message:ReadAsBytes()"), kBinary);
  EXPECT_EQ(Eval<int>("r.message.StatusCode"), 200);
  // The record's fields are Lua's to change; the answer stays as it came.
  Run("r.content = 'changed'; r.rcode = 5");
  EXPECT_EQ(Eval<std::string>("r.content"), "changed");
  EXPECT_EQ(Eval<int>("r.rcode"), 5);
  EXPECT_EQ(Eval<std::string>("r.message:ReadAsString()"), kBinary);
}

TEST_F(NetLuaTest, ClientMembersSeenFromLua) {
  EXPECT_TRUE(Eval<bool>("CS.Tavik.Net.NetworkClient.Instance == nil"));
  auto client = AddNetworkClient(engine, {});
  EXPECT_EQ(Eval<int64_t>("CS.Tavik.Net.NetworkClient.Instance.messageId"), 10000);
  EXPECT_EQ(Eval<int>("CS.Tavik.Net.NetworkClient.Instance.timeoutMs"), 60000);
  Run("CS.Tavik.Net.NetworkClient.Instance.timeoutMs = 1234");
  // The write from Lua must reach the C++ object's own field, not a copy held by the script.
  EXPECT_EQ(client->timeoutMs, 1234);
  EXPECT_EQ(Eval<int>("CS.Tavik.Net.ResultCode.Timeout"), -1);
  // A fresh response record is all zeros and nils.
  EXPECT_TRUE(Eval<bool>(
      "(function() local r = CS.Tavik.Net.LuaResponse() return r.rcode == 0 and "
      "r.statusCode == 0 and r.message == nil and r.content == nil and r.headers == nil and "
      "r.contentType == nil and r.contentLength == 0 end)()"));
}

TEST_F(NetLuaTest, GetAsyncAndPreparedRequestFromLua) {
  AddNetworkClient(engine, {});
  Run(R"(
    local Net = CS.Tavik.Net
    local client = Net.NetworkClient.Instance
    client:GetAsync(base .. "/echo", function(resp) got = resp.content; first = true end)
  )");
  ASSERT_TRUE(StepUntil("first"));
  // The callback sets "got" before "first", so once the wait ends the content is in place.
  EXPECT_EQ(Eval<std::string>("got"), "got");

  Run(R"(
    local Net = CS.Tavik.Net
    local request = Net.HttpRequest("POST", base .. "/echo")
    request:AddHeader("X-Trace", "t")
    request:SetContent(Net.HttpContent.Text('{"open_version":"1"}', "application/json"))
    Net.NetworkClient.Instance:SendAsync(request, function(resp) second = resp.rcode == 0 end)
  )");
  // "second" becomes true only for rcode 0, so a failed exchange shows up here as a wait that runs
  // out.
  ASSERT_TRUE(StepUntil("second"));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen_body, "{\"open_version\":\"1\"}");
  // The script gave only "application/json"; Text adds the charset.
  EXPECT_EQ(seen_headers.find("Content-Type")->second, "application/json; charset=utf-8");
  EXPECT_EQ(seen_headers.find("X-Trace")->second, "t");
}

TEST_F(NetLuaTest, BadInputFromLua) {
  AddNetworkClient(engine, {});
  engine::LogCapture log;
  Run(R"(
    local Net = CS.Tavik.Net
    local req = Net.LuaRequest()
    req.url = base .. "/echo"           -- headers left nil: cannot be built
    ok_send, send_error = pcall(function()
      Net.NetworkClient.Instance:LuaSendAsync(req, function() called = true end)
    end)
    ok_bad_url = pcall(function() return Net.HttpRequest("GET", "no url") end)
    ok_bad_header = pcall(function()
      Net.HttpRequest("GET", base):AddHeader("Content-Type", "a/b")
    end)
    req.headers = {}
    Net.NetworkClient.Instance:LuaSendAsync(req, nil)   -- no callback: runs, reports nothing
    req.method = "post"
    Net.NetworkClient.Instance:LuaSendAsync(req, function() later = true end)
  )");
  ASSERT_TRUE(StepUntil("later"));
  // The build failure is raised from the call itself and is not also reported through the
  // callback. Comparing with true turns an unset global into a plain false.
  EXPECT_FALSE(Eval<bool>("called == true"));
  // A request that cannot be built is a Lua error of the sending call.
  EXPECT_FALSE(Eval<bool>("ok_send"));
  EXPECT_THAT(Eval<std::string>("tostring(send_error)"), HasSubstr("headers"));
  EXPECT_FALSE(Eval<bool>("ok_bad_url"));
  // Content-Type is refused as a request header; it is given with the content, as in
  // HttpContent.Text.
  EXPECT_FALSE(Eval<bool>("ok_bad_header"));
  // Errors caught by pcall and a nil callback must leave nothing in the error log.
  EXPECT_TRUE(log.Errors().empty());
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen_method, "GET");  // "post" is not "POST"
}

TEST_F(NetLuaTest, LuaErrorInACallbackIsLoggedAndDisturbsNoOtherExchange) {
  AddNetworkClient(engine, {});
  engine::LogCapture log;
  Run(R"(
    local client = CS.Tavik.Net.NetworkClient.Instance
    client:GetAsync(base .. "/echo", function() error("callback exploded") end)
    client:GetAsync(base .. "/echo", function(resp) fine = resp.rcode == 0 end)
  )");
  // Either may end first; both end.
  ASSERT_TRUE(StepUntil([&] {
    return env->GetGlobal<std::optional<bool>>("fine").value_or(false) &&
           log.Contains("callback exploded");
  }));
  // Exactly one: the failing callback is logged once, and the other exchange adds nothing.
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(NetLuaTest, CallbackLeftOutOrNilStillSends) {
  AddNetworkClient(engine, {});
  engine::LogCapture log;
  Run(R"(
    local Net = CS.Tavik.Net
    local client = Net.NetworkClient.Instance
    local req = Net.LuaRequest()
    req.url = base .. "/echo"
    req.headers = {}
    client:GetAsync(base .. "/echo")
    client:GetAsync(base .. "/echo", nil)
    client:LuaSendAsync(req)
    client:SendAsync(Net.HttpRequest("GET", base .. "/echo"))
  )");
  // With no callbacks to set a global, the server's own count is the sign that all four calls were
  // sent.
  ASSERT_TRUE(StepUntil([&] { return SeenCount() == 4; }));
  EXPECT_TRUE(log.Errors().empty());
}

// At shutdown the client goes before the Lua environment, which refuses to be
// disposed while the host holds Lua functions: the client must let go of the
// callbacks of exchanges still under way, and never call them.
TEST_F(NetLuaTest, DestroyedClientLetsTheEnvironmentGo) {
  // Atomic because the raw server's handler sets it while the test thread polls it. Declared
  // before the server, so it outlives the handler that refers to it.
  std::atomic<bool> client_gave_up{false};
  net_test::RawServer silent([&](net_test::RawConnection& c) {
    c.ReadRequestHead();
    c.ReadRequestHead();  // returns when the client closes the connection
    client_gave_up = true;
  });
  auto client = AddNetworkClient(engine, {});
  env->SetGlobal("silent", silent.Url("/"));
  engine::LogCapture log;
  Run(R"(
    local client = CS.Tavik.Net.NetworkClient.Instance
    client.timeoutMs = 300   -- ends it soon after the environment is gone
    client:GetAsync(silent, function() called = true end)
  )");
  while (silent.Accepted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine.Destroy(client->Owner());
  // No frame is stepped between Destroy and Dispose, so the callback must already have been
  // released by the time Destroy returns.
  EXPECT_NO_THROW(env->Dispose());
  // The exchange ends by its time-out, and nothing calls into the disposed environment.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Written out instead of using StepUntil, which would tick the environment that has just been
  // disposed.
  while (!client_gave_up && std::chrono::steady_clock::now() < give_up) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(client_gave_up);
  // A few more frames give a completion that arrives late the chance to be delivered, and so to
  // show up as an error.
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(NetLuaTest, RequestHeadersFilledInPlace) {
  AddNetworkClient(engine, {});
  Run(R"(
    local Net = CS.Tavik.Net
    local req = Net.LuaRequest()
    req.url = base .. "/echo"
    req.headers = {}
    req.headers:Add(Net.Header("X-In-Place", "1"))
    local alias = req.headers
    alias:Add(Net.Header("X-In-Place", "2"))
    count = req.headers.Count
    Net.NetworkClient.Instance:LuaSendAsync(req, function(resp) done = true end)
  )");
  // Each req.headers read must yield the same list. If it handed out a copy, both additions would
  // be lost and the count would be 0.
  EXPECT_EQ(Eval<int>("count"), 2);
  ASSERT_TRUE(StepUntil("done"));
  std::lock_guard lock(mutex);
  std::vector<std::string> values;
  // Entries with equal keys keep their insertion order in a multimap, so this also checks that the
  // headers arrived in the order they were added.
  for (auto [it, end] = seen_headers.equal_range("X-In-Place"); it != end; ++it)
    values.push_back(it->second);
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace Tavik::Net
