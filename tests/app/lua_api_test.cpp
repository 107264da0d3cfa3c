// m3shell --lua-api: the Markdown reference and the lua-language-server stubs
// cover every type the app registers, and the stubs are well-formed.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/boot_scene.h"
#include "scripting/api_listing.h"
#include "tests/support/run_command.h"

namespace {

// Runs the built shell with --lua-api, for Markdown, or --lua-api=luals, for Lua stubs, and checks
// the text it prints. Some tests look for exact fragments; others walk the list AppSurface()
// returns, which this process builds by registering the app's types itself, so the two
// registrations must agree. Registration has to come before DescribeLuaApi(), which is why both
// calls sit in one helper. The stubs are also executed in a plain Lua state and read line by line.
// Tests share no state beyond that registration, and each one starts the shell anew.
std::vector<scripting::ApiType> AppSurface() {
  app::RegisterLuaTypes();
  return scripting::DescribeLuaApi();
}

// Returns what follows the prefix on each matching line: with "### CS." the line "###
// CS.Engine.Object" yields "Engine.Object". Repeated lines collapse into one entry because the
// result is a set.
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
  // A fatal check, since searching the output of a failed run would only add misleading failures.
  // The output is printed as the explanation.
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::set<std::string> headings = LinesStartingWith(run.output, "### CS.");
  const auto types = AppSurface();
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GT(types.size(), 100u);
  for (const auto& t : types) {
    EXPECT_EQ(headings.count(t.name), 1u) << t.name;
    for (const auto& m : t.methods) {
      // The opening "obj:" and the closing parenthesis delimit the name, so a method called Get is
      // not satisfied by `obj:GetChild(`.
      EXPECT_NE(run.output.find("`obj:" + m.name + "("), std::string::npos)
          << t.name << ":" << m.name;
    }
  }
  // Each registered type was looked up above, so equal sizes also rule out a heading for a type
  // that is not registered. Two registered types sharing a name would fail here too, as the set
  // holds that name once.
  EXPECT_EQ(headings.size(), types.size());
  // Spot checks of forms as Lua sees them.
  EXPECT_NE(run.output.find("- `CS.Crypt.CryptSHA256String(text: string) -> string`"),
            std::string::npos);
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
  // Mode "t" accepts source text only and refuses precompiled chunks. The "=" in the chunk name
  // makes Lua's error messages say "stubs" as it stands. On failure the message is on top of the
  // stack, where lua_tostring reads it.
  ASSERT_EQ(luaL_loadbufferx(L, run.output.data(), run.output.size(), "=stubs", "t"), LUA_OK)
      << lua_tostring(L, -1);
  // Loading only compiles the chunk; this call runs it and so creates the global CS table that the
  // checks below index.
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  for (const auto& t : AppSurface()) {
    // For Engine.Object the script begins "local t = CS.Engine.Object assert(type(t) == 'table')".
    // If CS.Engine itself were missing, indexing it would raise an error, which luaL_dostring
    // reports as a failure for this type.
    std::string check = "local t = CS." + t.name + " assert(type(t) == 'table')";
    // Indexing with a quoted string rather than a dot keeps the script valid even when a member
    // name is a Lua keyword.
    for (const auto& m : t.methods) check += " assert(type(t['" + m.name + "']) == 'function')";
    for (const auto& f : t.functions) check += " assert(type(t['" + f.name + "']) == 'function')";
    EXPECT_EQ(luaL_dostring(L, check.c_str()), LUA_OK) << t.name << ": " << lua_tostring(L, -1);
    // A failed check leaves its error message on the stack. Clearing it, after the line above has
    // read it, gives the next type an empty stack.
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
  // Names gathered from @param lines since the last function line, in order. The next function
  // line compares them with its own list and empties this.
  std::vector<std::string> params;
  size_t classes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("---@param ")) {
      // 10 is the length of "---@param " with its trailing space.
      const std::string rest = line.substr(10);
      // The name ends at the first space and the type follows, so a line without a space has no
      // type. "---@param done? function?" gives "done?", which becomes "done" below.
      const size_t space = rest.find(' ');
      ASSERT_NE(space, std::string::npos) << line;
      std::string name = rest.substr(0, space);
      if (name.ends_with('?')) name.pop_back();  // may be left out
      params.push_back(name);
    } else if (line.starts_with("function ")) {
      std::string list;
      // Names obj and luaType give "obj, luaType", so the function line must contain "(obj,
      // luaType) end". With no names it must contain "() end". Including both parentheses makes a
      // missing, extra or reordered parameter fail.
      for (size_t i = 0; i < params.size(); ++i) list += (i > 0 ? ", " : "") + params[i];
      EXPECT_NE(line.find("(" + list + ") end"), std::string::npos) << line;
      // Cleared even after a mismatch, so one bad function does not cause failures in the next.
      params.clear();
    } else if (line.starts_with("---@")) {
      const bool known = line == "---@meta" || line.starts_with("---@class ") ||
                         line.starts_with("---@generic ") || line.starts_with("---@field ") ||
                         line.starts_with("---@return ") || line.starts_with("---@overload fun(") ||
                         line.starts_with("---@operator ");
      EXPECT_TRUE(known) << line;
      // Only @return may stand between the @param lines and their function. @generic and @overload
      // must come before the first @param, otherwise names are still pending here.
      if (!line.starts_with("---@return ")) {
        EXPECT_TRUE(params.empty()) << "a @param before " << line;
      }
      // Adds 1 or 0. The "CS." in the prefix leaves out the HostList classes, which the stubs
      // declare but which are not registered types.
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
  // Square brackets mark an argument that may be left out; a "?" after a type marks one that takes
  // nil. The two are independent: Destroy's obj takes nil yet must be passed.
  const char* markdown_lines[] = {
      "- `obj:ShowAd([done: function?])`",
      "- `obj:AddRequest(url: string, fileName: string, [done: function?])`",
      "- `obj:IsRaycastLocationValid(screenPoint: Engine.Vector2, [eventCamera: Engine.Camera?]) "
      "-> "
      "bool`",
      "- `CS.Engine.Object.Destroy(obj: Engine.Object?, seconds: double)`",
      "- `obj:LookAt(target: Engine.Transform, [worldUp: Engine.Vector3?])`",
      "- `CS.Engine.AssetBundleLoading.LoadAssetAsync(Engine.AssetBundle, string, "
      "[Engine.AssetKind?]) -> Engine.AssetLoadRequest`",
      "- `obj.sprite`: Engine.Sprite? (read and write)",
      "- `obj.OnLuaIsRaycastLocationValid`: function? (read and write)",
      "- `CS.Qorvex.PlatformInterface.Instance`: Qorvex.PlatformInterface? (read and write)",
  };
  for (const char* line : markdown_lines) {
    // The added newline pins the end of the line, so an entry followed by more text does not
    // match.
    EXPECT_NE(markdown.output.find(std::string(line) + "\n"), std::string::npos) << line;
  }
  const auto stubs = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  ASSERT_EQ(stubs.exit_code, 0) << stubs.output;
  // In the stubs a "?" after the name means the argument may be left out, and one after the type
  // means nil is accepted. Further forms of a function become @overload lines above it, as with
  // the two-argument Destroy.
  const char* stub_lines[] = {
      "---@param done? function?\nfunction CS.ChannelManager:ShowAd(done) end",
      "---@overload fun(self: CS.CodeUpdater, url: string, fileName: string, done?: function?)",
      "---@param screenPoint CS.Engine.Vector2\n---@param eventCamera? CS.Engine.Camera?\n",
      "---@overload fun(obj: CS.Engine.Object?, seconds: number)\n"
      "---@param obj CS.Engine.Object\nfunction CS.Engine.Object.Destroy(obj) end",
      "---@field sprite CS.Engine.Sprite?\n",
  };
  for (const char* line : stub_lines) {
    EXPECT_NE(stubs.output.find(line), std::string::npos) << line;
  }
}

// Components come back as the type asked for: the language server infers T
// from the type table passed (obj:AddComponent(CS.Engine.UI.Image) is an
// image), for the engine's components and for Lua components alike.
TEST(LuaApiTest, ComponentLookupsAreGenericInTheTypePassed) {
  const auto stubs = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  ASSERT_EQ(stubs.exit_code, 0) << stubs.output;
  // Each entry is one unbroken run of lines, so an annotation added, dropped or moved between
  // @generic and the function makes the search fail.
  const char* generic_functions[] = {
      "---@generic T\n---@param type T\n---@return T\n"
      "function CS.Engine.SceneObject:AddComponent(type) end\n",
      "---@generic T\n---@param type T\n---@return T\n"
      "function CS.Engine.SceneObject:GetComponent(type) end\n",
      "---@generic T\n---@param type T\n---@return T[]\n"
      "function CS.Engine.SceneObject:GetComponents(type) end\n",
      "---@generic T\n---@param type T\n---@return T\n"
      "function CS.Engine.Component:GetComponent(type) end\n",
      "---@generic T\n---@overload fun(self: CS.Engine.SceneObject, type: T, includeInactive: "
      "boolean): T\n---@param type T\n---@return T\n"
      "function CS.Engine.SceneObject:GetComponentInChildren(type) end\n",
      "---@generic T\n---@param luaType? T\n---@return T\n"
      "function CS.Engine.SceneObject:AddLuaComponent(luaType) end\n",
      "---@generic T\n---@param obj CS.Engine.SceneObject\n---@param luaType? T\n---@return T\n"
      "function CS.LuaBehaviourHelper.AddLuaComponent(obj, luaType) end\n",
      "---@generic T\n---@param luaType? T\n---@return T\n"
      "function CS.LuaBehaviourManager:AddComponent(luaType) end\n",
  };
  for (const char* text : generic_functions) {
    EXPECT_NE(stubs.output.find(text), std::string::npos) << text;
  }
  // A T is declared only where a form uses it.
  EXPECT_NE(stubs.output.find("function CS.LuaBehaviourManager:GetComponent(luaType) end\n"
                              "---@return HostList.table\n"
                              "function CS.LuaBehaviourManager:GetComponents() end\n"),
            std::string::npos);
  const auto markdown = testsupport::RunCommand(M3SHELL_PATH, "--lua-api");
  EXPECT_NE(markdown.output.find("- `obj:AddComponent(type: component type) -> Engine.Component "
                                 "(of the type given as type)`\n"),
            std::string::npos);
}

// Names the registration gives stand in both forms; unnamed parameters stay
// argN in the stubs and bare types in the Markdown.
TEST(LuaApiTest, NamedParametersAppearInStubsAndMarkdown) {
  const auto stubs = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  const auto markdown = testsupport::RunCommand(M3SHELL_PATH, "--lua-api");
  ASSERT_EQ(stubs.exit_code, 0) << stubs.output;
  ASSERT_EQ(markdown.exit_code, 0) << markdown.output;
  struct Case {
    const char* stub;
    const char* markdown;
  };
  // Each case pairs the two renderings of one function. Sized integers differ: int64 and int32 in
  // Markdown are both integer in the stubs. Path.Combine's nested brackets say that path4 can be
  // given only together with path3.
  const Case cases[] = {
      {"---@param index integer\n---@return CS.Engine.Transform\n"
       "function CS.Engine.Transform:GetChild(index) end\n",
       "- `obj:GetChild(index: int64) -> Engine.Transform`\n"},
      {"function CS.CSElementPatternHelper.EstimateBoardValueCS(horizontalTiles, verticalTiles, "
       "elements) end\n",
       "- `CS.CSElementPatternHelper.EstimateBoardValueCS(horizontalTiles: int32, verticalTiles: "
       "int32, elements: List<int32>?) -> int32`\n"},
      {"---@param key string\n---@param defaultValue? integer?\n---@return integer\n"
       "function CS.Engine.Preferences.GetInt(key, defaultValue) end\n",
       "- `CS.Engine.Preferences.GetInt(key: string, [defaultValue: int64?]) -> int64`\n"},
      {"---@param request CS.Tavik.Net.LuaRequest\n---@param callback? function?\n"
       "function CS.Tavik.Net.NetworkClient:LuaSendAsync(request, callback) end\n",
       "- `obj:LuaSendAsync(request: Tavik.Net.LuaRequest, [callback: function?])`\n"},
      // Extension functions on the class take the object first, as "obj".
      {"function CS.Tweening.Shortcuts.TweenAnchoredPosition(obj, endValue, duration) end\n",
       "- `obj:TweenAnchoredPosition(endValue: Engine.Vector2, duration: double) -> "
       "Tweening.PropertyTween`\n"},
      {"---@overload fun(self: CS.Engine.Events.EventSystem, arg1: integer): boolean\n",
       "- `obj:IsPointerOverObject(int32) -> bool`\n"},
      {"---@param name string\n---@return CS.Skeletal.Bone\n"
       "function CS.Skeletal.Skeleton:FindBone(name) end\n",
       "- `obj:FindBone(name: string) -> Skeletal.Bone`\n"},
      {"function CS.Library.Path.Combine(path1, path2, path3, path4) end\n",
       "- `CS.Library.Path.Combine(path1: string, path2: string, [path3: string?, [path4: "
       "string?]]) -> string`\n"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(stubs.output.find(c.stub), std::string::npos) << c.stub;
    EXPECT_NE(markdown.output.find(c.markdown), std::string::npos) << c.markdown;
  }
}

// Every parameter of the shell's own types (all but CS.Engine) and of the
// engine types game code calls most carries a name, so completion shows what
// each argument is.
TEST(LuaApiTest, TheShellsOwnTypesAndTheMostUsedEngineTypesNameEveryParameter) {
  const std::set<std::string> engine_types = {
      "Engine.Object",      "Engine.SceneObject",    "Engine.Component",
      "Engine.Behaviour",   "Engine.Transform",      "Engine.Resources",
      "Engine.Preferences", "Engine.UI.UIRectangle", "Engine.UI.Image",
      "Engine.UI.Text",     "Engine.UI.Button",      "Engine.UI.ButtonClickedEvent"};
  size_t checked = 0;
  for (const auto& t : AppSurface()) {
    // Engine types outside the list are skipped; types without the "Engine." prefix are always
    // checked.
    if (t.name.starts_with("Engine.") && engine_types.count(t.name) == 0) continue;
    const auto check = [&](const std::string& member, const scripting::ApiForm& form) {
      ++checked;
      // Compares counts, so a form with only some parameters named fails, while one without
      // parameters passes as 0 and 0.
      EXPECT_EQ(form.names.size(), form.parameters.size())
          << t.name << "." << member << " has unnamed parameters";
    };
    for (const auto& form : t.constructors) check("(constructor)", form);
    for (const auto* list : {&t.methods, &t.functions}) {
      for (const auto& m : *list)
        for (const auto& form : m.forms) check(m.name, form);
    }
  }
  // Guards against a filter or an empty list that would leave nearly nothing checked.
  EXPECT_GT(checked, 300u);
}

// A host list is typed by its element, so list[0] completes as one; every
// list class the stubs name is declared.
TEST(LuaApiTest, HostListsAreTypedByTheirElement) {
  const auto run = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=luals");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const char* expected[] = {
      "---@return HostList.CS.CSMatchPatternInfo\n"
      "function CS.CSElementPatternHelper.FindAllPatternsOnBoardCS(",
      "---@class HostList.CS.CSMatchPatternInfo : HostList\n"
      "---@field [integer] CS.CSMatchPatternInfo\n",
      "---@field XList HostList.integer?\n",
      "---@class HostList.integer : HostList\n---@field [integer] integer\n",
  };
  for (const char* text : expected) EXPECT_NE(run.output.find(text), std::string::npos) << text;
  // The dot is part of the character class, so a match takes in a whole name such as
  // HostList.CS.CSMatchPatternInfo and stops at a "?" or a line end. Plain HostList does not
  // match.
  const std::regex list_name(R"(HostList\.[A-Za-z0-9_.]+)");
  size_t named = 0;
  // Counts every mention, repeats and declarations included. The iterators point into run.output
  // and list_name, so both must outlive the loop.
  for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), list_name);
       it != std::sregex_iterator(); ++it, ++named) {
    const std::string name = it->str();
    // Ending the search with " : HostList" demands the full name, so a longer class name cannot
    // stand in for a shorter one.
    EXPECT_NE(run.output.find("---@class " + name + " : HostList\n"), std::string::npos) << name;
  }
  EXPECT_GT(named, 10u);
}

// The status must be exactly 2, and the message must list the accepted formats and quote the
// rejected one. Adding a format that changes this message means updating the text here.
TEST(LuaApiTest, UnknownFormatIsABadArgument) {
  const auto run = testsupport::RunCommand(M3SHELL_PATH, "--lua-api=html");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.output.find("--lua-api takes markdown or luals, got 'html'"), std::string::npos)
      << run.output;
}

}  // namespace
