/*
 * Polls the boot view and the code updater each frame and prints only what differs from the last
 * values shown, which the members remember. Phase, downloads and retry window are checked in that
 * order. On a terminal the download line stays open without a newline, so the other outputs call
 * EndBarLine before they print.
 */
#include "app/boot_console.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <system_error>

#include "boot/code_updater.h"
#include "boot/init_view.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "host/code_store.h"

namespace app {
namespace {

// The retry window's text ("Info Text" under "Retry Window"), empty when missing.
std::string WindowText(engine::Engine& engine) {
  auto canvas = engine.Find(boot::InitView::kObjectName);
  auto content = canvas ? canvas->FindChild("Content") : nullptr;
  auto window = content ? content->FindChild("Retry Window") : nullptr;
  auto info = window ? window->FindChild("Info Text") : nullptr;
  auto text = info ? info->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->GetText() : std::string();
}

}  // namespace

std::string BootConsole::Bar(double fraction, int width) {
  // The clamp keeps filled between 0 and width, so neither string length goes negative. Rounding
  // down means a full bar appears only at 1: at width 30, 0.99 gives 29 marks.
  const int filled = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * width));
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(width - filled), '.') + "]";
}

void BootConsole::OnFrame() {
  auto view = boot::InitView::Instance();
  if (!view) return;
  if (view->TipStr() != phase_) ShowPhase(view->TipStr());

  if (auto updater = boot::CodeUpdater::Instance()) {
    const int32_t total = updater->totalRequest();
    const int32_t finished = updater->finishedRequest();
    // A total of 0 prints nothing, which also keeps ShowDownloads from dividing by zero.
    if (total > 0 && (finished != finished_ || total != total_)) {
      const auto& queue = updater->updateList();
      const auto& persistent = Owner().OwningEngine().PersistentDataFolder();
      // Counts only the files finished since the last print: going from 3 to 5 adds the sizes of
      // entries 3 and 4.
      for (int32_t i = finished_; i < finished && i < total; ++i) {
        std::error_code ec;
        const auto size =
            std::filesystem::file_size(host::CodeStoreFile(persistent, queue[i].fileName), ec);
        // A file whose size cannot be read adds nothing, and the error code form avoids an
        // exception in the frame.
        if (!ec) bytes_ += size;
      }
      ShowDownloads(finished, total);
    }
  }

  const auto* ui = view->Elements();
  const bool window = ui && ui->Alpha(boot::BootScreenElements::Group::RetryWindow) > 0.5f;
  if (window && !window_shown_) ShowWindow(WindowText(Owner().OwningEngine()));
  window_shown_ = window;
}

void BootConsole::ShowPhase(const std::string& phase) {
  phase_ = phase;
  if (phase.empty()) return;
  EndBarLine();
  out_ << "boot: " << phase << std::endl;
}

void BootConsole::ShowDownloads(int32_t finished, int32_t total) {
  // Updated only now, because the loop in OnFrame needs the old value as its starting point.
  finished_ = finished;
  total_ = total;
  const std::string line = "boot: downloading " + Bar(double(finished) / total, 30) + " " +
                           std::to_string(finished) + "/" + std::to_string(total) + " files, " +
                           std::to_string(bytes_) + " bytes";
  if (terminal_) {
    out_ << "\r\033[K" << line << std::flush;
    bar_open_ = true;
    if (finished == total) EndBarLine();
  } else {
    out_ << line << std::endl;
  }
}

void BootConsole::ShowWindow(const std::string& text) {
  EndBarLine();
  out_ << "boot: window: " << text << std::endl;
}

void BootConsole::EndBarLine() {
  if (!bar_open_) return;
  out_ << std::endl;
  bar_open_ = false;
}

}  // namespace app
