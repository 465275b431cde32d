// Running tarq-label-dump from a test and reading its JSON form back.

#pragma once

#include <rapidjson/document.h>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarq::dumptest {

// ---------------------------------------------------------------------------------------------
// Files and runs.

// Writes `bytes` to the file at `path`, replacing it; a file that cannot be written is a fatal
// test failure.
void writeFile(const QString& path, std::string_view bytes);

// How to start one run.
struct Launch {
  QString program{};
  QStringList arguments{};
  QString directory{};                               // the working directory
  std::optional<std::string> input{};                // written to standard input; none: the null device
  std::optional<QString> outputFile{};               // standard output goes there; none: read back
  std::optional<QProcessEnvironment> environment{};  // none: the test's own
  int timeoutMs = -1;                                // past it the program is killed; -1: no limit
};

struct Outcome {
  bool finished = false;    // by itself, within the time limit
  bool normalExit = false;  // not ended by a signal
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `launch` to its end. A program that does not start, or is killed for its time, is a test
// failure.
Outcome runProgram(const Launch& launch);

// ---------------------------------------------------------------------------------------------
// The JSON form.

struct Field {
  std::string name;
  std::string description;
  std::string value;
  std::string kind;
  bool operator==(const Field&) const = default;
};

// Long captions and values are cut, as by shown().
void PrintTo(const Field& f, std::ostream* os);

// One line of the JSON form, read back.
struct JsonRecord {
  std::string file;
  bool failed = false;
  std::string error;  // failures
  std::string root;   // the rest: successes
  std::vector<Field> fields;
  std::uint64_t count = 0;
};

// A text for a failure message: quoted, escaped and, when long, cut to its start and its size.
std::string shown(std::string_view text);

// The string `key` of `object`; empty, after a test failure, if there is none.
std::string stringMember(const rapidjson::Value& object, const char* key);

// `line`, without its line feed, parsed as strict UTF-8 JSON into `document`. False, after a test
// failure, unless it is an object.
bool parseJsonObject(std::string_view line, rapidjson::Document& document);

// The record a parsed line holds, of the failure shape (it has "error") or the success shape.
// Nothing, after a test failure, if a success has no "fields" array or no unsigned "count".
std::optional<JsonRecord> recordOf(const rapidjson::Value& object);

}  // namespace tarq::dumptest
