// The whole decoding road: bytes as read from a file, the editor's text, the parser,
// the tree or the failure message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/labeltree.h"
#include "core/messages.h"
#include "core/xmldocument.h"
#include "rawtext/editortext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tarq::rawtext::EditorText text =
      tarq::rawtext::fromFileBytes(std::string(reinterpret_cast<const char*>(data), size));
  const std::string raw =
      text.encoding == tarq::rawtext::Encoding::Utf8 ? text.utf8 : tarq::rawtext::toRawBytes(text.utf8, text.encoding);
  tarq::XmlDocument document;
  try {
    document.loadFromBytes(raw);
  } catch (const tarq::XmlParseError& e) {
    if (!document.isEmpty() || e.reason().empty()) std::abort();
    const std::string message = tarq::withClosingFullStop(tarq::parseFailureMessage(e));
    if (message.find("\r\nLine: ") == std::string::npos) std::abort();
    return 0;
  }
  const tarq::LabelTree tree = tarq::buildLabelTree(document, [](const std::string&) { std::abort(); });
  if (tree.count() != tree.fieldCount()) std::abort();
  std::size_t total = tree.rootCaption().size();
  for (std::size_t i = 0; i < tree.fieldCount(); ++i)
    total += tree.fieldCaption(i).size() + tree.valueCaption(i).size();
  return total == 0 ? 1 : 0;
}
