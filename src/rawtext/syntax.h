#pragma once

#include <cstdint>
#include <string_view>

namespace tarq::rawtext {

// What a byte of an XML text is, for colouring it: a lexical look, no parse. It never fails,
// whatever the text, and takes time linear in its length.
//
// A line break always takes the class of the construct it lies in, and no delimiter spans a
// line, so the class of the line break before a line is all there is to know to colour that
// line and the ones after it.
enum class Syntax : std::uint8_t {
  Text,                     // character data between markup
  Reference,                // &name; &#10; &#x1F; in text
  Tag,                      // < name attribute= ... > and </name>
  DoubleQuoted,             // an attribute value, its quotes included
  SingleQuoted,
  Comment,                  // <!-- ... -->
  CData,                    // <![CDATA[ ... ]]>
  Instruction,              // <? ... ?>, the XML declaration included
  Declaration,              // <!DOCTYPE ... [ or >, and <!ELEMENT ...> and the like in it
  DeclarationDoubleQuoted,  // a literal in a declaration
  DeclarationSingleQuoted,
};
constexpr int kSyntaxClasses = 11;

// Classifies text[i] into classes[i], starting in the construct `from` (Text at the start of
// a text, else the class of the line break before it). Returns the construct the text ends in.
Syntax classifySyntax(std::string_view text, Syntax from, Syntax* classes);

}  // namespace tarq::rawtext
