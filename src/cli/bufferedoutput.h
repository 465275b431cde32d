#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tarq::cli {

// The decimal digits of `value` at `at`, which has room for 10; gives their end. Lines and
// columns are mostly a few digits: these are counted, then written two at a time from the last.
inline char* writeDecimal(char* at, std::uint32_t value) {
  static constexpr std::array<char, 200> kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
  }();
  if (value < 10) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  std::size_t length = 2;
  for (std::uint64_t bound = 100; length < 10 && value >= bound; bound *= 10) ++length;
  char* const end = at + length;
  char* p = end;
  for (; value >= 100; value /= 100) {
    p -= 2;
    std::memcpy(p, kPairs.data() + 2 * (value % 100), 2);
  }
  if (value >= 10) {
    std::memcpy(p - 2, kPairs.data() + 2 * value, 2);
  } else {
    p[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// Bytes on their way to a C stream, gathered in a buffer of its own so that a large tree, or
// many small ones, go out in a few large writes; or on their way to a string, for a record
// written ahead on a worker and sent in its turn.
class BufferedOutput {
 public:
  // A megabyte: on a virtual machine each write costs some microseconds, and a run writes
  // some hundred megabytes.
  static constexpr std::size_t kCapacity = 1024 * 1024;

  explicit BufferedOutput(std::FILE* target) : target_(target) {}
  explicit BufferedOutput(std::string& memory) : memory_(&memory) {}
  ~BufferedOutput() { send(); }
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  void Put(char c) {
    if (used_ == kCapacity) drain();
    buffer_[used_++] = c;
  }

  void write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > kCapacity - used_) return writeBeyond(bytes);
    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());  // the usual case, inline
    used_ += bytes.size();
  }

  // A number in decimal digits, made in place.
  void writeNumber(std::uint64_t value) {
    char* at = room(20);
    char* const end = value <= UINT32_MAX ? writeDecimal(at, static_cast<std::uint32_t>(value))
                                          : std::to_chars(at, at + 20, value).ptr;
    advance(static_cast<std::size_t>(end - at));
  }

  // Room for `n` bytes (at most kCapacity) to be written in place, then committed with
  // advance(): for numbers, which are made where they go.
  char* room(std::size_t n) {
    if (n > kCapacity - used_) drain();
    return buffer_ + used_;
  }
  void advance(std::size_t n) { used_ += n; }

  // Writes out everything gathered and flushes the C stream; into the string, gathers it there.
  void send();

  // False once a write to the stream has failed.
  bool good() const { return good_; }
  // The errno of the first write that failed.
  int error() const { return error_; }

 private:
  // Bytes that do not fit in what is left of the buffer.
  void writeBeyond(std::string_view bytes);
  void drain();
  void failed();

  std::FILE* target_ = nullptr;
  std::string* memory_ = nullptr;
  std::size_t used_ = 0;
  bool good_ = true;
  int error_ = 0;
  std::unique_ptr<char[]> bufferBlock_{new char[kCapacity]};  // not on the stack: a megabyte
  char* const buffer_ = bufferBlock_.get();
};

}  // namespace tarq::cli
