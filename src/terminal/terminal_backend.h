#pragma once
// The console on a real Linux terminal, or on pipes.
//
// Screen mode (standard output is a terminal): the terminal is put in raw mode with signals
// kept, the alternate screen is used and autowrap is off; every present() sends only what
// changed, cell writes or erases, in one write (nothing when nothing changed). A window
// smaller than 80 x 25 shows a notice instead until it is large enough again; keys go on being
// read meanwhile (one reply's worth is kept), so that Ctrl-C always arrives.
//
// Keys typed ahead at a terminal are kept up to kMaxTypedAheadKeys; a run of keys beyond it is
// dropped with one beep. Input that is not a terminal is data: it is read only while the
// queue has room, so none of it is ever dropped. Every signal whose
// default action ends the process ends the run (RunEnd with 128 + the signal), and finish()
// passes it on once the terminal is given back as it was; Ctrl-Z gives the terminal back while
// stopped. A terminal that goes away (EIO, an end of file once hung up, or SIGHUP, whichever
// comes first) ends the run as SIGHUP does.
//
// Output waits in poll together with the signals and the keys: a signal ends the run at once
// even while the terminal has stopped reading. A write error ends the run with
// ExitStatus::WriteFailed.
//
// Text mode (standard output is not a terminal): each time a reply is awaited the screen is
// written as 25 lines of plain UTF-8 text after a form feed; nothing else is written, and a
// pause is not waited out.
//
// In both modes the input bytes are decoded as keys, whether they come from a keyboard or a
// pipe; once input has ended, readKey returns Key::Kind::EndOfInput at once, every time.
//
// Every control sequence the terminal layer sends is named in terminal/control_sequences.h.

#include <cstdint>
#include <deque>
#include <string>

#include <termios.h>

#include "console/backend.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_renderer.h"
#include "terminal/signal_relay.h"
#include "terminal/text_page.h"

namespace quorvel {

class TerminalBackend : public ConsoleBackend {
 public:
  // Keys typed ahead at a terminal that are kept; past it they are dropped, with a beep for
  // each run of dropped keys. Reading a terminal never stops, so that Ctrl-C always arrives.
  static constexpr std::size_t kMaxTypedAheadKeys = std::size_t{1} << 20;
  // Input that is not a terminal (a pipe, a file) is read while fewer keys than this wait, and
  // waits itself otherwise: none of it is ever dropped.
  static constexpr std::size_t kQueuedScriptKeys = 4096;

  // Takes over the descriptors. Only one TerminalBackend may exist at a time (its signal relay
  // has one process to serve). Throws SetupError (terminal/setup_error.h) when the signal
  // pipe, the signal handlers or the terminal's modes are refused, with the terminal and the
  // signal dispositions as they were.
  explicit TerminalBackend(int inputFd = 0, int outputFd = 1);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Gives the terminal back: cooked mode as it was, main screen, cursor shown, autowrap on,
  // attributes reset, the signal dispositions of before. Keys typed ahead stay in the
  // terminal. Safe to call more than once; the destructor calls it.
  void restore();
  // Ends the run that ended with `status`: gives the terminal back, writes `afterwards` on
  // the normal screen, then passes on the signal that ended the run, if one did (the process
  // ends there). Returns the exit status: `status`, 128 + the signal when it was ignored at
  // the start, or ExitStatus::WriteFailed after a write error.
  int finish(int status, const std::string& afterwards = {});
  // The error (errno) of the write that failed, 0 when none has.
  int outputError() const { return outputError_; }
  // True in screen mode, false in text mode.
  bool drawsScreen() const { return screenMode_; }
  // The cursor shows where typing goes; during a pause it is hidden. The final screen is left
  // at once, and leaving shows the cursor anyway, so the final frame does not hide it: that
  // frame is the clear alone.
  static bool cursorVisibleAt(Moment moment) { return moment != Moment::Pausing; }

  void present(const ScreenBuffer& screen, Moment moment) override;
  Key readKey() override;
  double clockSeconds() override;
  void idle(int milliseconds) override;
  void beep() override;
  void discardTypeahead() override;
  // Only in screen mode: a script reading text pays no pause.
  bool waitsOutPauses() const override { return screenMode_; }

 private:
  enum class Wait {
    UntilDone,  // as long as the terminal takes, unless a signal ends the run; keys are read
    Briefly,    // a short while at most, whatever happens: the terminal is being given back
  };

  // Raw mode and the alternate screen. Returns 0, or at the start (`starting`) the errno of
  // a terminal that refuses the modes.
  int enterScreen(bool starting = false);
  void leaveScreen();
  // Waits up to timeoutMs (-1: without limit) for input or a signal and deals with both.
  void waitForEvents(int timeoutMs);
  void readInput();
  // How many keys the queue holds: fewer while the window is too small (one reply's worth).
  std::size_t keyRoom() const;
  // Whether input is read now: always from a terminal until it ends, from a pipe or file only
  // while the queue has room.
  bool readsInput() const;
  void serviceSignals();
  void suspend();
  void checkWindow();
  void drawNotice();
  void draw();
  // False when not all was written: the run is ending, or the output failed.
  bool writeAll(const char* data, std::size_t size, Wait wait = Wait::UntilDone);
  // Throws RunEnd when a signal or a write error has ended the run.
  void endIfDue() const;
  int escapeWaitMs() const;

  int inputFd_;
  int outputFd_;
  bool screenMode_ = false;
  bool inputIsTerminal_ = false;
  int terminalFd_ = -1;  // the descriptor whose modes are set, -1 when none
  termios original_{};
  bool restored_ = false;
  bool inScreen_ = false;  // raw mode and the alternate screen are on
  SignalRelay relay_;
  SignalRelay::Events pending_;  // drained while output waited, not yet acted on

  KeyDecoder decoder_;
  std::deque<Key> keys_;
  bool inputEnded_ = false;
  bool droppingKeys_ = false;  // the last key read from the terminal was dropped
  bool beepDue_ = false;       // a run of keys was dropped; the beep goes out from the loop
  long long lastByteMs_ = 0;
  bool outputBroken_ = false;
  int outputError_ = 0;

  ScreenRenderer renderer_;
  TextPage textPage_;          // text mode's page
  ScreenBuffer last_;          // the screen as last presented, for repaints
  bool presented_ = false;     // a screen has been presented
  bool cursorVisible_ = false;
  bool fits_ = true;           // the window holds 80 x 25
  int windowRows_ = 0;
  int windowColumns_ = 0;
  bool noticeShown_ = false;
};

}  // namespace quorvel
