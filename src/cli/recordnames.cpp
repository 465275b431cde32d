/*
 * Hands out record inputs one at a time, first from the FILE arguments and then from a
 * --files-from list read in 64 KiB chunks, expanding each folder into the records found below it.
 * A deque holds the inputs already looked at but not yet handed out; takeMore() fills it from the
 * arguments first, then from the list, and next(), several() and total() all draw from it.
 * Problems are written to standard error when they happen and set troubled_.
 */
#include "cli/recordnames.h"
#include <cstdio>
#include <utility>

#include "cli/commandline.h"
#include "cli/textreport.h"
#include "files/recordfolder.h"

namespace tarq::cli {

RecordNames::RecordNames(const std::vector<std::string>& arguments, std::optional<NameList> list)
    : arguments_(arguments), list_(std::move(list)) {
  if (!list_) return;
  // Standard input by its descriptor, unbuffered: a name is taken as soon as it comes.
  const bool opened = list_->argument == "-"
                          ? listFile_.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered)
                          : (listFile_.setFileName(fileNameOfArgument(list_->argument.c_str())),
                             listFile_.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  // When the open fails, listEnded_ stays true and the buffer stays empty, so readFromList reads
  // nothing and finds no name.
  if (opened) {
    listEnded_ = false;
  } else {
    complain(list_->argument, listFile_.errorString().toStdString());
  }
}

RecordNames::~RecordNames() = default;

std::optional<std::uint64_t> RecordNames::total() {
  // With a list the count is unknown until the list ends. Otherwise every argument is looked at
  // now, expanding folders, and the count is those handed out plus those waiting.
  if (list_) return std::nullopt;
  while (takeArgument()) {
  }
  return taken_ + pending_.size();
}

bool RecordNames::takeMore() { return takeArgument() || readFromList(); }

bool RecordNames::takeArgument() {
  if (argumentsTaken_ == arguments_.size()) return false;
  add(inputOfArgument(arguments_[argumentsTaken_++]));
  return true;
}

std::optional<RecordInput> RecordNames::next() {
  while (pending_.empty()) {
    if (!takeMore()) return std::nullopt;
  }
  RecordInput input = std::move(pending_.front());
  pending_.pop_front();
  ++taken_;
  // Here, on the one thread that takes the records in order: a reader of its own would race
  // another for the same stream.
  if (input.standardInput) readStandardInput(input);
  return input;
}

bool RecordNames::several() {
  // Stops taking names once two are pending: with one pending and a folder of three records next,
  // four end up pending.
  while (pending_.size() < 2 && takeMore()) {
  }
  return pending_.size() >= 2;
}

void RecordNames::add(RecordInput input) {
  const files::ArgumentLook look =
      input.standardInput ? files::ArgumentLook() : files::lookAtArgument(input.name.c_str());
  if (!look.folder) {
    input.size = look.size;
    input.regular = look.regular;
    pending_.push_back(std::move(input));
    return;
  }
  std::vector<files::FoundRecord> found = files::recordsBelow(fileNameOfArgument(input.name.c_str()));
  // An empty folder adds nothing after the complaint, and taking names goes on.
  if (found.empty()) complain(input.name, "no *.xml record below it");
  for (files::FoundRecord& record : found) {
    // The file is set from the found path, so fileOf() uses that path directly; the shown name is
    // made from the same path.
    RecordInput below{argumentOfFileName(record.path), std::move(record.path), false};
    below.size = record.size;  // none: looked at by the worker that reads it
    below.regular = record.regular;
    pending_.push_back(std::move(below));
  }
}

bool RecordNames::readFromList() {
  if (!list_) return false;
  const std::size_t before = pending_.size();
  // Keeps going until a name adds at least one record, because an empty name or an empty folder
  // adds none.
  while (pending_.size() == before) {
    const std::size_t end = listBuffer_.find(list_ ? list_->separator : '\n', listTaken_);
    // A name ends at a separator or, once the list has ended, at the end of what is left: a list
    // ending in "a\nb" gives "a", then "b".
    if (end != std::string::npos || (listEnded_ && listTaken_ < listBuffer_.size())) {
      const std::size_t stop = end == std::string::npos ? listBuffer_.size() : end;
      std::string name = listBuffer_.substr(listTaken_, stop - listTaken_);
      // For a last name with no separator, listTaken_ stops at the buffer's end, so the next pass
      // finds nothing more.
      listTaken_ = stop == listBuffer_.size() ? stop : stop + 1;
      if (!name.empty()) add({name, QString(), false});
      continue;
    }
    if (listEnded_) return false;
    // Drops the names already split off before appending, so the buffer keeps only an unfinished
    // name plus the new chunk.
    listBuffer_.erase(0, listTaken_);
    listTaken_ = 0;
    char chunk[64 * 1024];
    const qint64 got = listFile_.read(chunk, sizeof chunk);
    if (got > 0) {
      listBuffer_.append(chunk, std::size_t(got));
    } else {
      if (got < 0) complain(list_->argument, listFile_.errorString().toStdString());
      listEnded_ = true;
      listFile_.close();
    }
  }
  return true;
}

void RecordNames::complain(const std::string& name, const std::string& what) {
  troubled_ = true;
  err_.write("tarq-label-dump: ");
  writeEscaped(err_, name);
  err_.write(": ");
  err_.write(what);
  err_.Put('\n');
  err_.send();
}

}  // namespace tarq::cli
