#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarq::rawtext {

// What a byte of an XML text is: a lexical look, no parse. The editor's colouring, the places
// of a record's children and the constructs a text leaves open all read the text through
// SyntaxScanner, so that where a comment or a document type ends is decided in one place.
//
// A line break always takes the class of the construct it lies in, and no delimiter spans a
// line, so the class of the line break before a line is all there is to know to read that
// line and the ones after it. Each value is also the editor's style number: all stay below 32.
enum class Syntax : std::uint8_t {
  Text,          // character data between markup
  Reference,     // &name; &#10; &#x1F; in text
  Tag,           // < name attribute= ... > and </name>
  DoubleQuoted,  // an attribute value, its quotes included
  SingleQuoted,
  Comment,                  // <!-- ... -->
  CData,                    // <![CDATA[ ... ]]>
  Instruction,              // <? ... ?>, the XML declaration included
  Declaration,              // <!DOCTYPE ... [ and ] ... >, or any other <! ... > outside one
  DeclarationDoubleQuoted,  // a literal in a declaration
  DeclarationSingleQuoted,
  Subset,              // between the markup of a document type's internal subset
  SubsetComment,       // <!-- ... --> in the internal subset
  SubsetInstruction,   // <? ... ?> in it
  MarkupDeclaration,   // <!ELEMENT ...>, <!ENTITY ...> and the like in it
  MarkupDoubleQuoted,  // a literal in a markup declaration
  MarkupSingleQuoted,
  ParameterReference,  // %name; in the internal subset
};
constexpr int kSyntaxClasses = 18;

// Bytes [begin, end) of one class; after them the text goes on in the construct `next`.
struct SyntaxRun {
  Syntax syntax;
  std::size_t begin;
  std::size_t end;
  Syntax next;
};

// Reads a text as runs, in order, in time linear in its length; it never fails, whatever the
// text. What the runs promise their readers:
// - a construct that is entered from Text or Subset (a tag, comment, CDATA section,
//   instruction, declaration, reference) begins a run, at its opener ("<", "</", "<!--",
//   "&"...), and the run that ends it has the enclosing construct as `next`;
// - a comment, CDATA section, instruction or reference is one run, unless the text ends in it;
// - the runs of one tag follow each other (attribute values are runs of their own).
class SyntaxScanner {
 public:
  // `from`: Text at the start of a text, else the class of the line break before it.
  explicit SyntaxScanner(std::string_view text, Syntax from = Syntax::Text);

  // The next runs, as many as fit; 0 at the end of the text. Runs come in batches, so that
  // the scanner's loop stays in one place for many of them: a call for each would cost as
  // much as reading the run.
  std::size_t read(std::span<SyntaxRun> runs);
  static constexpr std::size_t kBatch = 256;  // a batch that pays for its call
  // The construct the text read so far ends in.
  Syntax state() const { return state_; }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
  Syntax state_;
};

// Classifies text[i] into classes[i], starting in the construct `from`. Returns the construct
// the text ends in.
Syntax classifySyntax(std::string_view text, Syntax from, Syntax* classes);

}  // namespace tarq::rawtext
