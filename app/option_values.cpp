#include "app/option_values.h"

#include <cmath>

namespace hunt::runner {

std::optional<double> parseNumber(const std::string& text) {
  double v = 0;
  if (!parseWord(text, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parseWhole(const std::string& text) {
  long v = 0;
  if (!parseWord(text, v)) return std::nullopt;
  return v;
}

bool parseSize(const std::string& text, int& width, int& height, int minimum) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto pixels = [minimum](std::string_view part, int& out) {
    return parseWord(part, out) && out >= minimum && out <= 16384;
  };
  return pixels(std::string_view(text).substr(0, x), width) && pixels(std::string_view(text).substr(x + 1), height);
}

bool parseSeed(const std::string& text, std::uint32_t& seed) { return parseWord(text, seed); }

}  // namespace hunt::runner
