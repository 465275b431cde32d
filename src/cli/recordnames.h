#pragma once

#include <QFile>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/bufferedoutput.h"
#include "cli/record.h"

namespace tarq::cli {

// A list of record names (--files-from): one a line, or each ended by a NUL byte.
struct NameList {
  std::string argument;  // the list's file; "-" is standard input
  char separator = '\n';
};

// The records a run names, in order: each FILE argument, a folder standing for the *.xml
// files below it, then the names of the list. Each is looked at as it is needed (so that a
// list that is still being written is decoded as it comes, and the first records are
// decoded while the later names are looked at). A name from a list is taken byte for byte
// and a folder in it expands too; an empty name is passed over. What goes wrong (a folder with
// no record, a list that cannot be read) is said on standard error, and counts as trouble.
class RecordNames {
 public:
  RecordNames(const std::vector<std::string>& arguments, std::optional<NameList> list);
  ~RecordNames();
  RecordNames(const RecordNames&) = delete;
  RecordNames& operator=(const RecordNames&) = delete;

  std::optional<RecordInput> next();
  // Whether two records or more are to come, reading ahead in the list as far as that.
  bool several();
  // How many records the run names, where that is known before the end: without a list. It
  // looks at every argument at once.
  std::optional<std::uint64_t> total();
  bool troubled() const { return troubled_; }

 private:
  // Puts the records of one name (several for a folder) at the end of those pending.
  void add(RecordInput input);
  // Looks at the next argument, or else reads the list's next name, into those pending; false
  // when there is none.
  bool takeMore();
  bool takeArgument();
  bool readFromList();
  void complain(const std::string& name, const std::string& what);

  std::vector<std::string> arguments_;
  std::size_t argumentsTaken_ = 0;
  std::deque<RecordInput> pending_;
  std::uint64_t taken_ = 0;  // handed out by next()
  std::optional<NameList> list_;
  QFile listFile_;
  std::string listBuffer_;  // read from the list; from listTaken_ on not yet split into names
  std::size_t listTaken_ = 0;
  bool listEnded_ = true;
  bool troubled_ = false;
  BufferedOutput err_{stderr};
};

}  // namespace tarq::cli
