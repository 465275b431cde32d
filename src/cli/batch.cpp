#include "cli/batch.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tarq::cli {
namespace {

// The records taken and not yet handed on, in a ring of `window` places by their number in
// the run. The calling thread fills a place and later empties it; a worker decodes what it
// holds in between. A place is reused only once its result was handed on.
class Window {
 public:
  Window(const RecordDecoder& decode, std::size_t window) : decode_(decode), places_(window) {}

  bool full() const { return taken_ - handed_ == places_.size(); }
  bool empty() const { return taken_ == handed_; }

  void put(RecordInput input) {
    Place& place = places_[taken_ % places_.size()];
    place.input = std::move(input);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      place.result.reset();
      ++taken_;
    }
    workToDo_.notify_one();
  }

  // Waits for the oldest record's result and hands it to `take`.
  bool handOn(const ResultSink& take) {
    Place& place = places_[handed_ % places_.size()];
    {
      std::unique_lock<std::mutex> lock(mutex_);
      resultReady_.wait(lock, [&] { return place.result.has_value(); });
    }
    const bool goOn = take(place.input, *place.result);
    place.result.reset();  // its memory back before the next record is taken
    place.input = RecordInput();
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
        workToDo_.wait(lock, [&] { return stopping_ || started_ < taken_; });
        if (started_ == taken_) return;
        number = started_++;
      }
      Place& place = places_[number % places_.size()];
      DecodedRecord result = decode_(document, place.input);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        place.result = std::move(result);
      }
      resultReady_.notify_all();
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
  };
  const RecordDecoder& decode_;
  std::vector<Place> places_;
  std::mutex mutex_;
  std::condition_variable workToDo_, resultReady_;
  // Counts of records: taken from the source, started by a worker, handed on.
  std::size_t taken_ = 0, started_ = 0, handed_ = 0;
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
