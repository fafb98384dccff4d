#include "engine/core/shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hunt {

namespace {

// The digits and exponent of the shortest %e form that reads back as `value` (positive, finite).
template <class F>
void shortestDigits(F value, std::string& digits, int& exponent) {
  char buf[64];
  for (int precision = 0; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(value));
    F back;
    if constexpr (sizeof(F) == sizeof(float))
      back = std::strtof(buf, nullptr);
    else
      back = std::strtod(buf, nullptr);
    if (back == value) break;
  }
  std::string text(buf);
  size_t e = text.find('e');
  exponent = std::atoi(text.c_str() + e + 1);
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// A whole number in fixed form is written with its exact digits, not the shortest ones padded with
// zeros: 22531205120.f is "22531205120", where its shortest digits are 2.2531205e+10.
std::string fixedForm(double value, const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  if (exponent + 1 >= count) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
}

std::string scientificForm(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + e;
}

template <class F>
std::string shortest(F value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  std::string digits;
  int exponent = 0;
  shortestDigits(std::fabs(value), digits, exponent);
  std::string fixed = fixedForm(std::fabs(static_cast<double>(value)), digits, exponent), scientific = scientificForm(digits, exponent);
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class F>
std::string viaToChars(F value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}
}  // namespace

std::string shortestNumber(double value) { return viaToChars(value); }
std::string shortestNumber(float value) { return viaToChars(value); }
#else
}  // namespace

std::string shortestNumber(double value) { return shortest(value); }
std::string shortestNumber(float value) { return shortest(value); }
#endif

std::string portableShortestNumber(double value) { return shortest(value); }
std::string portableShortestNumber(float value) { return shortest(value); }

}  // namespace hunt
