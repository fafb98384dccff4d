#pragma once
// Numbers as the shortest text that reads back as the same value, exactly as std::to_chars writes
// them without a format (fixed or scientific, whichever is shorter, fixed on a tie). The runner's
// printed values depend on it, so every build prints the same lines; the web build's C++ library has
// no floating-point std::to_chars, and this is what it uses instead.

#include <string>

namespace hunt {

std::string shortestNumber(double value);
std::string shortestNumber(float value);

// The same worked out with printf and strtod alone: what shortestNumber is where the C++ library
// has no floating-point std::to_chars (where it has one, shortestNumber is std::to_chars, which
// takes a tenth of the time: the state digest formats every number of the world).
std::string portableShortestNumber(double value);
std::string portableShortestNumber(float value);

}  // namespace hunt
