/*
 * Slow paths of BufferedOutput: a write larger than the free space, emptying the buffer into the
 * stream or string, and keeping the first failure's errno.
 */
#include "cli/bufferedoutput.h"

#include <cerrno>
#include <cstring>

namespace tarq::cli {

void BufferedOutput::writeBeyond(std::string_view bytes) {
  drain();
  if (memory_) {
    memory_->append(bytes);
    return;
  }
  // drain() left the buffer empty, so anything smaller than kCapacity fits at its start.
  if (bytes.size() >= kCapacity) {  // too large to be worth copying
    if (std::fwrite(bytes.data(), 1, bytes.size(), target_) != bytes.size()) failed();
    return;
  }
  std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void BufferedOutput::drain() {
  if (memory_) {
    memory_->append(buffer_, used_);
  } else if (used_ != 0 && std::fwrite(buffer_, 1, used_, target_) != used_)
    failed();
  used_ = 0;
}

void BufferedOutput::failed() {
  if (good_) error_ = errno;
  good_ = false;
}

void BufferedOutput::send() {
  drain();
  if (target_ && std::fflush(target_) != 0) failed();
}

}  // namespace tarq::cli
