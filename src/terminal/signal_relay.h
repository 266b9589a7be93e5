#pragma once
// The process's signals, relayed to the terminal backend's event loop.
//
// A handler only notes the signal and wakes the loop through a self-pipe; the loop then acts
// on it (ends the run, stops, repaints). Every signal whose default action ends the process is
// caught: the loop ends the run, the terminal is given back, and then the signal is passed on
// with its default action (takeDefaultAction), so that whoever waits for the process sees it
// die by that signal, with a core dump where the signal makes one. A crash signal cannot wait
// for the loop: its handler gives the terminal back at once, with async-signal-safe calls
// only, and the signal then takes its default action.
//
// The handlers are installed without SA_RESTART: a blocked write or wait returns when a signal
// comes, so the loop can act on it at once.
//
// A signal that was ignored when the program started stays ignored. There is one relay at a
// time: a process has one set of signal dispositions.

#include <csignal>

#include <termios.h>

namespace quorvel {

class SignalRelay {
 public:
  // What the wake-ups read by drain() ask the loop to do.
  struct Events {
    bool stop = false;     // SIGTSTP: give the terminal back and stop
    bool resumed = false;  // SIGCONT
    bool resized = false;  // SIGWINCH
    Events operator|(const Events& other) const {
      return {stop || other.stop, resumed || other.resumed, resized || other.resized};
    }
  };

  // Creates the self-pipe and installs the handlers: those of the terminating signals always,
  // those of the window, stop and crash signals only when a screen is drawn. Throws SetupError
  // when the system refuses either, with nothing left installed.
  explicit SignalRelay(bool screenMode);
  ~SignalRelay();
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  // Gives back the dispositions of before and closes the pipe. Safe to call more than once.
  void release();

  // Readable while a wake-up waits to be drained.
  int wakeFd() const { return wakeRead_; }
  // Reads every wake-up that has come and says what they ask for.
  Events drain();
  // The first signal that ends the run, 0 while none has come.
  static int endingSignal();
  // The terminal has gone away (its input or output says so): the run ends as for SIGHUP,
  // whether or not that signal comes too.
  static void noteHangUp();
  // Takes the default action of `sig` (the process ends here), unless the signal was ignored
  // when the program started; then it returns. Call it once the terminal is given back.
  static void takeDefaultAction(int sig);

  // Blocks SIGTTOU while it lives: giving the terminal back from the background must not stop
  // the process.
  class TtouBlocked {
   public:
    TtouBlocked();
    ~TtouBlocked();
    TtouBlocked(const TtouBlocked&) = delete;
    TtouBlocked& operator=(const TtouBlocked&) = delete;

   private:
    sigset_t previous_;
  };

  // What the crash handler gives back: the modes of the start on terminalFd (none when it is
  // -1) and, when a screen is drawn, the sequence that leaves screen mode on outputFd. Armed
  // while the terminal is in the program's modes.
  static void armEmergencyRestore(int terminalFd, const termios& original, int outputFd,
                                  bool screenMode);
  static void disarmEmergencyRestore();

  // Stops the process as SIGTSTP does by default; returns once it is continued.
  static void stopHere();

 private:
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

}  // namespace quorvel
