/*
 * Copies the format from left to right, replacing placeholders on the way. Inserted numbers go
 * straight to the output and are not scanned again.
 */
#include "packages/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace packages {
namespace {

std::string Shortest(double number) {
  // The limit keeps the cast within long long: 12.0 gives "12", while 1e15 goes to to_chars and
  // gives "1e+15".
  if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

std::string WithDecimals(double number, int decimals) {
  // The largest double has 309 whole digits; sign, point and nine decimals still fit.
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, number);
  return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

std::string FormatWithNumber(std::string_view format, double number) {
  std::string out;
  out.reserve(format.size() + 8);
  for (size_t i = 0; i < format.size();) {
    if (format.substr(i, 3) == "{0}") {
      out += Shortest(number);
      // Three characters for "{0}", five for the form with decimals: 1.5 in "{0:2}" gives "1.50".
      i += 3;
    } else if (format.substr(i, 3) == "{0:" && i + 4 < format.size() && format[i + 4] == '}' &&
               format[i + 3] >= '0' && format[i + 3] <= '9') {
      out += WithDecimals(number, format[i + 3] - '0');
      i += 5;
    } else {
      out += format[i++];
    }
  }
  return out;
}

}  // namespace packages
