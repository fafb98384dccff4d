#pragma once
// The diagnostic channel: engine messages meant for developers, never for the player.
// Game log lines go elsewhere (the log sink of the world); these go to stderr with a prefix.

#include <functional>
#include <string_view>

namespace hunt {

using DiagnosticSink = std::function<void(std::string_view message)>;

// Writes "hunt: <message>" and a newline to stderr.
void writeDiagnosticToStderr(std::string_view message);

inline DiagnosticSink stderrDiagnostics() { return writeDiagnosticToStderr; }

}  // namespace hunt
