// Work shared among threads: every index done once, on no more threads than there are pieces
// of work or processors to run them, nested work included.

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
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

// The threads of this process now, as the system lists them.
unsigned threadsOfProcess() {
  unsigned n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The process on the first `processors` of the ones it may use, for as long as it lives.
class Pinned {
 public:
  explicit Pinned(int processors) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    }
    pinned_ = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
  }
  ~Pinned() { sched_setaffinity(0, sizeof before_, &before_); }
  bool pinned() const { return pinned_; }

 private:
  cpu_set_t before_;
  bool pinned_ = false;
};

// Work inside work (the summary's designs, each searching its series, each search shared
// again) runs on no more threads at once than the processors the process may use, however
// deep; on one processor no thread is started at all. Every job waits a little so that the
// threads that could overlap do.
TEST(ParallelWork, NestedWorkNeverRunsOnMoreThreadsThanTheProcessors) {
  for (const int processors : {1, 2, 3}) {
    if (processors > 1 && static_cast<int>(usableProcessors()) < processors) continue;
    SCOPED_TRACE(std::to_string(processors) + " processors");
    const Pinned pinned(processors);
    ASSERT_TRUE(pinned.pinned());
    ASSERT_EQ(usableProcessors(), static_cast<unsigned>(processors));
    const unsigned before = threadsOfProcess();
    std::mutex m;
    std::set<std::thread::id> threads;
    unsigned mostAtOnce = 0, mostStarted = 0;
    std::atomic<int> done{0};
    forEachIndex(6, [&](std::size_t) {
      forEachIndex(5, [&](std::size_t) {
        onWorkerThreads(4, [&](unsigned worker, unsigned workers) {
          EXPECT_LT(worker, workers);
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          const std::lock_guard<std::mutex> lock(m);
          threads.insert(std::this_thread::get_id());
          mostAtOnce = std::max(mostAtOnce, threadsOfProcess() - before);
          mostStarted = std::max(mostStarted, workerThreadsRunning());
          ++done;
        });
      });
    });
    EXPECT_GE(done, 6 * 5);
    EXPECT_LE(mostAtOnce, static_cast<unsigned>(processors - 1));
    EXPECT_LE(mostStarted, static_cast<unsigned>(processors - 1));
    if (processors == 1) {
      EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
    EXPECT_EQ(workerThreadsRunning(), 0u);
  }
}

// Every worker number from 0 to the number of workers, each once; no more workers than asked.
TEST(ParallelWork, WorkerThreadsTakeEveryNumberOnce) {
  for (const unsigned most : {0u, 1u, 2u, 7u}) {
    SCOPED_TRACE(most);
    std::mutex m;
    std::vector<unsigned> numbers;
    unsigned seen = 0;
    onWorkerThreads(most, [&](unsigned worker, unsigned workers) {
      const std::lock_guard<std::mutex> lock(m);
      numbers.push_back(worker);
      seen = workers;
    });
    std::sort(numbers.begin(), numbers.end());
    ASSERT_GE(seen, 1u);
    EXPECT_LE(seen, std::max(most, 1u));
    EXPECT_LE(seen, usableProcessors());
    ASSERT_EQ(numbers.size(), seen);
    for (unsigned k = 0; k < seen; ++k) EXPECT_EQ(numbers[k], k);
  }
}

// A thread the system refuses (here: its stack, 128 TiB, fits no address space) is no
// failure: the work is done all the same, by the caller alone, and nothing is held after.
TEST(ParallelWork, ThreadsTheSystemRefusesLeaveTheWorkToTheCaller) {
  if (usableProcessors() < 2) GTEST_SKIP() << "one processor: no thread is asked for";
  pthread_attr_t saved;
  ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
  pthread_attr_t huge;
  pthread_attr_init(&huge);
  ASSERT_EQ(pthread_attr_setstacksize(&huge, std::size_t{1} << 47), 0);
  ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
  std::vector<std::atomic<int>> done(200);
  std::mutex m;
  std::set<std::thread::id> threads;
  forEachIndex(done.size(), [&](std::size_t i) {
    forEachIndex(3, [&](std::size_t) {
      const std::lock_guard<std::mutex> lock(m);
      threads.insert(std::this_thread::get_id());
    });
    ++done[i];
  });
  unsigned workersSeen = 0;
  onWorkerThreads(4, [&](unsigned, unsigned workers) { workersSeen = workers; });
  EXPECT_EQ(pthread_setattr_default_np(&saved), 0);
  pthread_attr_destroy(&huge);
  pthread_attr_destroy(&saved);
  for (std::size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], 1) << i;
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(workersSeen, 1u);
  EXPECT_EQ(workerThreadsRunning(), 0u);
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
  // From work inside work, whichever thread it ran on, out to the first caller; and the
  // threads it held are free again.
  EXPECT_THROW(forEachIndex(8,
                            [](std::size_t i) {
                              onWorkerThreads(4, [i](unsigned worker, unsigned workers) {
                                if (i == 5 && worker + 1 == workers) throw std::bad_alloc();
                              });
                            }),
               std::bad_alloc);
  EXPECT_EQ(workerThreadsRunning(), 0u);
  // The work goes on normally after a failed run.
  std::atomic<int> done{0};
  forEachIndex(100, [&](std::size_t) { ++done; });
  EXPECT_EQ(done, 100);
}

}  // namespace
}  // namespace quorvel
