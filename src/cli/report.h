#pragma once

#include <memory>
#include <string_view>

#include "cli/bufferedoutput.h"
#include "core/record.h"

namespace tarq::cli {

enum class Form { Text, Json, Csv, Check };

// One output form. It is told each record's result in the order the records were named, then
// the end; a new form is one more of these, never one more loop over the records.
class Report {
 public:
  virtual ~Report() = default;
  virtual void record(std::string_view name, const DecodedRecord& result) = 0;
  // After the last record: everything still gathered goes out.
  virtual void end() = 0;
};

struct ReportSettings {
  Form form = Form::Text;
  bool severalRecords = false;  // a header before each record, the name before each failure
  bool byteOrderMark = false;   // the CSV form's, first
};

// The report of a form, writing to `out` (standard output) and its failures, where the form
// puts them there too, to standard error.
std::unique_ptr<Report> makeReport(const ReportSettings& settings, BufferedOutput& out);

}  // namespace tarq::cli
