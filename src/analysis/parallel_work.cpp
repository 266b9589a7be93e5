#include "analysis/parallel_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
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
  auto work = [&] {
    for (std::size_t from; (from = next.fetch_add(chunk)) < count;) {
      const std::size_t to = std::min(count, from + chunk);
      for (std::size_t i = from; i < to; ++i) job(i);
    }
  };
  std::vector<std::thread> workers;
  for (std::size_t k = 1; k < threads; ++k) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
}

}  // namespace quorvel
