// The output benchmark. For each scripted session (bench/sessions.h) it replays the dialogue
// with the terminal renderer writing into a counting sink and reports what the terminal would
// receive: bytes (the modes set and undone at start and end included), writes, frames, and the
// frames' bytes against a floor it works out itself: for every frame, the shortest frame that
// an exhaustive search finds with the same sequences (tests/terminal/shortest_frame.h: every
// ECH count, EL and ED anywhere, every step, jump and rewrite, each row entered once, the
// cursor hidden when it would be seen travelling). A ratio above 1.000 is a renderer that missed a
// shorter way.
//
// Then text mode (standard output not a terminal): the processor time the real backend takes
// to write each screen the long session waits on, against writing the very same bytes with no
// screen logic, both into /dev/null. And last the processor time of a real 5-second pause.
//
// The exit status is 1 when a session's frames take more than 1.05 x the floor's bytes, or
// when a session does not end normally.
//
//   quorvel_output_bench [--no-pause]

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/virtual_backend.h"
#include "dialogue/program.h"
#include "dialogue/run_program.h"
#include "sessions.h"
#include "terminal/control_sequences.h"
#include "terminal/screen_renderer.h"
#include "terminal/shortest_frame.h"
#include "terminal/terminal_backend.h"

namespace {

using namespace quorvel;

struct Totals {
  long frames = 0;         // presents that wrote something
  long emptyPresents = 0;  // presents that wrote nothing
  long writes = 0;
  long bytes = 0;  // everything written, the modes included
  long frameBytes = 0;
  long floorBytes = 0;
  long changedCells = 0;
  long echoFrames = 0;  // frames while typing (echo, Backspace)
  long echoBytes = 0;
  long largestFrame = 0;
  double worstRatio = 0;  // of a single frame against its floor
};

class CountingBackend : public VirtualBackend {
 public:
  Totals totals;
  std::vector<ScreenBuffer> waitedOn;  // the screens text mode writes

  CountingBackend() { write(seq::kEnterScreenMode); }
  void end() { write(seq::kLeaveScreenMode); }

  void present(const ScreenBuffer& screen, Moment moment) override {
    VirtualBackend::present(screen, moment);
    if (moment == Moment::ReplyStarts || moment == Moment::Stopping) waitedOn.push_back(screen);
    const bool visible = TerminalBackend::cursorVisibleAt(moment);
    long changed = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c)
        changed += screen.at(r, c) != renderer_.shown().at(r, c);
    }
    const ScreenBuffer before = renderer_.shown();
    const int floor = testing::ShortestFrame::length(first_ ? nullptr : &before, before.cursorRow,
                                                  before.cursorColumn, shown_, screen, visible);
    const std::string frame = renderer_.frame(screen, visible);
    first_ = false;
    shown_ = visible;
    totals.floorBytes += floor;
    if (frame.empty()) {
      ++totals.emptyPresents;
      return;
    }
    write(frame);
    ++totals.frames;
    totals.frameBytes += static_cast<long>(frame.size());
    totals.changedCells += changed;
    totals.largestFrame = std::max(totals.largestFrame, static_cast<long>(frame.size()));
    if (floor > 0)
      totals.worstRatio = std::max(totals.worstRatio, static_cast<double>(frame.size()) / floor);
    if (moment == Moment::Typing) {
      ++totals.echoFrames;
      totals.echoBytes += static_cast<long>(frame.size());
    }
  }

 private:
  // The sink: one call here is one write() of the terminal backend.
  void write(std::string_view bytes) {
    ++totals.writes;
    totals.bytes += static_cast<long>(bytes.size());
  }

  ScreenRenderer renderer_;
  bool first_ = true;
  bool shown_ = true;
};

double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The frames may exceed the shortest frames by this much before the benchmark fails.
constexpr double kFloorMargin = 1.05;
bool overFloor = false;
bool sessionFailed = false;

std::vector<ScreenBuffer> replay(const bench::Session& session) {
  CountingBackend backend;
  backend.keepReplyScreens(false);
  backend.type(session.keys);
  Console console(backend);
  Program program(console);
  const int status = runProgram(program);
  if (status != 0) sessionFailed = true;
  backend.end();
  const Totals& t = backend.totals;
  std::printf("session \"%s\": exit status %d, %ld presents\n", session.name, status,
              t.frames + t.emptyPresents);
  std::printf("  bytes in all            %ld (frames %ld, the modes at start and end %ld)\n",
              t.bytes, t.frameBytes, t.bytes - t.frameBytes);
  std::printf(
      "  writes                  %ld (%ld frames, one write each, and the 2 of the modes)\n",
      t.writes, t.frames);
  std::printf("  frames                  %ld (presents with nothing to write: %ld)\n", t.frames,
              t.emptyPresents);
  std::printf("  floor of the frames     %ld bytes: frames / floor = %.3f (worst frame %.3f)\n",
              t.floorBytes, static_cast<double>(t.frameBytes) / static_cast<double>(t.floorBytes),
              t.worstRatio);
  overFloor = overFloor ||
              static_cast<double>(t.frameBytes) > kFloorMargin * static_cast<double>(t.floorBytes);
  std::printf("  bytes per frame         %.1f (largest %ld), %.2f per changed cell\n",
              static_cast<double>(t.frameBytes) / static_cast<double>(t.frames), t.largestFrame,
              static_cast<double>(t.frameBytes) / static_cast<double>(t.changedCells));
  std::printf("  typing frames           %ld, %.2f bytes each\n", t.echoFrames,
              static_cast<double>(t.echoBytes) / static_cast<double>(t.echoFrames));
  return backend.waitedOn;
}

// Text mode: the real backend on /dev/null against plain writes of the same pages there.
void textMode(const std::vector<ScreenBuffer>& screens) {
  const int sink = ::open("/dev/null", O_WRONLY);
  int keys[2];
  if (sink < 0 || ::pipe(keys) != 0) return;
  std::vector<std::string> pages;
  for (const ScreenBuffer& s : screens) pages.push_back("\f" + s.text() + "\n");
  constexpr int kRounds = 2000;
  double plain = 0;
  double backendTime = 0;
  {
    TerminalBackend text(keys[0], sink);
    for (int pass = 0; pass < 2; ++pass) {  // the first pass warms the caches, the second counts
      const double t0 = processorSeconds();
      for (int round = 0; round < kRounds; ++round) {
        for (const std::string& page : pages) {
          [[maybe_unused]] const auto n = ::write(sink, page.data(), page.size());
        }
      }
      const double t1 = processorSeconds();
      for (int round = 0; round < kRounds; ++round) {
        for (const ScreenBuffer& s : screens) text.present(s, Moment::ReplyStarts);
      }
      const double t2 = processorSeconds();
      plain = t1 - t0;
      backendTime = t2 - t1;
    }
    text.restore();
  }
  ::close(keys[0]);
  ::close(keys[1]);
  ::close(sink);
  const double count = static_cast<double>(kRounds) * static_cast<double>(screens.size());
  std::printf(
      "text mode, %zu screens of the long session: %.2f us a screen, plain writes of the "
      "same bytes %.2f us: %.1f x\n",
      screens.size(), 1e6 * backendTime / count, 1e6 * plain / count, backendTime / plain);
}

}  // namespace

int main(int argc, char** argv) {
  const bool withPause = !(argc > 1 && std::strcmp(argv[1], "--no-pause") == 0);

  replay(bench::kShortSession);
  const std::vector<ScreenBuffer> waitedOn = replay(bench::kLongSession);
  textMode(waitedOn);

  if (withPause) {
    // The real backend, on a pipe that never delivers a key and with the screen going to
    // /dev/null (text mode); the pause's loop is the same in screen mode.
    int keys[2];
    if (pipe(keys) != 0) return 1;
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) return 1;
    // Text mode goes on at once after a pause's screen; the loop measured is the one a
    // terminal waits in, so this backend waits pauses out as screen mode does.
    struct PausingBackend : TerminalBackend {
      using TerminalBackend::TerminalBackend;
      bool waitsOutPauses() const override { return true; }
    };
    PausingBackend real(keys[0], fileno(sink));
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
  if (overFloor) std::printf("FAIL: frames above %.2f x the shortest frames\n", kFloorMargin);
  // A session that did not end normally measured something else: fail, so CI notices.
  if (sessionFailed) std::printf("FAIL: a session did not end with status 0\n");
  return overFloor || sessionFailed ? 1 : 0;
}
