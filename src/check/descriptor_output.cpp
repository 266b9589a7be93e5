#include "check/descriptor_output.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

namespace quorvel {

bool DescriptorOutput::writeBuffer() {
  const char* data = pbase();
  std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  while (size > 0 && error_ == 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error_ = n < 0 ? errno : EIO;
    }
  }
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type ch) {
  if (!writeBuffer()) return traits_type::eof();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int DescriptorOutput::sync() { return writeBuffer() ? 0 : -1; }

}  // namespace quorvel

namespace quorvel {

int runOnStandardStreams(const char* program, int writeFailedStatus, int outOfMemoryStatus,
                         const std::function<int(std::ostream& out, std::ostream& err)>& run) {
  DescriptorOutput outBuffer(STDOUT_FILENO);
  DescriptorOutput errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  int status;
  try {
    status = run(out, err);
  } catch (const std::bad_alloc&) {
    // Nothing of the output is written: it is all made before it goes out.
    err << program << ": out of memory\n";
    status = outOfMemoryStatus;
  } catch (const std::exception& e) {
    err << program << ": " << e.what() << "\n";
    status = outOfMemoryStatus;
  }
  // Output that did not reach its file in full must not look done: no status 0 after a full
  // disk, a closed descriptor or any other write error.
  out.flush();
  if (outBuffer.error() != 0) {
    err << program << ": cannot write to standard output: " << std::strerror(outBuffer.error()) << "\n";
    status = writeFailedStatus;
  }
  err.flush();
  if (errBuffer.error() != 0 && status == 0) status = writeFailedStatus;
  return status;
}

}  // namespace quorvel
