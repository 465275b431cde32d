#include "core/record.h"

#include <stdexcept>

#include "core/checks.h"
#include "core/locate.h"
#include "core/messages.h"
#include "rawtext/editortext.h"

namespace tarq {
namespace {

// An empty text: there is nothing to parse.
struct NothingToParse {};

Failure failureOfWhat(std::string what) {
  Failure failure;
  failure.reason = what;
  failure.message = withClosingFullStop(std::move(what));
  return failure;
}

LabelTree decode(XmlDocument& document, RecordText text) {
  if (text.utf8.empty()) throw NothingToParse();
  if (text.encoding == rawtext::Encoding::Utf8) {
    document.loadFromBytes(text.utf8);  // the editor's own bytes, no copy
  } else {
    document.loadFromBytes(rawtext::toRawBytes(text.utf8, text.encoding));
  }
  LabelTree tree(document);
  // The parser's own places where it read the editor's bytes; else the text read again. The
  // places go before the checks make their findings.
  tree.setPositions([&] {
    const std::vector<std::uint32_t> starts = document.takeChildStarts();
    const bool placed = text.encoding == rawtext::Encoding::Utf8 && starts.size() == tree.fieldCount();
    return placed ? positionsAt(text.utf8, starts) : locateChildren(text.utf8, tree.fieldCount());
  }());
  tree.setFindings(checkRecord(tree));
  return tree;
}

}  // namespace

Failure failureOf(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const Failure& failure) {
    return failure;
  } catch (const NothingToParse&) {
    Failure failure = failureOfWhat(kNothingToParse);
    failure.kind = Failure::Kind::NothingToParse;
    return failure;
  } catch (const XmlParseError& e) {
    Failure failure;
    failure.kind = Failure::Kind::NotWellFormed;
    failure.reason = e.reason();
    failure.line = e.line();
    failure.column = e.column();
    failure.message = withClosingFullStop(parseFailureMessage(e));
    return failure;
  } catch (const std::exception& e) {
    return failureOfWhat(e.what());
  } catch (...) {
    return failureOfWhat(kUnknownFailure);
  }
}

DecodedRecord decodeRecord(XmlDocument& document, RecordText text) {
  try {
    return {decode(document, text), std::nullopt};
  } catch (...) {
    return {LabelTree(), failureOf(std::current_exception())};
  }
}

}  // namespace tarq
