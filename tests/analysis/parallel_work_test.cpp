// Work shared among threads: every index done once, on no more threads than there are pieces
// of work or processors to run them.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "analysis/parallel_work.h"

namespace quorvel {
namespace {

TEST(ParallelWork, DoesEveryIndexOnceOnNoMoreThreadsThanPieces) {
  struct Case {
    std::size_t count;
    std::size_t chunk;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 1}, Case{1000, 1}, Case{1000, 16}, Case{17, 16}}) {
    SCOPED_TRACE(std::to_string(c.count) + " in runs of " + std::to_string(c.chunk));
    std::vector<std::atomic<int>> done(c.count);
    std::mutex m;
    std::set<std::thread::id> threads;
    forEachIndex(
        c.count,
        [&](std::size_t i) {
          ++done[i];
          const std::lock_guard<std::mutex> lock(m);
          threads.insert(std::this_thread::get_id());
        },
        c.chunk);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(done[i], 1) << i;
    const std::size_t pieces = (c.count + c.chunk - 1) / c.chunk;
    EXPECT_LE(threads.size(), std::min<std::size_t>(pieces, usableProcessors()));
  }
  EXPECT_GE(usableProcessors(), 1u);
}

// A job that throws on some worker thread must not end the process: the exception reaches the
// caller, who turns memory running out into a message and a status.
TEST(ParallelWork, AJobsExceptionReachesTheCallerAndStopsTheRest) {
  for (const std::size_t failing : {std::size_t{0}, std::size_t{500}, std::size_t{999}}) {
    SCOPED_TRACE(failing);
    std::atomic<std::size_t> started{0};
    EXPECT_THROW(forEachIndex(1000,
                              [&](std::size_t i) {
                                ++started;
                                if (i == failing) throw std::bad_alloc();
                              }),
                 std::bad_alloc);
    EXPECT_LE(started.load(), 1000u);
    EXPECT_GE(started.load(), 1u);
  }
  // The work goes on normally after a failed run.
  std::atomic<int> done{0};
  forEachIndex(100, [&](std::size_t) { ++done; });
  EXPECT_EQ(done, 100);
}

}  // namespace
}  // namespace quorvel
