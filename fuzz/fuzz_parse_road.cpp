// The whole decoding road: bytes as read from a file, the editor's text, the parser,
// the tree or the failure message; and the batch command's road from the file's own bytes,
// which must give the same tree, places, findings or failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/record.h"
#include "rawtext/editortext.h"

namespace {

bool same(const tarq::DecodedRecord& a, const tarq::DecodedRecord& b) {
  if (a.failure.has_value() != b.failure.has_value()) return false;
  if (a.failure) return a.failure->message == b.failure->message && a.failure->line == b.failure->line;
  const tarq::LabelTree &x = a.tree, &y = b.tree;
  if (x.fieldCount() != y.fieldCount() || x.findings().size() != y.findings().size()) return false;
  for (std::size_t i = 0; i < x.fieldCount(); ++i) {
    if (x.fieldCaption(i) != y.fieldCaption(i) || x.valueCaption(i) != y.valueCaption(i) ||
        !(x.position(i) == y.position(i)))
      return false;
  }
  for (std::size_t k = 0; k < x.findings().size(); ++k) {
    if (x.findings()[k].field != y.findings()[k].field || x.findings()[k].check != y.findings()[k].check) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tarq::rawtext::EditorText text = tarq::rawtext::fromFileBytes(bytes);
  tarq::XmlDocument document;
  const tarq::DecodedRecord record = tarq::decodeRecord(document, {text.utf8, text.encoding});
  const tarq::rawtext::EditorText own = tarq::rawtext::fromFileBytesForDecoding(bytes);
  tarq::XmlDocument ownDocument;
  if (!same(record, tarq::decodeRecord(ownDocument, {own.utf8, own.encoding}))) std::abort();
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
