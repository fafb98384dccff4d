/*
 * Turns the signals that ask a process to stop into a number the frame loop can poll, and later
 * lets the process die of that same signal. The constructor and destructor swap the process's
 * signal actions in and out, and the handler only stores a value. endProcessIfReceived must come
 * after the session has ended, since raising the signal kills the process.
 */
#include "app/quit_signals.h"

#include <signal.h>

#include <csignal>
#include <string>

#include "engine/diagnostics.h"

namespace hunt::app {

namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// Written only by the handler, read between frames.
volatile std::sig_atomic_t receivedSignal = 0;

struct OldActions {
  struct sigaction quit[std::size(kQuitSignals)];
  struct sigaction fileSize;
};
// One set for the whole process, so the lifetimes of two QuitSignals objects must not overlap.
OldActions oldActions;

extern "C" void onQuitSignal(int signal) {
  // The first signal wins: a SIGTERM after SIGINT leaves the value at SIGINT.
  if (receivedSignal == 0) receivedSignal = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
  receivedSignal = 0;
  struct sigaction action {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read waiting for a script on standard input gives up
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) ::sigaction(kQuitSignals[i], &action, &oldActions.quit[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &oldActions.fileSize);
}

QuitSignals::~QuitSignals() {
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) ::sigaction(kQuitSignals[i], &oldActions.quit[i], nullptr);
  ::sigaction(SIGXFSZ, &oldActions.fileSize, nullptr);
}

int QuitSignals::received() { return receivedSignal; }

const char* QuitSignals::name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGPIPE: return "SIGPIPE";
    default: return "a signal";
  }
}

void QuitSignals::endProcessIfReceived() {
  int signal = receivedSignal;
  if (signal == 0) return;
  // A closed pipe is the reader's choice (`hunt run ... | head -1`), not news.
  if (signal != SIGPIPE) writeDiagnosticToStderr(std::string("stopped by ") + name(signal) + "; the game quit and saved as it normally does");
  // The default action, not an exit code, shows a waiting parent death by signal. A blocked signal
  // would only stay pending after raise.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
}

}  // namespace hunt::app
