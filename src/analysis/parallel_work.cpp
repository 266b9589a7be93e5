#include "analysis/parallel_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvel {

unsigned usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t chunk) {
  chunk = std::max<std::size_t>(chunk, 1);
  const std::size_t pieces = (count + chunk - 1) / chunk;
  const std::size_t threads = std::min<std::size_t>(usableProcessors(), pieces);
  std::atomic<std::size_t> next{0};
  // A job that throws (memory running out, say) stops the handing out of work; the first such
  // exception reaches the caller once every thread has stopped, as it would without threads,
  // instead of ending the process from a worker.
  std::mutex failureMutex;
  std::exception_ptr failure;
  auto work = [&] {
    try {
      for (std::size_t from; (from = next.fetch_add(chunk)) < count;) {
        const std::size_t to = std::min(count, from + chunk);
        for (std::size_t i = from; i < to; ++i) job(i);
      }
    } catch (...) {
      next = count;
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  for (std::size_t k = 1; k < threads; ++k) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvel
