#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace tarq {
class XmlDocument;
}

namespace tarq::gui {

// What the records list says of one record: what File > Open of it would show.
struct RecordState {
  enum class Kind : std::uint8_t { Unknown, Clean, Findings, Failure };
  Kind kind = Kind::Unknown;
  std::size_t findings = 0;
  QString reason;  // a failure's, in plain words
  int line = 0;    // a failure's, 1-based; 0 when it names none
};

// Reads a record's file and decodes it by the road File > Open takes. Never throws.
RecordState checkRecordFile(const QString& path, XmlDocument& document);

// "clean", "1 finding", "3 findings", "does not parse: REASON (line N)"; empty while unknown.
QString stateText(const RecordState& state);

// A state found, for the record of that id.
struct FoundState {
  std::size_t id;
  RecordState state;
};
using FoundStates = std::vector<FoundState>;

// Finds records' states on worker threads, as many as the machine has, each with an XML
// document of its own; the window's thread only takes the results, in batches, so it stays
// usable. The states come back through statesFound on the thread this object lives in.
class RecordStates : public QObject {
  Q_OBJECT

 public:
  // `threads` 0: one for each of the machine's cores.
  explicit RecordStates(QObject* parent = nullptr, unsigned threads = 0);
  // Drops what is still to do and waits for the records being read.
  ~RecordStates() override;

  // Forgets every record still to check, and any state still to come of one checked before:
  // these records' ids are their indices.
  void checkAll(const std::vector<QString>& paths);
  // Checks one more record (again, say after a save), after those already asked for.
  void checkOne(std::size_t id, const QString& path);
  // Records asked for whose states have not come back yet.
  std::size_t pendingCount() const;

 signals:
  void statesFound(const tarq::gui::FoundStates& states);

 private:
  struct Shared;
  void startWorkers();
  void takeFound();
  static void work(Shared& shared, RecordStates* owner);

  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> workers_;
  unsigned threadCount_;
};

}  // namespace tarq::gui
