#pragma once
// The diagnostic channel: engine messages meant for developers, never for the player.
// Game log lines go elsewhere (the log sink of the world); these go to stderr with a prefix.
//
// Every diagnostic is one clean line whatever the data it quotes holds: control characters (a line
// break, an escape sequence) and bytes that are not UTF-8 are written as escapes ("\n", "\x1b"), a
// backslash as "\\", and a message is cut after kMaxDiagnosticBytes with its full length. Code that
// quotes a name or a value from data quotes `shownValue(value)`, which cuts it to 200 bytes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace hunt {

using DiagnosticSink = std::function<void(std::string_view message)>;

inline constexpr std::size_t kMaxDiagnosticBytes = 2000;

// Writes "hunt: <message>" and a newline to stderr, as one clean line (diagnosticLine).
void writeDiagnosticToStderr(std::string_view message);

inline DiagnosticSink stderrDiagnostics() { return writeDiagnosticToStderr; }

// The message as one line: control characters and stray bytes escaped, cut when very long.
std::string diagnosticLine(std::string_view message);
// A name or value from data as a message quotes it: cut to `limit` bytes (never inside a UTF-8
// character) with "... (N bytes in all)"; the diagnostic line escapes it with the rest.
std::string shownValue(std::string_view value, std::size_t limit = 200);
// Control characters, backslashes and stray bytes escaped, nothing cut (`print label`).
std::string escapeForLine(std::string_view text);

}  // namespace hunt
