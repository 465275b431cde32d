#include "cli/report.h"

#include "cli/checkreport.h"
#include "cli/csvreport.h"
#include "cli/jsonreport.h"
#include "cli/textreport.h"

namespace tarq::cli {
namespace {

// A failure on standard error as the message box words it, with each of its CR LF line
// breaks written as a plain line feed so it reads as lines on a terminal; prefixed with the
// record's name when there are several.
void writeFailureLines(BufferedOutput& err, bool several, std::string_view name, std::string_view message) {
  if (several) {
    writeEscaped(err, name);
    err.write(": ");
  }
  writeMessageLines(err, message);
}

class TextForm : public Report {
 public:
  explicit TextForm(bool several) : several_(several) {}
  // With several records each has its block, a failure's holding its message, so that every
  // record named is seen in the output; the message goes to standard error too.
  void record(std::string_view name, const DecodedRecord& result, bool first, BufferedOutput& out,
              BufferedOutput& err) override {
    if (several_) {
      if (!first) out.Put('\n');
      out.write("== ");
      writeEscaped(out, name);
      out.write(" ==\n");
    }
    if (result.parsed()) return writeTextTree(out, result.tree);
    if (several_) writeMessageLines(out, result.failure->message);
    writeFailureLines(err, several_, name, result.failure->message);
  }

 private:
  bool several_;
};

// A line per record, failures included, all on standard output.
class JsonForm : public Report {
 public:
  void record(std::string_view name, const DecodedRecord& result, bool, BufferedOutput& out, BufferedOutput&) override {
    json_.writeTo(out);
    if (result.parsed()) {
      json_.writeTree(name, result.tree);
    } else {
      json_.writeFailure(name, result.failure->message);
    }
  }

 private:
  JsonReport json_;
};

// The rows of every record under one header, a failure in a row of its own and, as in the
// text form, on standard error.
class CsvForm : public Report {
 public:
  CsvForm(bool several, bool byteOrderMark) : several_(several), byteOrderMark_(byteOrderMark) {}
  void start(BufferedOutput& out) override {
    if (byteOrderMark_) out.write("\xEF\xBB\xBF");
    writeCsvHeader(out);
  }
  void record(std::string_view name, const DecodedRecord& result, bool, BufferedOutput& out,
              BufferedOutput& err) override {
    if (result.parsed()) return writeCsvRows(out, name, result.tree);
    writeCsvFailure(out, name, *result.failure);
    writeFailureLines(err, several_, name, result.failure->message);
  }

 private:
  bool several_;
  bool byteOrderMark_;
};

// Findings and failures alike on standard output, a line each.
class CheckForm : public Report {
 public:
  void record(std::string_view name, const DecodedRecord& result, bool, BufferedOutput& out, BufferedOutput&) override {
    writeCheck(out, name, result);
  }
};

}  // namespace

std::unique_ptr<Report> makeReport(const ReportSettings& settings) {
  switch (settings.form) {
    case Form::Json:
      return std::make_unique<JsonForm>();
    case Form::Csv:
      return std::make_unique<CsvForm>(settings.severalRecords, settings.byteOrderMark);
    case Form::Check:
      return std::make_unique<CheckForm>();
    case Form::Text:
      break;
  }
  return std::make_unique<TextForm>(settings.severalRecords);
}

}  // namespace tarq::cli
