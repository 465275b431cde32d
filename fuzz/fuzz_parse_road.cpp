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
  const tarq::DecodedRecord record = tarq::decodeRecord(document, {text.utf8, text.encoding});
  if (const auto& failure = record.failure) {
    using Kind = tarq::Failure::Kind;
    if ((failure->kind == Kind::NothingToParse) != text.utf8.empty()) std::abort();
    if (failure->kind == Kind::NotWellFormed) {
      if (!document.isEmpty() || failure->reason.empty() || failure->line < 1) std::abort();
      if (failure->message.find("\r\nLine: ") == std::string::npos) std::abort();
    }
    return 0;
  }
  const tarq::LabelTree& tree = record.tree;
  if (tree.count() != tree.fieldCount()) std::abort();
  // Every caption is made, as the window and the batch command make them.
  std::size_t total = tree.rootCaption().size();
  for (std::size_t i = 0; i < tree.fieldCount(); ++i)
    total += tree.fieldCaption(i).size() + tree.valueCaption(i).size();
  if (total < tree.fieldCount() * 3) std::abort();  // " - " in every field caption
  return 0;
}
