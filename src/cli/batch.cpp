/*
 * Classifies each decoded record as failed, clean or with findings, and Tally::count adds one to
 * the matching counter for the run's summary.
 */
#include "cli/batch.h"

namespace tarq::cli {

Outcome outcomeOf(const DecodedRecord& result) {
  if (!result.parsed()) return Outcome::Failed;
  return result.tree.findings().empty() ? Outcome::Clean : Outcome::WithFindings;
}

void Tally::count(Outcome outcome) {
  switch (outcome) {
    case Outcome::Clean:
      ++clean;
      return;
    case Outcome::WithFindings:
      ++withFindings;
      return;
    case Outcome::Failed:
      ++failed;
      return;
  }
}

}  // namespace tarq::cli
