/*
 * Derives a child's value from its recorded kind and content, slicing its text out of the one
 * shared text buffer.
 */
#include "core/xmlcontent.h"

namespace tarq {

NodeValue XmlContent::value(std::size_t i) const {
  const Child& c = children_[i];
  if (c.kind == NodeKind::Element) {
    if (c.content == ElementContent::Other) return {ValueKind::Markup, {}};
    if (c.content == ElementContent::Nothing) return {ValueKind::Blank, {}};
  } else if (c.kind == NodeKind::EntityReference) {
    return {ValueKind::Blank, {}};
  }
  // A text node or single-text element of zero length reads as Blank, never as empty Text.
  if (c.textLength == 0) return {ValueKind::Blank, {}};
  return {ValueKind::Text, std::string_view(text_).substr(c.textOffset, c.textLength)};
}

}  // namespace tarq
