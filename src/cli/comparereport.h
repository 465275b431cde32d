#pragma once

#include <memory>
#include <string>

#include "cli/bufferedoutput.h"
#include "cli/record.h"
#include "core/compare.h"

namespace tarq::cli {

// One side of a compared pair: its name as given (or as found below the folder given), and
// its record; none when the file is only in the other folder.
struct PairSide {
  std::string name;
  const RecordRevision* revision = nullptr;
  bool failed() const { return revision && !revision->record.parsed(); }
};

// Two revisions of a record and, when both parsed (a side that is not there is an empty
// record), what changed.
struct ComparedPair {
  PairSide oldSide;
  PairSide newSide;
  WhiteSpaceRule rule = WhiteSpaceRule::Trim;
  const RecordComparison* comparison = nullptr;  // null when a side failed
};

// How a comparison is written out, one pair after another.
class CompareReport {
 public:
  virtual ~CompareReport() = default;
  virtual void writePair(const ComparedPair& pair) = 0;
  // After the last pair.
  virtual void finish() {}
};

enum class CompareForm { Text, Json, Csv, Check };

// The report of a form on standard output (`out`); failures also go to standard error (`err`)
// in the forms that do so for a decode. `many`: the pairs of two folders.
std::unique_ptr<CompareReport> makeCompareReport(CompareForm form, BufferedOutput& out, BufferedOutput& err, bool many);

}  // namespace tarq::cli
