#pragma once
// Output to a file descriptor that notices when a write fails: a full disk, a closed or
// read-only descriptor, a pipe nobody reads. The first error is kept, and what comes after it
// is dropped, so that the program can say so and end with a status that is not 0.

#include <functional>
#include <ostream>
#include <streambuf>

namespace quorvel {

class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~DescriptorOutput() override { sync(); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // The errno of the first write that failed, 0 while none has.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool writeBuffer();

  int fd_;
  int error_ = 0;
  char buffer_[8192];
};

// A command-line program's run on standard output and standard error: `run` writes to the two
// streams and returns the exit status. Memory that ran out (or another resource the system
// refused, a thread say) is said on standard error and gives `outOfMemoryStatus`; a write that
// failed on standard output is said there too ("PROGRAM: cannot write to standard output:
// ...") and gives `writeFailedStatus`, as does one on standard error where the run had
// succeeded.
int runOnStandardStreams(const char* program, int writeFailedStatus, int outOfMemoryStatus,
                         const std::function<int(std::ostream& out, std::ostream& err)>& run);

}  // namespace quorvel
