#pragma once
// Output to a file descriptor that notices when a write fails: a full disk, a closed or
// read-only descriptor, a pipe nobody reads. The first error is kept, and what comes after it
// is dropped, so that the program can say so and end with a status that is not 0.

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

}  // namespace quorvel
