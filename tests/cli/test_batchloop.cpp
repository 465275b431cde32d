// The batch command's record loop in-process: the order of the results, the bound on the
// records held, a document for each worker, and the counts of the summary.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "cli/batch.h"
#include "cli/progress.h"

namespace {

using namespace tarq;
using namespace tarq::cli;

// A result that says which record it is for: its failure's reason is the record's name.
DecodedRecord resultFor(const RecordInput& input) {
  Failure failure;
  failure.reason = input.name;
  return {LabelTree(), failure};
}

// Records named "0", "1"... up to `count`, with a check that no more than `window` are held
// (taken and not yet handed on) at any time.
// The source is asked on the workers, one at a time; `handed` is counted on the calling thread.
struct Numbered {
  std::size_t count;
  std::size_t window;
  std::size_t taken = 0;
  std::atomic<std::size_t> handed = 0;
  std::size_t mostHeld = 0;
  std::optional<RecordInput> operator()() {
    if (taken == count) return std::nullopt;
    mostHeld = std::max(mostHeld, taken - handed + 1);
    return RecordInput{.name = std::to_string(taken++)};
  }
};

struct Case {
  unsigned workers;
  std::size_t window;  // 0: the default, four batches a worker
  std::size_t batch;   // 0: the default
  std::size_t held;    // what the window comes to
};

using Decode = std::function<DecodedRecord(XmlDocument&, const RecordInput&)>;
using Take = std::function<bool(const RecordInput&, DecodedRecord&)>;
const std::function<std::unique_ptr<XmlDocument>()> kNewDocument = [] { return std::make_unique<XmlDocument>(); };

class DecodeInOrder : public testing::TestWithParam<Case> {
 protected:
  const std::thread::id mainThread_ = std::this_thread::get_id();
};

// The first record is the slowest: it is held back until every other batch of the window is
// decoded, so the later ones finish first and must wait for it.
TEST_P(DecodeInOrder, HandsOnInOrderWithinTheWindow) {
  const Case c = GetParam();
  Numbered source{.count = 500, .window = c.held};
  std::mutex mutex;
  std::condition_variable done;
  std::size_t finished = 0;
  std::map<const XmlDocument*, std::set<std::thread::id>> threadsOfDocument;
  const std::size_t batch = c.workers > 1 ? std::min(c.batch != 0 ? c.batch : Workers::kBatch, c.held) : 1;
  const Decode decode = [&](XmlDocument& document, const RecordInput& input) {
    std::unique_lock<std::mutex> lock(mutex);
    threadsOfDocument[&document].insert(std::this_thread::get_id());
    if (input.name == "0" && c.workers > 1) done.wait(lock, [&] { return finished == c.held - batch; });
    ++finished;
    done.notify_all();
    return resultFor(input);
  };
  std::vector<std::string> order;
  const Take take = [&](const RecordInput& input, DecodedRecord& result) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread_);
    EXPECT_EQ(result.failure->reason, input.name);
    order.push_back(input.name);
    ++source.handed;
    return true;
  };
  decodeInOrder<XmlDocument, DecodedRecord>(std::ref(source), kNewDocument, decode, take,
                                            {.count = c.workers, .window = c.window, .batch = c.batch});

  ASSERT_EQ(order.size(), 500u);
  for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], std::to_string(i));
  EXPECT_LE(source.mostHeld, c.held);
  if (c.workers > 1) {
    EXPECT_EQ(source.mostHeld, c.held) << "the window is used";
  }
  // Each worker has its document, and a document is one worker's only.
  EXPECT_LE(threadsOfDocument.size(), std::size_t(c.workers));
  for (const auto& [document, threads] : threadsOfDocument) EXPECT_EQ(threads.size(), 1u);
  if (c.workers == 1) {
    EXPECT_EQ(*threadsOfDocument.begin()->second.begin(), mainThread_);
  }
}

INSTANTIATE_TEST_SUITE_P(Workers, DecodeInOrder,
                         testing::Values(Case{1, 0, 0, 1}, Case{2, 0, 0, 128}, Case{4, 0, 1, 16}, Case{4, 5, 1, 5},
                                         Case{8, 2, 1, 2}, Case{4, 12, 4, 12}),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.workers) + "Workers" + std::to_string(info.param.held) +
                                  "Held" + std::to_string(info.param.batch) + "Batch";
                         });

TEST(DecodeInOrder, TakesNoMoreRecordsOnceTheSinkStops) {
  for (const unsigned workers : {1u, 4u}) {
    Numbered source{.count = 1000, .window = 8};
    std::size_t handed = 0;
    decodeInOrder<XmlDocument, DecodedRecord>(
        std::ref(source), kNewDocument, Decode([](XmlDocument&, const RecordInput& input) { return resultFor(input); }),
        Take([&](const RecordInput&, DecodedRecord&) {
          ++source.handed;
          return ++handed < 10;
        }),
        {.count = workers, .window = 8});
    EXPECT_EQ(handed, 10u) << workers << " workers";
    EXPECT_LE(source.taken, 10u + 8u) << workers << " workers";
  }
}

TEST(Summary, CountsWithThousandsAndOneRecordSingular) {
  EXPECT_EQ(withThousands(0), "0");
  EXPECT_EQ(withThousands(999), "999");
  EXPECT_EQ(withThousands(1000), "1,000");
  EXPECT_EQ(withThousands(1234567), "1,234,567");
  EXPECT_EQ(summaryLine({.clean = 9412, .withFindings = 581, .failed = 7}, 1.4249),
            "10,000 records: 9,412 clean, 581 with findings, 7 failed (1.42 s)");
  EXPECT_EQ(summaryLine({.clean = 0, .withFindings = 0, .failed = 1}, 0),
            "1 record: 0 clean, 0 with findings, 1 failed (0.00 s)");
  EXPECT_EQ(summaryLine({}, 0.005), "0 records: 0 clean, 0 with findings, 0 failed (0.01 s)");
}

}  // namespace
