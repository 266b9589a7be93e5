#include "analysis/parallel_work.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace quorvel {

namespace {

// Threads started here and not yet joined, in every call at once: the process's allowance.
std::atomic<unsigned> threadsRunning{0};

// The address space each thread takes beyond its stack: the heap arena its allocations are
// served from (glibc reserves 64 MiB for one).
constexpr unsigned long long kArenaBytes = 64ull << 20;

// How many threads a limited address space (ulimit -v) leaves room for: each its stack and its
// arena, half of what is free kept for the work itself. Past that, a thread would starve the
// work: its allocations, with no arena to come from, would each become a mapping of its own.
unsigned threadsAddressSpaceAllows() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::numeric_limits<unsigned>::max();
  }
  // The address space in use: the first number of /proc/self/statm, in pages. Read without
  // allocating, since memory may be short.
  char text[64] = {};
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  unsigned long long pages = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) pages = pages * 10 + static_cast<unsigned>(*c - '0');
  const unsigned long long used = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
  if (used >= limit.rlim_cur) return 0;
  std::size_t stack = 8u << 20;
  pthread_attr_t attributes;
  if (pthread_getattr_default_np(&attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
  }
  return static_cast<unsigned>(std::min<unsigned long long>(
      (limit.rlim_cur - used) / 2 / (stack + kArenaBytes), std::numeric_limits<unsigned>::max()));
}

// Up to `wanted` threads more, as many as the processors leave free beside the thread that
// first asked (and the address space has room for); the number taken, to be given back once
// they are joined.
unsigned takeThreads(unsigned wanted) {
  if (wanted == 0) return 0;
  const unsigned processors = usableProcessors() - 1;
  const unsigned allowed = processors == 0 ? 0 : std::min(processors, threadsAddressSpaceAllows());
  unsigned running = threadsRunning.load();
  for (;;) {
    if (running >= allowed) return 0;
    const unsigned taken = std::min(wanted, allowed - running);
    if (threadsRunning.compare_exchange_weak(running, running + taken)) return taken;
  }
}

}  // namespace

unsigned usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned workerThreadsRunning() { return threadsRunning.load(); }

void onWorkerThreads(unsigned most, const std::function<void(unsigned, unsigned)>& job) {
  const unsigned taken = takeThreads(std::max(most, 1u) - 1);
  if (taken == 0) {
    job(0, 1);
    return;
  }
  // Every worker waits until all the threads are started or refused, so that each knows how
  // many share the work. A worker's exception is kept for the caller, never let out of its
  // thread (which would end the process).
  std::mutex mutex;
  std::condition_variable allStarted;
  bool started = false;
  unsigned workers = 1;
  std::exception_ptr failure;
  auto run = [&](unsigned worker) {
    try {
      {
        std::unique_lock<std::mutex> lock(mutex);
        allStarted.wait(lock, [&] { return started; });
      }
      job(worker, workers);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  try {
    threads.reserve(taken);
  } catch (const std::bad_alloc&) {
    // no room even for the threads' handles: the caller does all of it
  }
  // Within the reserved room a refused thread leaves the vector as it was.
  while (threads.size() < std::min<std::size_t>(taken, threads.capacity())) {
    try {
      threads.emplace_back(run, static_cast<unsigned>(threads.size()) + 1);
    } catch (...) {
      break;  // std::system_error (no memory for its stack, no more processes) or std::bad_alloc
    }
  }
  threadsRunning -= taken - static_cast<unsigned>(threads.size());
  {
    const std::lock_guard<std::mutex> lock(mutex);
    workers = static_cast<unsigned>(threads.size()) + 1;
    started = true;
  }
  allStarted.notify_all();
  run(0);
  for (std::thread& t : threads) t.join();
  threadsRunning -= static_cast<unsigned>(threads.size());
  if (failure) std::rethrow_exception(failure);
}

void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t chunk) {
  chunk = std::max<std::size_t>(chunk, 1);
  const std::size_t pieces = (count + chunk - 1) / chunk;
  if (pieces == 0) return;
  std::atomic<std::size_t> next{0};
  // A job that throws (memory running out, say) stops the handing out of work; the first such
  // exception reaches the caller once every thread has stopped, as it would without threads.
  onWorkerThreads(static_cast<unsigned>(std::min<std::size_t>(pieces, std::numeric_limits<unsigned>::max())),
                  [&](unsigned, unsigned) {
                    try {
                      for (std::size_t from; (from = next.fetch_add(chunk)) < count;) {
                        const std::size_t to = std::min(count, from + chunk);
                        for (std::size_t i = from; i < to; ++i) job(i);
                      }
                    } catch (...) {
                      next = count;
                      throw;
                    }
                  });
}

}  // namespace quorvel
