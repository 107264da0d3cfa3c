// m3shell: loads a build folder and runs the shell on the headless engine.
//
// Exit status: 0 when the run ends normally (the app quit, the frame or time
// limit was reached, or the input script ended), 1 when it ends by an error
// (start-up failed, Lua ran past the limit and was interrupted, an input
// script step failed or was not reached, the snapshot could not be written,
// or, with --strict, any error line was logged or the run ended before the
// entry script ran), 2 on bad arguments, a bad input script or a missing
// build or source folder, or no window to be had for --window.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/boot_console.h"
#include "app/boot_scene.h"
#include "app/end_of_run_snapshot.h"
#include "app/entry_script_watch.h"
#include "app/input_script_parser.h"
#include "app/input_script_runner.h"
#include "app/live_window.h"
#include "app/lua_console.h"
#include "app/module_watch.h"
#include "app/run_log.h"
#include "app/run_options.h"
#include "app/run_stats.h"
#include "app/window_refresh.h"
#include "boot/code_updater.h"
#include "engine/engine.h"
#include "engine/io/whole_file.h"
#include "engine/log.h"
#include "host/build_config.h"
#include "host/game_core_config.h"
#include "host/lua_manager.h"
#include "scripting/api_listing.h"
#include "scripting/interrupt.h"

namespace {

constexpr const char* kHelp = R"(
Runs a build folder on the headless engine.

  --build DIR          the build folder (config.json, entry.lua, resources/, ...)
  --data DIR           the persistent data folder (default: per user, by app id)
  --frames N           stop after N frames
  --seconds S          stop once the clock reaches S seconds
  --fps F              frames per second, 1 to 1000 (default 60)
  --fast               virtual clock: no waiting between frames
  --screen WxH         the screen in pixels (default 1080x1920)
  --input FILE         run the steps of an input script between frames; without
                       --frames or --seconds the run ends with the script
  --snapshot FILE.png  a picture of the screen at the end of the run
  --strict             any error line in the log makes the exit status 1, and
                       so does a run that ends before the entry script ran
  --console            run Lua lines typed on standard input between frames
                       (expression or statement; results as describe() writes
                       them); without limits or --input the run ends with it
  --stats              frame-time figures and Lua's cost at the end
  --log-level LEVEL    error, warning, info (the default) or debug
  --quiet              only Lua's own lines and the error lines
  --source DIR         Lua modules from a plain source folder (what m3pack build
                       takes), not ciphered, in place of the build's code; the
                       entry script and other resources still come from --build
  --watch              with --source: reload each changed module between frames
  --window             show the screen in a window as it is drawn; the mouse
                       and the keys are the input; closing it ends the run
  --lua-api[=FORMAT]   print every host type Lua reaches under CS and stop:
                       markdown (the default) or luals (annotation stubs for
                       lua-language-server, to save as a .lua file in the
                       editor's workspace library)
  --help               this text

Input script steps, one a line ("#" comments, "quoted words" for spaces);
points are screen pixels from the bottom-left corner, y upwards:
  wait N | wait-seconds S | wait-shown PATH [TIMEOUT_S]
  tap PATH | tap X Y | drag X1 Y1 X2 Y2 FRAMES | scroll X Y DELTA
  key up|down|left|right|submit|cancel
  pause | resume | offline | online | snapshot FILE.png | quit
  dump-tree [PATH] [FILE.json] (a tree or the whole scene, as a scene file)
  wait-lua [TIMEOUT_S] | lua CODE (the rest of the line, run as a console line)
PATH names a scene object from a root down: Canvas/Content/Logo.

Exit status: 0 normal end, 1 the run failed, 2 bad arguments or input script.)";

// With a limit, Lua code still running at the interrupt deadline (see
// InterruptDeadline) is interrupted; the run then quits and fails.
class LimitWatch {
 public:
  explicit LimitWatch(const app::RunOptions& options)
      : start_(std::chrono::steady_clock::now()), deadline_(app::InterruptDeadline(options)) {}

  void Arm(host::LuaManager& manager, engine::Engine& engine) {
    if (!deadline_ || !manager.LuaEnvironment()) return;
    scripting::SetInterrupt(
        *manager.LuaEnvironment(),
        [this, &engine] {
          if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() <
              *deadline_)
            return false;
          interrupted_ = true;
          engine.RequestQuit();
          return true;
        },
        "Lua interrupted: the run is past its limit");
  }

  bool Interrupted() const { return interrupted_; }

 private:
  std::chrono::steady_clock::time_point start_;
  std::optional<double> deadline_;
  bool interrupted_ = false;
};

// Counts the error lines logged while it lives, for --strict.
class ErrorLineCount {
 public:
  ErrorLineCount()
      : handle_(engine::Log::AddSink([this](const engine::LogEntry& entry) {
          if (entry.kind == engine::LogKind::Error) ++count_;
        })) {}
  ~ErrorLineCount() { engine::Log::RemoveSink(handle_); }
  ErrorLineCount(const ErrorLineCount&) = delete;
  ErrorLineCount& operator=(const ErrorLineCount&) = delete;
  int Count() const { return count_; }

 private:
  std::atomic<int> count_{0};
  int handle_;
};

struct InputScript {
  std::string file_name;
  std::vector<app::ScriptStep> steps;
};

// The runner's own behaviours, on an object made before the boot scene so
// that their quit moments come before any other behaviour's.
struct RunnerHooks {
  engine::Ref<engine::SceneObject> object;
  engine::Ref<app::EntryScriptWatch> entry_script;
  engine::Ref<app::InputScriptRunner> script;
  engine::Ref<app::EndOfRunSnapshot> snapshot;
  engine::Ref<app::RunStats> stats;
  engine::Ref<app::ModuleWatch> watch;
  bool Failed() const { return (script && script->Failed()) || (snapshot && snapshot->Failed()); }
};

RunnerHooks AddRunnerHooks(engine::Engine& engine, const app::RunOptions& options,
                           std::optional<InputScript>& script, app::LiveWindow* window) {
  RunnerHooks hooks;
  auto runner = hooks.object = engine.CreateObject("Runner");
  engine.KeepAcrossScenes(*runner);
  hooks.entry_script = runner->AddComponent<app::EntryScriptWatch>();
  if (options.stats) hooks.stats = runner->AddComponent<app::RunStats>();
  const bool limited = options.frames || options.seconds;
  if (options.console)
    runner->AddComponent<app::LuaConsole>(STDIN_FILENO, /*quit_at_end=*/!limited && !script);
  if (options.watch) hooks.watch = runner->AddComponent<app::ModuleWatch>();
  if (window)
    runner->AddComponent<app::WindowRefresh>(*window, options.fast ? 1 / options.fps : 0.0);
  if (options.snapshot)
    hooks.snapshot = runner->AddComponent<app::EndOfRunSnapshot>(*options.snapshot);
  if (script)
    hooks.script = runner->AddComponent<app::InputScriptRunner>(
        std::move(script->file_name), std::move(script->steps),
        /*quit_when_done=*/!options.frames && !options.seconds && !window);
  return hooks;
}

// The window's screen size is the run's.
app::PixelSize ScreenOf(const app::RunOptions& options) {
  if (options.screen) return {options.screen->width, options.screen->height};
  const engine::EngineOptions defaults;
  return {defaults.screen_width, defaults.screen_height};
}

// "m3shell: " and the build folder's name ("demo" for demo/ too).
std::string WindowTitle(const app::RunOptions& options) {
  std::filesystem::path folder = options.build_folder;
  if (folder.filename().empty()) folder = folder.parent_path();
  return "m3shell: " + folder.filename().string();
}

int Run(const app::RunOptions& options, std::optional<InputScript> script, app::RunLog& log,
        app::LiveWindow* window) {
  LimitWatch watch(options);
  // The build's configuration comes first: it holds the cipher key and the
  // application id that names the default data folder.
  host::BuildConfig::LoadFromBuildFolder(options.build_folder);
  engine::EngineOptions engine_options;
  engine_options.persistent_data_folder =
      options.data_folder.value_or(app::DefaultDataFolder(host::GameCoreConfig::GetAppId()));
  engine_options.resource_root = options.build_folder / "resources";
  engine_options.streaming_root = options.build_folder / "streaming";
  engine_options.clock_mode =
      options.fast ? engine::ClockMode::Virtual : engine::ClockMode::RealTime;
  engine_options.target_fps = options.fps;
  if (options.screen) {
    engine_options.screen_width = options.screen->width;
    engine_options.screen_height = options.screen->height;
  }

  if (options.source)
    host::LuaManager::UseSourceFolder(std::make_shared<host::SourceFolderLoader>(*options.source));
  engine::Engine engine(engine_options);
  RunnerHooks hooks = AddRunnerHooks(engine, options, script, window);
  try {
    app::BuildBootScene(engine, options.build_folder,
                        [&](host::LuaManager& manager) { watch.Arm(manager, engine); });
  } catch (...) {
    // Nothing ran: no picture, and no steps reported as missed.
    if (hooks.object) engine.Destroy(*hooks.object);
    throw;
  }
  // --quiet leaves out the boot screen's lines too.
  if (options.quiet)
    if (auto boot_console = engine.Find(app::BootConsole::kObjectName))
      boot_console->SetActive(false);
  engine.Run({.frames = options.frames, .seconds = options.seconds});
  int status = 0;
  if (hooks.stats) {
    log.Finish();  // a repeat count belongs to the run's lines, above the figures
    std::cout << hooks.stats->Report() << std::flush;
  }
  if (hooks.entry_script->AtTheEnd() == app::EntryScriptWatch::State::NotRun) {
    const std::string line = "m3shell: the run ended before the entry script ran (after " +
                             std::to_string(engine.Clock().frame_count) +
                             " frames; Lua starts once the boot has ended)";
    if (options.strict) {
      engine::Log::Error(line);
      status = 1;
    } else {
      engine::Log::Warning(line);
    }
  }
  if (watch.Interrupted()) {
    engine::Log::Error("m3shell: Lua was interrupted: it was still running past the run's limit");
    status = 1;
  }
  if (hooks.Failed()) status = 1;
  // A Lua game that could not start is a failed run.
  if (boot::CodeUpdater::StartUpFailed()) status = 1;
  return status;
}

// A line of the input script that is not a step: "FILE:LINE: message".
struct BadScriptLine : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The input script's steps; nothing without --input. Throws BadScriptLine, or
// std::runtime_error for a file that cannot be read.
std::optional<InputScript> LoadInputScript(const app::RunOptions& options) {
  if (!options.input) return std::nullopt;
  const std::string name = options.input->string();
  std::string text;
  try {
    text = engine::ReadExistingFile(*options.input);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("--input: ") + e.what());
  }
  try {
    return InputScript{name, app::ParseInputScript(text)};
  } catch (const app::InputScriptError& e) {
    throw BadScriptLine(name + ":" + std::to_string(e.Line()) + ": " + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  app::RunOptions options;
  try {
    options = app::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "m3shell: " << e.what() << " (m3shell --help shows the usage)\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::kUsage << "\n" << kHelp << "\n";
    return 0;
  }
  if (options.lua_api) {
    app::RegisterLuaTypes();
    if (*options.lua_api == app::LuaApiFormat::Markdown) {
      scripting::WriteLuaApiMarkdown(std::cout);
    } else {
      scripting::WriteLuaLanguageServerStubs(std::cout);
    }
    return std::cout.flush() ? 0 : 1;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.build_folder, ec)) {
    std::cerr << "m3shell: build folder " << options.build_folder << " does not exist\n";
    return 2;
  }
  if (options.source && !std::filesystem::is_directory(*options.source, ec)) {
    std::cerr << "m3shell: source folder " << *options.source << " does not exist\n";
    return 2;
  }
  std::optional<InputScript> script;
  try {
    script = LoadInputScript(options);
  } catch (const BadScriptLine& e) {
    std::cerr << e.what() << "\n";
    return 2;
  } catch (const std::runtime_error& e) {
    std::cerr << "m3shell: " << e.what() << "\n";
    return 2;
  }
  std::unique_ptr<app::LiveWindow> window;
  if (options.window) {
    try {
      window = app::LiveWindow::Open(ScreenOf(options), WindowTitle(options));
    } catch (const app::WindowUnavailable& e) {
      std::cerr << "m3shell: --window: " << e.what() << "\n";
      return 2;
    }
  }
  app::RunLog log({.level = options.log_level, .quiet = options.quiet}, std::cout, std::cerr);
  ErrorLineCount errors;
  int status;
  try {
    status = Run(options, std::move(script), log, window.get());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("m3shell: ") + e.what());
    status = 1;
  }
  log.Finish();
  if (options.strict && errors.Count() > 0 && status == 0) {
    std::cerr << "m3shell: --strict: " << errors.Count() << " error line"
              << (errors.Count() == 1 ? "" : "s") << " in the log\n";
    status = 1;
  }
  return status;
}
