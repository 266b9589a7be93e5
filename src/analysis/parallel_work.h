#pragma once
// Independent pieces of work shared among threads. The threads come from one allowance for the
// whole process: together with the thread that first asked, never more running than the
// processors this process may run on (its affinity mask, which a container or taskset
// narrows). Work asked for inside a worker (a design's search inside the summary's per-design
// work) gets only the processors no one else uses, which is none while the outer work keeps
// them busy, so it runs in its caller: no threads inside threads, and a process on one
// processor never starts a thread. Under a limited address space (ulimit -v) only as many are
// started as leave half of what is free to the work. A thread the system refuses (memory or
// processes running out) is no failure: the work runs on the threads that did start, or in
// the caller alone.

#include <cstddef>
#include <functional>

namespace quorvel {

// The processors this process may run on; at least 1.
unsigned usableProcessors();

// job(worker, workers) once for each worker in [0, workers), each on its own thread at once,
// the calling thread among them, where workers is the number of threads that could be had:
// at least 1 and at most `most`. A thread the system refuses takes no worker number, so the
// numbers always cover [0, workers). When a job throws, the first exception is rethrown here
// once every thread has stopped.
void onWorkerThreads(unsigned most, const std::function<void(unsigned worker, unsigned workers)>& job);

// job(i) for every i in [0, count), each once, on up to usableProcessors() threads (the
// calling one among them) taking the next `chunk` indexes in turn; returns when all are done.
// `job` must be safe to call from several threads at once. When a job throws, no further
// indexes are started and the first exception is rethrown here once every thread has stopped.
void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t chunk = 1);

// The threads this process's work runs on now beyond the ones that asked for it (for tests).
unsigned workerThreadsRunning();

}  // namespace quorvel
