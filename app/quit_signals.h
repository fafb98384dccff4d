#pragma once
// The signals that ask a running game to stop (SIGINT, SIGTERM, SIGHUP, SIGPIPE) end every front end
// through the game's own quit, which saves the preferences; the process then ends by that signal, as
// the shell that sent it expects. A file-size limit (SIGXFSZ) no longer kills the process: the write
// that passes it fails, and the save that made it says so.
//
//   hunt::app::QuitSignals signals;                        // for the life of main
//   while (!world.quitRequested()) {
//     if (hunt::app::QuitSignals::received()) world.quit();
//     world.step(dt);
//   }
//   ...the session ends, which saves...
//   signals.endProcessIfReceived();

namespace hunt::app {

class QuitSignals {
 public:
  QuitSignals();   // installs the handlers
  ~QuitSignals();  // puts back the ones it found
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first quit signal that arrived, or 0. The one piece of process-wide state a handler may
  // write; front ends poll it between frames.
  static int received();
  // The signal's name ("SIGTERM").
  static const char* name(int signal);
  // Once the game has quit: says which signal stopped it and ends the process by that signal.
  void endProcessIfReceived();
};

}  // namespace hunt::app
