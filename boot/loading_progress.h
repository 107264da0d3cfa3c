#pragma once
// The boot's key points: named phases of a start, each recorded with the
// seconds since the previous one and reported at once to the distribution
// channels' log upload as a small JSON record. Class-wide state only; main
// thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace boot {

class LoadingProgress {
 public:
  // The label under which every record is uploaded.
  static constexpr std::string_view kUploadLabel = "kasumo_game_init";

  // The key point table, in its fixed order: five reached by the code
  // updater, seven by Lua.
  static constexpr std::pair<std::string_view, int32_t> KeyPointToId[] = {
      {"StartGame", 1},      {"GetCatalogVersion", 2}, {"UpdateCatalog", 3},
      {"UpdateCodeMd5", 4},  {"EnterPreload", 5},      {"GetAccount", 6},
      {"UpdateGameText", 7}, {"UpdateConfigFile", 8},  {"UpdateCDN", 9},
      {"Login", 10},         {"GetUserData", 11},      {"GetExtraData", 12},
  };

  LoadingProgress() = delete;

  // Logs the name, appends (name, engine time - lastTime) to logs and
  // restarts the clock, then uploads {"initid":..,"initname":..,"network":..}
  // through the channel manager. A name outside the table is recorded and
  // then throws std::invalid_argument before anything is uploaded; so does a
  // scene without "Channel Manager" (std::runtime_error).
  static void SetKeyPoint(const std::string& name);

  // One line "<name>@<seconds>\n" per recorded key point, in order; seconds
  // in the general format of a 32-bit float. Empty with none recorded.
  static std::string GenerateLog();

  // The recorded pairs, oldest first.
  static const std::vector<std::pair<std::string, float>>& logs();
  // Engine time of the previous key point (the first use when none).
  static float lastTime();

  // The id of a key point; -1 for a name outside the table.
  static int32_t IdOf(std::string_view name);

  // The upload record of a key point (the id must be known).
  static std::string Record(std::string_view name, int32_t id, bool on_local_network);

  // The general format of a 32-bit float: at most seven significant digits,
  // no trailing zeros, exponent form as "1E-05" outside [1E-05, 1E+07).
  static std::string FormatSeconds(float seconds);

  // Forgets every pair and the clock (tests; a process never resets them).
  static void ResetForTesting();
};

}  // namespace boot
