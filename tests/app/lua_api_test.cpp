// m3shell --lua-api: the Markdown reference and the lua-language-server stubs
// cover every type the app registers, and the stubs are well-formed.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <set>
#include <sstream>
#include <string>

#include "app/boot_scene.h"
#include "scripting/api_listing.h"
#include "tests/support/run_command.h"

namespace {

std::vector<scripting::ApiType> AppSurface() {
  app::RegisterLuaTypes();
  return scripting::DescribeLuaApi();
}

std::set<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::set<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(prefix)) out.insert(line.substr(prefix.size()));
  }
  return out;
}

TEST(LuaApiTest, MarkdownListsEveryTypeWithItsMembers) {
  const auto run = testsupport::RunCommand(M3SHELL_PATH, "--lua-api");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::set<std::string> headings = LinesStartingWith(run.output, "### CS.");
  const auto types = AppSurface();
  ASSERT_GT(types.size(), 100u);
  for (const auto& t : types) {
    EXPECT_EQ(headings.count(t.name), 1u) << t.name;
    for (const auto& m : t.methods) {
      EXPECT_NE(run.output.find("`obj:" + m.name + "("), std::string::npos)
          << t.name << ":" << m.name;
    }
  }
  EXPECT_EQ(headings.size(), types.size());
  // Spot checks of forms as Lua sees them.
  EXPECT_NE(run.output.find("- `CS.Crypt.CryptSHA256String(string) -> string`"), std::string::npos);
  EXPECT_NE(run.output.find("- `Engine.Vector3 + Engine.Vector3 -> Engine.Vector3`"),
            std::string::npos);
  EXPECT_NE(
      run.output.find("Constructors:\n\n- `CS.Tavik.Net.LuaRequest() -> Tavik.Net.LuaRequest`"),
      std::string::npos);
  // The shell's own UI pieces that Lua adds and sets up.
  EXPECT_EQ(headings.count("FpsDisplay"), 1u);
  EXPECT_NE(run.output.find("Members: `Vertical` (0) `Horizontal` (1) `HorizontalThenVertical` "
                            "(2) `VerticalThenHorizontal` (3)"),
            std::string::npos);
  EXPECT_NE(run.output.find("- `obj.layoutType`: ItemLayoutType (read and write)"),
            std::string::npos);
  EXPECT_NE(run.output.find("- `obj.defaultValid`: bool (read and write)"), std::string::npos);
}

// Runs the stubs in a bare Lua state and checks that every type's table and
// every function is where the annotations put it.
TEST(LuaApiTest, StubsAreLuaThatBuildsEveryTypeTable) {
  const auto run = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  ASSERT_TRUE(run.output.starts_with("---@meta\n"));
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  ASSERT_EQ(luaL_loadbufferx(L, run.output.data(), run.output.size(), "=stubs", "t"), LUA_OK)
      << lua_tostring(L, -1);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  for (const auto& t : AppSurface()) {
    std::string check = "local t = CS." + t.name + " assert(type(t) == 'table')";
    for (const auto& m : t.methods) check += " assert(type(t['" + m.name + "']) == 'function')";
    for (const auto& f : t.functions) check += " assert(type(t['" + f.name + "']) == 'function')";
    EXPECT_EQ(luaL_dostring(L, check.c_str()), LUA_OK) << t.name << ": " << lua_tostring(L, -1);
    lua_settop(L, 0);
  }
  lua_close(L);
}

// Every annotation is one of the forms the language server reads, and the
// @param lines name the parameters of the function that follows them.
TEST(LuaApiTest, AnnotationsAreWellFormed) {
  const auto run = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  ASSERT_EQ(run.exit_code, 0);
  std::istringstream lines(run.output);
  std::vector<std::string> params;
  size_t classes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("---@param ")) {
      const std::string rest = line.substr(10);
      const size_t space = rest.find(' ');
      ASSERT_NE(space, std::string::npos) << line;
      std::string name = rest.substr(0, space);
      if (name.ends_with('?')) name.pop_back();  // may be left out
      params.push_back(name);
    } else if (line.starts_with("function ")) {
      std::string list;
      for (size_t i = 0; i < params.size(); ++i) list += (i > 0 ? ", " : "") + params[i];
      EXPECT_NE(line.find("(" + list + ") end"), std::string::npos) << line;
      params.clear();
    } else if (line.starts_with("---@")) {
      const bool known = line == "---@meta" || line.starts_with("---@class ") ||
                         line.starts_with("---@field ") || line.starts_with("---@return ") ||
                         line.starts_with("---@overload fun(") || line.starts_with("---@operator ");
      EXPECT_TRUE(known) << line;
      if (!line.starts_with("---@return ")) {
        EXPECT_TRUE(params.empty()) << "a @param before " << line;
      }
      classes += line.starts_with("---@class CS.");
    }
  }
  EXPECT_EQ(classes, AppSurface().size());
}

// Every form the binding accepts is listed: trailing arguments that may be
// left out, and parameters and property writes that take nil.
TEST(LuaApiTest, BothFormsSayWhichArgumentsMayBeLeftOutOrNil) {
  const auto markdown = testsupport::RunCommand(M3SHELL_PATH, "--lua-api");
  ASSERT_EQ(markdown.exit_code, 0) << markdown.output;
  const char* markdown_lines[] = {
      "- `obj:ShowAd([function?])`",
      "- `obj:AddRequest(string, string, [function?])`",
      "- `obj:IsRaycastLocationValid(Engine.Vector2, [Engine.Camera?]) -> bool`",
      "- `CS.Engine.Object.Destroy(Engine.Object?, double)`",
      "- `obj:LookAt(Engine.Transform, [Engine.Vector3?])`",
      "- `CS.Engine.AssetBundleLoading.LoadAssetAsync(Engine.AssetBundle, string, "
      "[Engine.AssetKind?]) -> Engine.AssetLoadRequest`",
      "- `obj.sprite`: Engine.Sprite? (read and write)",
      "- `obj.OnLuaIsRaycastLocationValid`: function? (read and write)",
      "- `CS.Qorvex.PlatformInterface.Instance`: Qorvex.PlatformInterface? (read and write)",
  };
  for (const char* line : markdown_lines) {
    EXPECT_NE(markdown.output.find(std::string(line) + "\n"), std::string::npos) << line;
  }
  const auto stubs = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  ASSERT_EQ(stubs.exit_code, 0) << stubs.output;
  const char* stub_lines[] = {
      "---@param arg1? function?\nfunction CS.ChannelManager:ShowAd(arg1) end",
      "---@overload fun(self: CS.CodeUpdater, arg1: string, arg2: string, arg3?: function?)",
      "---@param arg1 CS.Engine.Vector2\n---@param arg2? CS.Engine.Camera?\n",
      "---@overload fun(arg1: CS.Engine.Object?, arg2: number)\n"
      "---@param arg1 CS.Engine.Object\nfunction CS.Engine.Object.Destroy(arg1) end",
      "---@field sprite CS.Engine.Sprite?\n",
  };
  for (const char* line : stub_lines) {
    EXPECT_NE(stubs.output.find(line), std::string::npos) << line;
  }
}

TEST(LuaApiTest, UnknownFormatIsABadArgument) {
  const auto run = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=html");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("--lua-api takes markdown or luals, got 'html'"), std::string::npos)
      << run.output;
}

}  // namespace
