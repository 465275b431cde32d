#include "cli/report.h"

#include "cli/checkreport.h"
#include "cli/csvreport.h"
#include "cli/jsonreport.h"
#include "cli/textreport.h"

namespace tarq::cli {
namespace {

// A failure on standard error as the message box words it, with each of its CR LF line
// breaks written as a plain line feed so it reads as lines on a terminal; prefixed with the
// record's name when there are several. What came before it on standard output goes out
// first, for where both streams reach one terminal.
class FailureLines {
 public:
  FailureLines(BufferedOutput& out, bool several) : out_(out), several_(several) {}
  void operator()(std::string_view name, std::string_view message) {
    out_.send();
    if (several_) {
      writeEscaped(err_, name);
      err_.write(": ");
    }
    writeMessageLines(err_, message);
    err_.send();
  }

 private:
  BufferedOutput& out_;
  bool several_;
  BufferedOutput err_{stderr};
};

class TextForm : public Report {
 public:
  TextForm(BufferedOutput& out, bool several) : out_(out), several_(several), failures_(out, several) {}
  // With several records each has its block, a failure's holding its message, so that every
  // record named is seen in the output; the message goes to standard error too.
  void record(std::string_view name, const DecodedRecord& result) override {
    if (several_) {
      if (!firstBlock_) out_.Put('\n');
      out_.write("== ");
      writeEscaped(out_, name);
      out_.write(" ==\n");
    }
    firstBlock_ = false;
    if (result.parsed()) return writeTextTree(out_, result.tree);
    if (several_) writeMessageLines(out_, result.failure->message);
    failures_(name, result.failure->message);
  }
  void end() override { out_.send(); }

 private:
  BufferedOutput& out_;
  bool several_;
  bool firstBlock_ = true;
  FailureLines failures_;
};

// A line per record, failures included, all on standard output.
class JsonForm : public Report {
 public:
  explicit JsonForm(BufferedOutput& out) : out_(out), json_(out) {}
  void record(std::string_view name, const DecodedRecord& result) override {
    if (result.parsed()) {
      json_.writeTree(name, result.tree);
    } else {
      json_.writeFailure(name, result.failure->message);
    }
  }
  void end() override { out_.send(); }

 private:
  BufferedOutput& out_;
  JsonReport json_;
};

// The rows of every record under one header, a failure in a row of its own and, as in the
// text form, on standard error.
class CsvForm : public Report {
 public:
  CsvForm(BufferedOutput& out, bool several, bool byteOrderMark) : out_(out), failures_(out, several) {
    if (byteOrderMark) out_.write("\xEF\xBB\xBF");
    writeCsvHeader(out_);
  }
  void record(std::string_view name, const DecodedRecord& result) override {
    if (result.parsed()) return writeCsvRows(out_, name, result.tree);
    writeCsvFailure(out_, name, *result.failure);
    failures_(name, result.failure->message);
  }
  void end() override { out_.send(); }

 private:
  BufferedOutput& out_;
  FailureLines failures_;
};

// Findings and failures alike on standard output, a line each.
class CheckForm : public Report {
 public:
  explicit CheckForm(BufferedOutput& out) : out_(out) {}
  void record(std::string_view name, const DecodedRecord& result) override { writeCheck(out_, name, result); }
  void end() override { out_.send(); }

 private:
  BufferedOutput& out_;
};

}  // namespace

std::unique_ptr<Report> makeReport(const ReportSettings& settings, BufferedOutput& out) {
  switch (settings.form) {
    case Form::Json:
      return std::make_unique<JsonForm>(out);
    case Form::Csv:
      return std::make_unique<CsvForm>(out, settings.severalRecords, settings.byteOrderMark);
    case Form::Check:
      return std::make_unique<CheckForm>(out);
    case Form::Text:
      break;
  }
  return std::make_unique<TextForm>(out, settings.severalRecords);
}

}  // namespace tarq::cli
