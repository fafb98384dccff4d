// Script commands that set what the simulated ad networks have, and report what they did.

#include "app/runner.h"

namespace hunt::runner {

namespace {

using Mode = AdNetworks::Facebook::Mode;

// Each state a script can give, and how it changes the networks.
struct AdState {
  // Network and state together are the lookup key, compared exactly and with case: "video Failed"
  // sets an outcome, while "video failed" matches no row.
  std::string network, state;
  // True only for "facebook failing"; a third word after another pair is refused before the
  // command runs.
  bool takesText;
  std::function<void(AdNetworks&, const std::string& text)> apply;
};

// The table is built on the first call and lives until the program ends, so the pointers findState
// hands out into it stay valid.
const std::vector<AdState>& adStates() {
  static const std::vector<AdState> states = {
      {"admob", "loaded", false, [](AdNetworks& a, const std::string&) { a.admob.fill = true; }},
      {"admob", "empty", false, [](AdNetworks& a, const std::string&) { a.admob.fill = false; }},
      {"facebook", "loading", false, [](AdNetworks& a, const std::string&) { a.facebook.mode = Mode::Loading; }},
      {"facebook", "loaded", false, [](AdNetworks& a, const std::string&) { a.facebook.mode = Mode::Loaded; }},
      {"facebook", "failing", true,
       [](AdNetworks& a, const std::string& text) {
         a.facebook.mode = Mode::Failing;
         // With no text the previous error stays in place, so a script can go from failing to
         // loaded and back and still get the message it set earlier.
         if (!text.empty()) a.facebook.error = text;
       }},
      {"video", "ready", false, [](AdNetworks& a, const std::string&) { a.video.ready = true; }},
      {"video", "unready", false, [](AdNetworks& a, const std::string&) { a.video.ready = false; }},
      {"video", "showing", false, [](AdNetworks& a, const std::string&) { a.video.holdShowing = true; }},
      {"video", "done", false, [](AdNetworks& a, const std::string&) { a.video.holdShowing = false; }},
      {"video", "Failed", false, [](AdNetworks& a, const std::string&) { a.video.outcome = ShowResult::Failed; }},
      {"video", "Skipped", false, [](AdNetworks& a, const std::string&) { a.video.outcome = ShowResult::Skipped; }},
      {"video", "Finished", false, [](AdNetworks& a, const std::string&) { a.video.outcome = ShowResult::Finished; }},
  };
  return states;
}

// Scans the table in order and gives null for an unknown pair, which the argument check turns into
// a message for the script.
const AdState* findState(const std::string& network, const std::string& state) {
  for (const AdState& s : adStates())
    if (s.network == network && s.state == state) return &s;
  return nullptr;
}

}  // namespace

void addAdCommands(Runner& runner) {
  runner.addCommand(
      {{"ads"},
       "ads admob loaded|empty, ads facebook loading|loaded|failing [TEXT], "
       "ads video ready|unready|showing|done|Failed|Skipped|Finished",
       2, 3,
       [](const Command& c, const Runner&) -> std::optional<std::string> {
         // This check has to pass before the command runs, because the command looks the pair up
         // again and uses the result without testing for null.
         const AdState* s = findState(c.arg(0), c.arg(1));
         if (!s) return "no ad state \"" + c.arg(0) + " " + c.arg(1) + "\"";
         if (c.argCount() == 3 && !s->takesText) return c.arg(0) + " " + c.arg(1) + " takes no text";
         return std::nullopt;
       },
       [](const Command& c, Runner& r) {
         AdNetworks* ads = r.world().system<AdNetworks>();
         if (!ads) return r.fail(c, "this world has no ad networks");
         // An absent third word becomes an empty string: "ads facebook failing timeout" passes
         // "timeout", "ads facebook failing" passes "".
         findState(c.arg(0), c.arg(1))->apply(*ads, c.argCount() == 3 ? c.arg(2) : std::string());
       }});
  // In a world without ad networks this prints nothing and carries on, whereas "ads" reports a
  // failure there.
  runner.addCommand({{"print", "ads"}, "print ads", 0, 0, nullptr, [](const Command& c, Runner& r) {
                       if (AdNetworks* ads = r.world().system<AdNetworks>()) r.print(c, ads->summary());
                     }});
}

}  // namespace hunt::runner
