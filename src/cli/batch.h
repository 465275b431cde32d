#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "cli/record.h"

namespace tarq::cli {

// How a record came out, for the summary.
enum class Outcome : std::uint8_t { Clean, WithFindings, Failed };
Outcome outcomeOf(const DecodedRecord& result);

// How the records of a run came out.
struct Tally {
  std::uint64_t clean = 0;         // parsed, no finding
  std::uint64_t withFindings = 0;  // parsed, with findings
  std::uint64_t failed = 0;        // not read or not well-formed
  std::uint64_t records() const { return clean + withFindings + failed; }
  void count(Outcome outcome);
};

// The records of a run, one at a time in the order named; none after the last. Called by one
// thread at a time: with workers, by the worker filling the next batch.
using RecordSource = std::function<std::optional<RecordInput>()>;

struct Workers {
  unsigned count = 1;  // 1: every record on the calling thread, one after the other
  // How many records may be taken and not yet handed on, at most; 0: four batches a worker,
  // so that a worker is not kept waiting by one slower than the rest.
  // Results that are ready wait in it for those before them, so memory stays bounded however
  // many records the run has.
  std::size_t window = 0;
  // How many records a worker takes at once; 0: kBatch. A worker woken for one small record
  // would spend more on the waking than on the record.
  std::size_t batch = 0;
  static constexpr std::size_t kBatch = 16;
};

// Decodes every record of `next` on `workers.count` threads, each with a desk of its own
// (`Desk`, made by `makeDesk` on its thread and kept for the whole run: its document, say),
// `decode(desk, input)` giving a Result, and hands each result to `take(input, result)` on the
// calling thread in the order the records came, as they complete. Once `take` returns false
// no record is taken any more.
template <typename Desk, typename Result>
void decodeInOrder(const RecordSource& next, const std::function<std::unique_ptr<Desk>()>& makeDesk,
                   const std::function<Result(Desk&, const RecordInput&)>& decode,
                   const std::function<bool(const RecordInput&, Result&)>& take, Workers workers);

// ---- implementation ----

namespace batch {

// The records taken and not yet handed on, in a ring of places by their number in the run,
// each place a batch of records. A worker takes the next place's records from the source (one
// worker at a time, so the places are filled in order) and decodes them; the calling thread
// waits for the oldest place and hands its results on, which frees it. The source is asked on
// the workers, so that the calling thread, which writes every record, does no more than it
// must; and the worker that reuses a place frees its old results. Each side is woken only when
// the other has something for it.
template <typename Desk, typename Result>
class Window {
 public:
  using Decode = std::function<Result(Desk&, const RecordInput&)>;
  using Take = std::function<bool(const RecordInput&, Result&)>;

  Window(const RecordSource& next, const Decode& decode, std::size_t places, std::size_t batch)
      : next_(next), decode_(decode), batch_(batch), places_(places) {}

  // Hands on the places' results in order, as they complete, until the source has no record
  // left or `take` returns false.
  void handOn(const Take& take) {
    for (;;) {
      bool goOn = true;
      Place& place = places_[handed_ % places_.size()];
      {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        resultReady_.wait(lock, [&] { return handed_ < taken_ && place.ready; });
        waiting_ = false;
      }
      for (std::size_t i = 0; goOn && i < place.inputs.size(); ++i) goOn = take(place.inputs[i], place.results[i]);
      // After the source's last records, or once `take` stops the run, no place is freed for more.
      if (!goOn || place.inputs.size() < batch_) return;
      bool wake;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++handed_;
        wake = idle_ > 0;
      }
      if (wake) room_.notify_one();
    }
  }

  void work(Desk& desk) {
    for (;;) {
      // The source is asked by one worker at a time, in the order of the places.
      std::unique_lock<std::mutex> asking(sourceMutex_);
      std::size_t number;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++idle_;
        room_.wait(lock, [&] { return stopping_ || taken_ - handed_ < places_.size(); });
        --idle_;
        if (stopping_) return;
        number = taken_;
      }
      Place& place = places_[number % places_.size()];
      place.inputs.clear();  // those handed on before, and their results
      place.results.clear();
      while (place.inputs.size() < batch_) {
        std::optional<RecordInput> input = next_();
        if (!input) break;
        place.inputs.push_back(std::move(*input));
      }
      const bool last = place.inputs.size() < batch_;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        place.ready = false;
        ++taken_;
        if (last) stopping_ = true;  // no worker asks the source again
      }
      asking.unlock();
      if (last) room_.notify_all();
      for (const RecordInput& input : place.inputs) place.results.push_back(decode_(desk, input));
      bool awaited;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        place.ready = true;
        awaited = waiting_ && number == handed_;
      }
      if (awaited) resultReady_.notify_one();
    }
  }

  // The workers end after the places they are decoding; none takes another.
  void stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
  }

 private:
  struct Place {
    std::vector<RecordInput> inputs;
    std::vector<Result> results;
    bool ready = false;
  };
  const RecordSource& next_;
  const Decode& decode_;
  std::size_t batch_;
  std::vector<Place> places_;
  std::mutex sourceMutex_;
  std::mutex mutex_;
  std::condition_variable room_, resultReady_;
  // Counts of places: filled from the source, handed on.
  std::size_t taken_ = 0, handed_ = 0;
  unsigned idle_ = 0;     // workers waiting for room in the window
  bool waiting_ = false;  // the calling thread, for the oldest results
  bool stopping_ = false;
};

}  // namespace batch

template <typename Desk, typename Result>
void decodeInOrder(const RecordSource& next, const std::function<std::unique_ptr<Desk>()>& makeDesk,
                   const std::function<Result(Desk&, const RecordInput&)>& decode,
                   const std::function<bool(const RecordInput&, Result&)>& take, Workers workers) {
  if (workers.count <= 1) {
    const std::unique_ptr<Desk> desk = makeDesk();
    while (std::optional<RecordInput> input = next()) {
      Result result = decode(*desk, *input);
      if (!take(*input, result)) return;
    }
    return;
  }
  std::size_t batch = workers.batch != 0 ? workers.batch : Workers::kBatch;
  if (workers.window != 0) batch = std::min(batch, workers.window);
  const std::size_t places = workers.window != 0 ? workers.window / batch : std::size_t(4) * workers.count;
  batch::Window<Desk, Result> window(next, decode, places, batch);
  // Stopped and joined on every way out, an exception's included.
  struct Crew {
    batch::Window<Desk, Result>& window;
    std::vector<std::thread> threads;
    ~Crew() {
      window.stop();
      for (std::thread& thread : threads) thread.join();
    }
  } crew{window, {}};
  crew.threads.reserve(workers.count);
  for (unsigned i = 0; i < workers.count; ++i)
    crew.threads.emplace_back([&window, &makeDesk] {
      const std::unique_ptr<Desk> desk = makeDesk();
      window.work(*desk);
    });
  window.handOn(take);
}

}  // namespace tarq::cli
