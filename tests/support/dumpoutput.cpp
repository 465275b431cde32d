/*
 * Helpers for tests that run a program and check what it prints. They write input files, launch a
 * process and collect its exit and output, then read JSON lines into records. Each problem is
 * reported through the gtest failure macros rather than thrown, and the helpers hand back empty or
 * partial results, so a test goes on and can report more.
 */
#include "dumpoutput.h"

#include <gtest/gtest.h>
#include <rapidjson/error/en.h>

#include <QFile>
#include <QIODevice>
#include <QProcess>

namespace tarq::dumptest {

void writeFile(const QString& path, std::string_view bytes) {
  QFile file(path);
  // An ASSERT returns only from this function, so callers that must stop need to check for a fatal
  // failure.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString() << ": " << file.errorString().toStdString();
  ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

Outcome runProgram(const Launch& launch) {
  QProcess process;
  if (launch.environment) process.setProcessEnvironment(*launch.environment);
  process.setWorkingDirectory(launch.directory);
  // Without input, stdin is the null device, so a program that reads it sees end of file at once
  // instead of waiting.
  if (!launch.input) process.setStandardInputFile(QProcess::nullDevice());
  if (launch.outputFile) process.setStandardOutputFile(*launch.outputFile);
  process.start(launch.program, launch.arguments);
  Outcome result;
  if (!process.waitForStarted()) {
    ADD_FAILURE() << "cannot start " << launch.program.toStdString() << ": " << process.errorString().toStdString();
    return result;
  }
  if (launch.input) {
    process.write(launch.input->data(), qint64(launch.input->size()));
    // Closing the channel lets the program see end of file after the given bytes.
    process.closeWriteChannel();
  }
  // A negative timeout waits without limit, so a false result then means the process was lost
  // rather than too slow, which the message below tells apart.
  result.finished = process.waitForFinished(launch.timeoutMs);
  if (!result.finished) {
    process.kill();
    // Waiting after kill lets the exit status and output be read below.
    process.waitForFinished(-1);
    if (launch.timeoutMs >= 0)
      ADD_FAILURE() << "still running after " << launch.timeoutMs / 1000 << " s: killed";
    else
      ADD_FAILURE() << "lost while it ran: " << process.errorString().toStdString();
  }
  result.normalExit = process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

void PrintTo(const Field& f, std::ostream* os) {
  *os << '{' << shown(f.name) << " | " << shown(f.description) << " | " << shown(f.value) << " | " << f.kind << '}';
}

// Up to 300 bytes print whole; a longer text prints its first 300 and its size, as in "... (1000
// bytes)".
std::string shown(std::string_view text) {
  constexpr std::size_t kShown = 300;
  if (text.size() <= kShown) return testing::PrintToString(std::string(text));
  return testing::PrintToString(std::string(text.substr(0, kShown))) + "... (" + std::to_string(text.size()) +
         " bytes)";
}

std::string stringMember(const rapidjson::Value& object, const char* key) {
  const auto it = object.FindMember(key);
  // A missing or non-string member records a failure and gives an empty string, so the caller can
  // go on.
  if (it == object.MemberEnd() || !it->value.IsString()) {
    ADD_FAILURE() << "no string member \"" << key << '"';
    return {};
  }
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

bool parseJsonObject(std::string_view line, rapidjson::Document& document) {
  // The flag makes invalid UTF-8 a parse error; the explicit size means the line needs no
  // terminating NUL.
  document.Parse<rapidjson::kParseValidateEncodingFlag>(line.data(), line.size());
  if (document.HasParseError()) {
    ADD_FAILURE() << "not JSON (" << rapidjson::GetParseError_En(document.GetParseError()) << " at "
                  << document.GetErrorOffset() << "): " << shown(line);
    return false;
  }
  if (!document.IsObject()) {
    ADD_FAILURE() << "not a JSON object: " << shown(line);
    return false;
  }
  return true;
}

std::optional<JsonRecord> recordOf(const rapidjson::Value& object) {
  JsonRecord record;
  record.file = stringMember(object, "file");
  // A record with an error member is failed and reads only file and error.
  if (object.HasMember("error")) {
    record.failed = true;
    record.error = stringMember(object, "error");
    return record;
  }
  record.root = stringMember(object, "root");
  const auto fields = object.FindMember("fields");
  const auto count = object.FindMember("count");
  const bool hasFields = fields != object.MemberEnd() && fields->value.IsArray();
  const bool hasCount = count != object.MemberEnd() && count->value.IsUint64();
  if (!hasFields) ADD_FAILURE() << "no fields array";
  if (!hasCount) ADD_FAILURE() << "count is not an unsigned integer";
  // Only a missing or mistyped fields or count yields nullopt; a missing string member inside a
  // field still yields a record, with that string empty.
  if (!hasFields || !hasCount) return std::nullopt;
  for (const auto& f : fields->value.GetArray())
    record.fields.push_back(
        {stringMember(f, "name"), stringMember(f, "description"), stringMember(f, "value"), stringMember(f, "kind")});
  record.count = count->value.GetUint64();
  return record;
}

}  // namespace tarq::dumptest
