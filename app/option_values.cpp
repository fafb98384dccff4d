/*
 * Reads whole words as numbers, sizes and seeds, refusing a word with anything left over. Most
 * parsers here go through parseWord; the floating-point pair checks the spelling first and then
 * lets the C library compute the value.
 */
#include "app/option_values.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hunt::runner {

namespace {

// The words std::from_chars reads in its general format: an optional minus, digits with an optional
// point (a digit on at least one side) and an optional exponent; or inf, infinity, nan.
bool isFromCharsNumber(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::string rest;
  for (char c : text.substr(i)) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (rest == "inf" || rest == "infinity" || rest == "nan") return true;
  auto digits = [&](size_t& at) {
    size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at - from;
  };
  size_t mantissa = digits(i);
  // Steps past the point before counting again: "5." and ".5" each give one digit, "." gives none
  // and is refused.
  if (i < text.size() && text[i] == '.') mantissa += (++i, digits(i));
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits(i) == 0) return false;
  }
  return i == text.size();
}

template <class F>
bool parseFloating(std::string_view text, F& out) {
  // strtod alone would also take leading spaces, a plus sign and hex, so the spelling is settled
  // first.
  if (!isFromCharsNumber(text)) return false;
  // A view need not end in a null character, which strtod relies on.
  const std::string word(text);
  // The C library sets errno on a range error but does not clear it on success.
  errno = 0;
  char* end = nullptr;
  F value;
  if constexpr (sizeof(F) == sizeof(float))
    value = std::strtof(word.c_str(), &end);
  else
    value = std::strtod(word.c_str(), &end);
  // "1e999" overflows to infinity with ERANGE and is refused; a typed "inf" sets no error and
  // passes.
  if (end != word.c_str() + word.size() || (errno == ERANGE && std::isinf(value))) return false;
  out = value;
  return true;
}

}  // namespace

bool parseFloatingWord(std::string_view text, double& out) { return parseFloating(text, out); }
bool parseFloatingWord(std::string_view text, float& out) { return parseFloating(text, out); }

std::optional<double> parseNumber(const std::string& text) {
  double v = 0;
  // Infinity and nan are valid words to parseWord, so they are turned away here.
  if (!parseWord(text, v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parseWhole(const std::string& text) {
  long v = 0;
  if (!parseWord(text, v)) return std::nullopt;
  return v;
}

bool parseSize(const std::string& text, int& width, int& height, int minimum) {
  // Splits at the first x: "1280x720" gives 1280 and 720, while in "1x2x3" the height "2x3" fails.
  // On false, width and height may already have changed.
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto pixels = [minimum](std::string_view part, int& out) {
    return parseWord(part, out) && out >= minimum && out <= 16384;
  };
  return pixels(std::string_view(text).substr(0, x), width) && pixels(std::string_view(text).substr(x + 1), height);
}

bool parseSeed(const std::string& text, std::uint32_t& seed) { return parseWord(text, seed); }

}  // namespace hunt::runner
