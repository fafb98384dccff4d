#include "engine/diagnostics.h"

#include <cstdio>
#include <string>

namespace hunt {

namespace {

// The length of the UTF-8 sequence that starts `text` at `i`, or 0 when the bytes there are not one.
size_t utf8Length(std::string_view text, size_t i) {
  auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
  if (length == 2 && lead < 0xc2) return 0;  // an overlong form
  return length;
}

void appendHex(std::string& out, unsigned char byte) {
  char buffer[5];
  std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
  out += buffer;
}

// The terminal shows it as it is: printable ASCII, or a whole UTF-8 character that is not a C1 control.
void appendEscaped(std::string& out, std::string_view text, size_t& i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  size_t length = utf8Length(text, i);
  bool c1Control = length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
  if (length > 1 && !c1Control) {
    out.append(text.substr(i, length));
    i += length;
    return;
  }
  if (c1Control) {
    appendHex(out, c);
    appendHex(out, static_cast<unsigned char>(text[i + 1]));
    i += 2;
    return;
  }
  ++i;
  switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  if (c >= 0x20 && c < 0x7f) {
    out += static_cast<char>(c);
    return;
  }
  appendHex(out, c);
}

std::string escapedUpTo(std::string_view text, size_t limit, bool& cut) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < limit) appendEscaped(out, text, i);
  cut = i < text.size();
  return out;
}

}  // namespace

std::string escapeForLine(std::string_view text) {
  bool cut = false;
  return escapedUpTo(text, std::string::npos, cut);
}

// Cut, not escaped: the line that carries it is escaped as a whole when it is written.
std::string shownValue(std::string_view value, size_t limit) {
  if (value.size() <= limit) return std::string(value);
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;  // not inside a character
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes in all)";
}

std::string diagnosticLine(std::string_view message) {
  bool cut = false;
  std::string line = escapedUpTo(message, kMaxDiagnosticBytes, cut);
  if (cut) line += "... (cut; " + std::to_string(message.size()) + " bytes in all)";
  return line;
}

void writeDiagnosticToStderr(std::string_view message) {
  std::string line = "hunt: " + diagnosticLine(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace hunt
