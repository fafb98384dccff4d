#pragma once
// Numbers and sizes from the words of the command line and of scripts, read the same way by every
// subcommand and command: the whole word must be the value.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace hunt::runner {

// std::from_chars for floating-point numbers, for C++ libraries that lack it (the web build's): the
// same words are numbers, with the same values; out of range is no number.
bool parseFloatingWord(std::string_view text, double& out);
bool parseFloatingWord(std::string_view text, float& out);

// A number of type N that is the whole word; false for anything else (also out of N's range).
template <class N>
bool parseWord(std::string_view text, N& out) {
#ifdef __EMSCRIPTEN__
  if constexpr (std::is_floating_point_v<N>) {
    return parseFloatingWord(text, out);
  } else
#endif
  {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
  }
}

// A finite number ("1.5", "-2"); nothing for anything else.
std::optional<double> parseNumber(const std::string& text);
// A whole number within long; nothing for anything else.
std::optional<long> parseWhole(const std::string& text);

// "1280x720": two whole numbers of pixels from `minimum` to 16384.
bool parseSize(const std::string& text, int& width, int& height, int minimum);
// A whole number from 0 to 4294967295, nothing else on the word.
bool parseSeed(const std::string& text, std::uint32_t& seed);
inline constexpr const char* kSeedProblem = "--seed needs a whole number from 0 to 4294967295";

}  // namespace hunt::runner
