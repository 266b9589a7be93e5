// Replays a scripted session through every family (each low-pass, high-pass and band-pass
// type, the band-reject design and the information screen) with the terminal renderer writing
// into a counting sink, and reports what the terminal would receive: bytes per frame, bytes
// per changed cell, writes per frame, and the cost of a key's echo. Then it times a real
// 5-second Console::pause on the terminal backend (processor time by getrusage).
//
//   quorvel_output_bench [--no-pause]

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "console/console.h"
#include "console/virtual_backend.h"
#include "dialogue/program.h"
#include "dialogue/run_program.h"
#include "terminal/screen_renderer.h"
#include "terminal/terminal_backend.h"

namespace {

using namespace quorvel;

// Every design ends with Enter on its result screen and 0 on the closing screen, back to the
// main menu; the last 0 ends the run.
constexpr const char* kSession =
    "1\n1\n.01\n1000\n2\n\n0\n"         // low-pass, 2nd-order Butterworth, gain 2
    "1\n2\n.01\n1000\n1\n2\n\n0\n"      // low-pass, 2nd-order Chebyshev, 1 dB, gain 2
    "1\n3\n.01\n1000\n4\n\n0\n"         // low-pass, 4th-order Butterworth, gain 4
    "1\n4\n.01\n1000\n2\n36\n\n0\n"     // low-pass, 4th-order Chebyshev, 2 dB, gain 36
    "2\n1\n.1\n500\n1\n\n0\n"           // high-pass, 2nd-order Butterworth, gain 1
    "2\n2\n.1\n500\n.5\n6\n\n0\n"       // high-pass, 2nd-order Chebyshev, .5 dB, gain 6
    "2\n3\n.1\n500\n36\n\n0\n"          // high-pass, 4th-order Butterworth, gain 36
    "2\n4\n.1\n500\n3\n100\n\n0\n"      // high-pass, 4th-order Chebyshev, 3 dB, gain 100
    "3\n1\n.01\n1000\n2\n5\n\n0\n"      // band-pass, multiple feedback, gain 2, Q 5
    "3\n2\n.01\n1000\n4\n20\n\n0\n"     // band-pass, positive feedback, gain 4, Q 20
    "4\n.01\n1000\n6\n10\n\n0\n"        // band-reject, gain 6, Q 10
    "5\n\n0\n"                          // program information
    "1\n1\n1 000\b\b\b\b\b.01\n1000\n2\n\n0\n"  // a reply edited with Backspace
    "0\n";

struct Totals {
  long frames = 0;        // presents that wrote something
  long emptyPresents = 0; // presents that wrote nothing
  long writes = 0;
  long bytes = 0;
  long changedCells = 0;
  long echoFrames = 0;    // frames while typing (echo, Backspace)
  long echoBytes = 0;
  long echoCells = 0;
  long largestFrame = 0;
};

class CountingBackend : public VirtualBackend {
 public:
  Totals totals;

  void present(const ScreenBuffer& screen, Moment moment) override {
    VirtualBackend::present(screen, moment);
    long changed = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) changed += screen.at(r, c) != renderer_.shown().at(r, c);
    }
    const std::string frame = renderer_.frame(screen, TerminalBackend::cursorVisibleAt(moment));
    if (frame.empty()) {
      ++totals.emptyPresents;
      return;
    }
    write(frame);
    ++totals.frames;
    totals.changedCells += changed;
    totals.largestFrame = std::max(totals.largestFrame, static_cast<long>(frame.size()));
    if (moment == Moment::Typing) {
      ++totals.echoFrames;
      totals.echoBytes += static_cast<long>(frame.size());
      totals.echoCells += changed;
    }
  }

 private:
  // The sink: one call here is one write() of the terminal backend.
  void write(const std::string& bytes) {
    ++totals.writes;
    totals.bytes += static_cast<long>(bytes.size());
  }

  ScreenRenderer renderer_;
};

double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const bool withPause = !(argc > 1 && std::strcmp(argv[1], "--no-pause") == 0);

  CountingBackend backend;
  backend.keepReplyScreens(false);
  backend.type(kSession);
  Console console(backend);
  Program program(console);
  const int status = runProgram(program);
  const Totals& t = backend.totals;

  std::printf("session through every family: exit status %d, %ld presents\n", status,
              t.frames + t.emptyPresents);
  std::printf("  frames written          %ld (presents with nothing to write: %ld)\n", t.frames,
              t.emptyPresents);
  std::printf("  writes per frame        %.2f\n", static_cast<double>(t.writes) / t.frames);
  std::printf("  bytes in all            %ld\n", t.bytes);
  std::printf("  bytes per frame         %.1f (largest %ld)\n",
              static_cast<double>(t.bytes) / t.frames, t.largestFrame);
  std::printf("  bytes per changed cell  %.2f (%ld cells changed)\n",
              static_cast<double>(t.bytes) / t.changedCells, t.changedCells);
  std::printf("  typing frames           %ld, %.2f bytes each, %.2f bytes per changed cell\n",
              t.echoFrames, static_cast<double>(t.echoBytes) / t.echoFrames,
              static_cast<double>(t.echoBytes) / t.echoCells);

  if (withPause) {
    // The real backend, on a pipe that never delivers a key and with the screen going to
    // /dev/null (text mode); the pause's loop is the same in screen mode.
    int keys[2];
    if (pipe(keys) != 0) return 1;
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) return 1;
    TerminalBackend real(keys[0], fileno(sink));
    Console realConsole(real);
    const double cpuBefore = processorSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    realConsole.pause(5);
    const double cpu = processorSeconds() - cpuBefore;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    std::printf("real Console::pause(5): %.3f s elapsed, %.4f s processor time (%.2f %%)\n", wall,
                cpu, 100.0 * cpu / wall);
    real.restore();
    std::fclose(sink);
  }
  // A session that did not end normally measured something else: fail, so CI notices.
  return status == 0 ? 0 : 1;
}
