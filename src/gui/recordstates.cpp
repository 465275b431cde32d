/*
 * Finds each record's state on a pool of worker threads and hands the results to the owner's
 * thread in batches. checkAll and checkOne queue jobs in the Shared block under its one mutex;
 * each worker, started at the first request, takes a job, checks the file with its own XmlDocument
 * outside the lock, and adds the state to the found list unless a later checkAll has raised the
 * generation. The first state added after a take posts one queued call to takeFound, which moves
 * the whole list out, lowers the pending count and emits statesFound. The destructor sets stop and
 * joins every worker.
 */
#include "gui/recordstates.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>

#include "core/record.h"
#include "core/xmldocument.h"
#include "files/fileio.h"

namespace tarq::gui {

// Any exception, from loading or decoding, becomes a Failure through failureOf, so a state comes
// back in every case.
RecordState checkRecordFile(const QString& path, XmlDocument& document) {
  RecordState state;
  std::optional<Failure> failure;
  try {
    const rawtext::EditorText text = files::loadEditorText(path);
    DecodedRecord record = decodeRecord(document, {text.utf8, text.encoding});
    // A decode failure is carried in the result, not thrown, and joins the same failure path as an
    // exception.
    if (record.failure) {
      failure = std::move(record.failure);
    } else {
      state.findings = record.tree.findings().size();
      state.kind = state.findings == 0 ? RecordState::Kind::Clean : RecordState::Kind::Findings;
    }
  } catch (...) {
    failure = failureOf(std::current_exception());
  }
  if (failure) {
    state.kind = RecordState::Kind::Failure;
    // The reason is preferred; the message stands in when the reason is empty.
    state.reason = QString::fromStdString(failure->reason.empty() ? failure->message : failure->reason);
    state.line = failure->line;
  }
  return state;
}

// The switch returns for every kind but Failure, which breaks out to build its text below; for
// example 3 findings give "3 findings".
QString stateText(const RecordState& state) {
  switch (state.kind) {
    case RecordState::Kind::Unknown:
      return QString();
    case RecordState::Kind::Clean:
      return QStringLiteral("clean");
    case RecordState::Kind::Findings:
      return state.findings == 1 ? QStringLiteral("1 finding") : QString("%1 findings").arg(state.findings);
    case RecordState::Kind::Failure:
      break;
  }
  QString text = "does not parse: " + state.reason;
  if (state.line > 0) text += QString(" (line %1)").arg(state.line);
  return text;
}

// Everything here is read and written only under `mutex`, by the workers and the owner alike.
struct RecordStates::Shared {
  struct Job {
    std::size_t id;
    QString path;
    // The generation current when the job was queued; a state from an older one is dropped.
    std::uint64_t generation;
  };
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  FoundStates found;
  std::uint64_t generation = 0;
  std::size_t pending = 0;  // jobs of this generation not yet taken back
  // True while a takeFound call is queued and not yet run, so workers post at most one at a time.
  bool takePosted = false;
  bool stop = false;
};

RecordStates::RecordStates(QObject* parent, unsigned threads)
    : QObject(parent), shared_(std::make_shared<Shared>()), threadCount_(threads) {
  // hardware_concurrency may report 0, so at least one thread is used.
  if (threadCount_ == 0) threadCount_ = std::max(1u, std::thread::hardware_concurrency());
}

// Clearing the jobs under the lock means a woken worker sees stop at once; join then waits only
// for checks already under way.
RecordStates::~RecordStates() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->jobs.clear();
  }
  shared_->wake.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void RecordStates::startWorkers() {
  // Started at the first list, so a window that never shows one has no threads waiting.
  while (workers_.size() < threadCount_) {
    try {
      workers_.emplace_back(&RecordStates::work, std::ref(*shared_), this);
    } catch (const std::system_error&) {
      if (!workers_.empty()) break;  // fewer threads than asked for still find every state
      // Not even one thread could start, so the error goes to the caller.
      throw;
    }
  }
}

// The new generation makes states of jobs still being checked be dropped in work, and clearing
// `found` drops states not yet taken; ids are indices, so three paths give jobs 0, 1 and 2 and
// pending 3.
void RecordStates::checkAll(const std::vector<QString>& paths) {
  startWorkers();
  {
    const std::lock_guard lock(shared_->mutex);
    ++shared_->generation;
    shared_->jobs.clear();
    shared_->found.clear();
    shared_->pending = paths.size();
    for (std::size_t i = 0; i < paths.size(); ++i) shared_->jobs.push_back({i, paths[i], shared_->generation});
  }
  shared_->wake.notify_all();
}

// Queued behind any jobs waiting, under the current generation, so a later checkAll drops it like
// the rest.
void RecordStates::checkOne(std::size_t id, const QString& path) {
  startWorkers();
  {
    const std::lock_guard lock(shared_->mutex);
    ++shared_->pending;
    shared_->jobs.push_back({id, path, shared_->generation});
  }
  shared_->wake.notify_one();
}

std::size_t RecordStates::pendingCount() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->pending;
}

void RecordStates::work(Shared& shared, RecordStates* owner) {
  XmlDocument document;  // this thread's own: a document's parser context is never shared
  std::unique_lock lock(shared.mutex);
  for (;;) {
    // The predicate guards against spurious wakes and a notify that came before the wait.
    shared.wake.wait(lock, [&] { return shared.stop || !shared.jobs.empty(); });
    // Stop is tested before the queue, so a stopping pool leaves the jobs still queued undone.
    if (shared.stop) return;
    const Shared::Job job = std::move(shared.jobs.front());
    shared.jobs.pop_front();
    // The lock is released for the slow file read so the other workers and the owner can go on.
    lock.unlock();
    RecordState state = checkRecordFile(job.path, document);
    lock.lock();
    // A stale state is dropped without touching pending, which checkAll already set for the new
    // list.
    if (job.generation != shared.generation) continue;
    shared.found.push_back({job.id, std::move(state)});
    if (!shared.takePosted) {
      // One call for all the states found until the window's thread takes them.
      shared.takePosted = true;
      // Queued, so takeFound runs on the thread the owner lives in.
      QMetaObject::invokeMethod(
          owner, [owner] { owner->takeFound(); }, Qt::QueuedConnection);
    }
  }
}

void RecordStates::takeFound() {
  FoundStates found;
  {
    const std::lock_guard lock(shared_->mutex);
    // The swap takes the whole batch and leaves the shared list empty for the workers.
    found.swap(shared_->found);
    shared_->takePosted = false;
    // Clamped so that pending never goes below zero.
    shared_->pending -= std::min(shared_->pending, found.size());
  }
  // The batch can be empty when checkAll cleared the list after the call was posted.
  if (!found.empty()) emit statesFound(found);
}

}  // namespace tarq::gui
