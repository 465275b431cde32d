#pragma once

#include <memory>
#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/record.h"

namespace tarq::cli {

enum class Form { Text, Json, Csv, Check };

// One output form: what each record adds to standard output and to standard error. A report
// keeps nothing of one record that changes what it writes for the next, so that records may
// be written ahead on several workers, each with a report of its own, and sent in order.
class Report {
 public:
  virtual ~Report() = default;
  // What goes before the first record: the CSV form's header.
  virtual void start(BufferedOutput&) {}
  // The record's part of standard output to `out`, and of standard error (a failure's
  // message, where the form puts it there too) to `err`; `first`: no record came before it.
  virtual void record(std::string_view name, const DecodedRecord& result, bool first, BufferedOutput& out,
                      BufferedOutput& err) = 0;
};

struct ReportSettings {
  Form form = Form::Text;
  bool severalRecords = false;  // a header before each record, the name before each failure
  bool byteOrderMark = false;   // the CSV form's, first
};

std::unique_ptr<Report> makeReport(const ReportSettings& settings);

}  // namespace tarq::cli
