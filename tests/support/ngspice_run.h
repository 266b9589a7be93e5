#pragma once
// Running a netlist through ngspice in batch mode and reading its measurements back.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::testing {

inline bool ngspiceOnPath() { return std::system("command -v ngspice > /dev/null 2>&1") == 0; }

// What ngspice prints for the netlist (standard error included) and its exit status.
struct NgspiceRun {
  std::string output;
  int status = -1;
};

inline NgspiceRun runNgspice(const std::string& netlist, const std::string& name) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("quorvel-" + name + "-" + std::to_string(::getpid()) + ".cir");
  std::ofstream(file) << netlist;
  NgspiceRun run;
  if (FILE* pipe = ::popen(("ngspice -b '" + file.string() + "' 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int wait = ::pclose(pipe);
    if (wait != -1 && WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
  }
  std::filesystem::remove(file);
  return run;
}

// The value of "NAME = 1.000346e+03" in ngspice's output, or a negative number.
inline double ngspiceMeasure(const std::string& output, const std::string& name) {
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, equals;
    double value;
    if (words >> first >> equals >> value && first == name && equals == "=") return value;
  }
  return -1;
}

}  // namespace quorvel::testing
