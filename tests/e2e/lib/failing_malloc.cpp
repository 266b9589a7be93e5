// A malloc for LD_PRELOAD that fails once, at its Nth call from main on (QUORVEL_FAIL_MALLOC=N),
// or that counts those calls and prints the count on standard error at the end
// (QUORVEL_COUNT_MALLOC): tests/e2e/memory_failures.sh has memory run out at one point of a
// run after another with it. The calls before main (the libraries' static objects) are not
// counted: nothing can catch a failure there.

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>

extern "C" {
char* getenv(const char* name) noexcept;
int atexit(void (*function)()) noexcept;
long atol(const char* text) noexcept;
}

namespace {

using Malloc = void* (*)(std::size_t);
using Main = int (*)(int, char**, char**);
using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);

template <class Function>
Function next(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  Function f;
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

Malloc real = nullptr;
Main programMain = nullptr;
std::atomic<bool> inMain{false};
std::atomic<long> calls{0};
long failAt = -1;  // never

void report() {
  char text[48];
  const int n = std::snprintf(text, sizeof text, "mallocs %ld\n", calls.load());
  if (n > 0 && write(STDERR_FILENO, text, static_cast<std::size_t>(n)) < 0) return;
}

int countedMain(int argc, char** argv, char** env) {
  if (const char* n = getenv("QUORVEL_FAIL_MALLOC")) failAt = atol(n);
  if (getenv("QUORVEL_COUNT_MALLOC")) atexit(report);
  inMain = true;
  return programMain(argc, argv, env);
}

}  // namespace

extern "C" void* malloc(std::size_t size) noexcept {
  if (!real) real = next<Malloc>("malloc");
  if (inMain && ++calls == failAt) return nullptr;
  return real(size);
}

// The C library's entry calls main from here: main is wrapped to start the count.
extern "C" int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtldFini)(), void* stackEnd) {
  programMain = main;
  return next<Start>("__libc_start_main")(countedMain, argc, argv, init, fini, rtldFini, stackEnd);
}
