// A record's --json line written while it is read against the line of its tree: the same bytes,
// or nothing written where the streamed road does not take the record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QString>

#include "cli/bufferedoutput.h"
#include "cli/jsonreport.h"
#include "cli/record.h"
#include "cli/streamedjson.h"
#include "core/xmldocument.h"

namespace {

// The road reads a file: each input is written to one of this process's own.
const std::string& scratchFile() {
  static const std::string path = "/tmp/tarq-fuzz-streamed-" + std::to_string(::getpid()) + ".xml";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = scratchFile();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  using namespace tarq::cli;
  const RecordInput input{"record.xml", QString::fromStdString(path), false};
  std::string tree, streamed;
  {
    BufferedOutput out(tree);
    JsonReport json(out);
    tarq::XmlDocument document;
    const tarq::DecodedRecord result = parseRecord(document, input);
    if (result.parsed()) {
      json.writeTree(input.name, result.tree);
    } else {
      json.writeFailure(input.name, result.failure->message);
    }
  }
  bool taken = false;
  {
    BufferedOutput out(streamed);
    JsonReport json(out);
    Outcome outcome = Outcome::Failed;
    taken = writeStreamedJson(input, json, outcome, 0);  // every size
  }
  if (taken ? streamed != tree : !streamed.empty()) std::abort();
  return 0;
}
