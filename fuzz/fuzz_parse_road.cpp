// The whole decoding road: bytes as read from a file, the editor's text, the parser,
// the tree or the failure message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/record.h"
#include "rawtext/editortext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tarq::rawtext::EditorText text =
      tarq::rawtext::fromFileBytes(std::string(reinterpret_cast<const char*>(data), size));
  tarq::XmlDocument document;
  tarq::LabelTree tree;
  try {
    tree = tarq::decodeRecord(document, {text.utf8, text.encoding}, [](const std::string&) { std::abort(); });
  } catch (const tarq::NothingToParse&) {
    if (!text.utf8.empty()) std::abort();
    return 0;
  } catch (const tarq::XmlParseError& e) {
    if (!document.isEmpty() || e.reason().empty()) std::abort();
    const std::string message = tarq::withClosingFullStop(tarq::failureMessage(e));
    if (message.find("\r\nLine: ") == std::string::npos) std::abort();
    return 0;
  }
  if (tree.count() != tree.fieldCount()) std::abort();
  std::size_t total = tree.rootCaption().size();
  for (std::size_t i = 0; i < tree.fieldCount(); ++i)
    total += tree.fieldCaption(i).size() + tree.valueCaption(i).size();
  return total == 0 ? 1 : 0;
}
