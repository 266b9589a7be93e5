#pragma once
// Independent pieces of work shared among threads: as many as the processors this process may
// run on (its affinity mask, which a container or taskset narrows), never more than there are
// pieces.

#include <cstddef>
#include <functional>

namespace quorvel {

// The processors this process may run on; at least 1.
unsigned usableProcessors();

// job(i) for every i in [0, count), each once, on up to usableProcessors() threads (the
// calling one among them) taking the next `chunk` indexes in turn; returns when all are done.
// `job` must be safe to call from several threads at once. When a job throws, no further
// indexes are started and the first exception is rethrown here once every thread has stopped.
void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t chunk = 1);

}  // namespace quorvel
