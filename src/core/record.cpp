#include "core/record.h"

#include <stdexcept>

#include "core/checks.h"
#include "core/childplaces.h"
#include "core/messages.h"
#include "rawtext/editortext.h"
#include "rawtext/linebreaks.h"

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
  const bool editorBytes = text.encoding == rawtext::Encoding::Utf8;
  const ChildStarts starts = editorBytes ? document.loadFromBytes(text.utf8)  // the editor's own bytes, no copy
                                         : document.loadFromBytes(rawtext::toRawBytes(text.utf8, text.encoding));
  LabelTree tree(document);
  // The places go before the checks make their findings.
  tree.setPositions(childPositions(text.utf8, starts, editorBytes, tree.fieldCount()));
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
  if (text.encoding == rawtext::Encoding::Utf8 && rawtext::hasOnlyLineFeeds(text.utf8)) {
    // A file's own bytes, whose editor's text only makes each LF CR LF. They give the same
    // tree, places and findings: the parser reads CR LF as LF, and as a CR only ever ends a
    // line, no child's line or column moves. A failure is the editor's text's own (its words,
    // line, column and line text), so it is taken from that text.
    try {
      return {decode(document, text), std::nullopt};
    } catch (...) {
    }
    const std::string editorText = rawtext::normalizeLineBreaks(std::string(text.utf8));
    return decodeRecord(document, {editorText, text.encoding});
  }
  try {
    return {decode(document, text), std::nullopt};
  } catch (...) {
    return {LabelTree(), failureOf(std::current_exception())};
  }
}

}  // namespace tarq
