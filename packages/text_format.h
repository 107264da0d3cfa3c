#pragma once
// The text of SetText(format, number): each "{0}" becomes the number (whole
// numbers without decimals, others in their shortest form), each "{0:N}" the
// number with N decimals (N from 0 to 9). Other braces stay as they are.

#include <string>
#include <string_view>

namespace packages {

std::string FormatWithNumber(std::string_view format, double number);

}  // namespace packages
