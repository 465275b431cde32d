#include "cli/batch.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tarq::cli {
namespace {

// The records taken and not yet handed on, in a ring of `window` places by their number in
// the run. The calling thread fills a place and later hands its result on; a worker decodes
// what it holds in between. A place is reused only once its result was handed on; the worker
// that reuses it frees the old result, so that the calling thread, which writes every
// record, does no more than it must. Each side is woken only when the other has something
// for it: a thread woken for nothing costs more than a small record's decoding.
class Window {
 public:
  Window(const RecordDecoder& decode, std::size_t window) : decode_(decode), places_(window) {}

  bool full() const { return taken_ - handed_ == places_.size(); }
  bool empty() const { return taken_ == handed_; }

  void put(RecordInput input) {
    Place& place = places_[taken_ % places_.size()];
    place.input = std::move(input);
    bool someoneIdle;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      place.ready = false;
      ++taken_;
      someoneIdle = idle_ > 0;
    }
    if (someoneIdle) workToDo_.notify_one();
  }

  // Waits for the oldest record's result and hands it to `take`.
  bool handOn(const ResultSink& take) {
    Place& place = places_[handed_ % places_.size()];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      waiting_ = true;
      resultReady_.wait(lock, [&] { return place.ready; });
      waiting_ = false;
    }
    const bool goOn = take(place.input, *place.result);
    const std::lock_guard<std::mutex> lock(mutex_);
    ++handed_;
    return goOn;
  }

  void work() {
    XmlDocument document;
    for (;;) {
      std::size_t number;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        workToDo_.wait(lock, [&] { return stopping_ || started_ < taken_; });
        --idle_;
        if (started_ == taken_) return;
        number = started_++;
      }
      Place& place = places_[number % places_.size()];
      place.result.reset();  // the result handed on before, if any
      DecodedRecord result = decode_(document, place.input);
      bool awaited;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        place.result = std::move(result);
        place.ready = true;
        awaited = waiting_ && number == handed_;
      }
      if (awaited) resultReady_.notify_one();
    }
  }

  // The workers end after the records they are decoding; none starts another.
  void stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      started_ = taken_;
    }
    workToDo_.notify_all();
  }

 private:
  struct Place {
    RecordInput input;
    std::optional<DecodedRecord> result;
    bool ready = false;
  };
  const RecordDecoder& decode_;
  std::vector<Place> places_;
  std::mutex mutex_;
  std::condition_variable workToDo_, resultReady_;
  // Counts of records: taken from the source, started by a worker, handed on.
  std::size_t taken_ = 0, started_ = 0, handed_ = 0;
  unsigned idle_ = 0;     // workers waiting for a record
  bool waiting_ = false;  // the calling thread, for the oldest result
  bool stopping_ = false;
};

}  // namespace

void Tally::count(const DecodedRecord& result) {
  if (!result.parsed()) {
    ++failed;
  } else if (result.tree.findings().empty()) {
    ++clean;
  } else {
    ++withFindings;
  }
}

void decodeInOrder(const RecordSource& next, const RecordDecoder& decode, const ResultSink& take, Workers workers) {
  if (workers.count <= 1) {
    XmlDocument document;
    while (std::optional<RecordInput> input = next()) {
      DecodedRecord result = decode(document, *input);
      if (!take(*input, result)) return;
    }
    return;
  }
  Window window(decode, workers.window != 0 ? workers.window : std::size_t(4) * workers.count);
  // Stopped and joined on every way out, an exception's included.
  struct Crew {
    Window& window;
    std::vector<std::thread> threads;
    ~Crew() {
      window.stop();
      for (std::thread& thread : threads) thread.join();
    }
  } crew{window, {}};
  crew.threads.reserve(workers.count);
  for (unsigned i = 0; i < workers.count; ++i) crew.threads.emplace_back([&window] { window.work(); });
  bool goOn = true;
  bool more = true;
  while (goOn) {
    while (more && !window.full()) {
      std::optional<RecordInput> input = next();
      more = input.has_value();
      if (more) window.put(std::move(*input));
    }
    if (window.empty()) break;
    goOn = window.handOn(take);
  }
}

}  // namespace tarq::cli
