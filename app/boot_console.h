#pragma once
// The boot screen on the runner's terminal: the phase text, the download
// progress (a bar with files done of total and bytes) and the texts of the
// retry window and the update notice. On a terminal the bar is redrawn in
// place; otherwise each change is one plain line ("boot: ...").

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/component.h"

namespace app {

class BootConsole : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "Boot Console";

  BootConsole(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  std::string KindName() const override { return "BootConsole"; }

  // The bar of a fraction, width characters between brackets.
  static std::string Bar(double fraction, int width);

 private:
  void OnFrame() override;
  void ShowPhase(const std::string& phase);
  void ShowDownloads(int32_t finished, int32_t total);
  void ShowWindow(const std::string& text);
  void EndBarLine();

  std::ostream& out_;
  bool terminal_;
  std::string phase_;
  int32_t finished_ = 0;
  int32_t total_ = 0;
  uint64_t bytes_ = 0;
  bool bar_open_ = false;  // a bar line without its newline yet
  bool window_shown_ = false;
};

}  // namespace app
