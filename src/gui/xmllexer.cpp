/*
 * A custom QScintilla lexer whose style numbers are the Syntax values, so description and
 * defaultColor switch on them directly. styleText widens the range asked for to whole lines,
 * starts in the construct of the byte before it, has rawtext::classifySyntax give one class per
 * byte, and writes those classes as the bytes' styles in one SCI_SETSTYLINGEX call.
 */
#include "gui/xmllexer.h"

#include <Qsci/qsciscintilla.h>

#include <vector>

#include "rawtext/syntax.h"

namespace tarq::gui {

using rawtext::Syntax;

XmlLexer::XmlLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* XmlLexer::language() const { return "XML"; }

QString XmlLexer::description(int style) const {
  // One name for each style: QScintilla takes the styles that have one as the lexer's.
  switch (static_cast<Syntax>(style)) {
    case Syntax::Text:
      return tr("Text");
    case Syntax::Reference:
      return tr("Reference");
    case Syntax::Tag:
      return tr("Tag");
    case Syntax::DoubleQuoted:
      return tr("Attribute value in double quotes");
    case Syntax::SingleQuoted:
      return tr("Attribute value in single quotes");
    case Syntax::Comment:
      return tr("Comment");
    case Syntax::CData:
      return tr("CDATA section");
    case Syntax::Instruction:
      return tr("Processing instruction");
    case Syntax::Declaration:
      return tr("Declaration");
    case Syntax::DeclarationDoubleQuoted:
      return tr("Literal in double quotes");
    case Syntax::DeclarationSingleQuoted:
      return tr("Literal in single quotes");
    case Syntax::Subset:
      return tr("Internal subset");
    case Syntax::SubsetComment:
      return tr("Comment in the internal subset");
    case Syntax::SubsetInstruction:
      return tr("Processing instruction in the internal subset");
    case Syntax::MarkupDeclaration:
      return tr("Markup declaration");
    case Syntax::MarkupDoubleQuoted:
      return tr("Literal in double quotes in a markup declaration");
    case Syntax::MarkupSingleQuoted:
      return tr("Literal in single quotes in a markup declaration");
    case Syntax::ParameterReference:
      return tr("Parameter entity reference");
  }
  // A style number outside the classes has no name, so QScintilla does not take it as one of the
  // lexer's.
  return {};
}

QColor XmlLexer::defaultColor(int style) const {
  // Checked before the cast, so only the classes' own numbers reach the switch.
  if (style < 0 || style >= rawtext::kSyntaxClasses) return QsciLexerCustom::defaultColor(style);
  switch (static_cast<Syntax>(style)) {
    case Syntax::Text:
    case Syntax::Subset:
      return QColor(0x00, 0x00, 0x00);
    case Syntax::Reference:
    case Syntax::ParameterReference:
      return QColor(0x9a, 0x40, 0x00);
    case Syntax::Tag:
      return QColor(0x00, 0x00, 0x90);
    case Syntax::DoubleQuoted:
    case Syntax::SingleQuoted:
      return QColor(0x80, 0x00, 0x80);
    case Syntax::Comment:
    case Syntax::SubsetComment:
      return QColor(0x3a, 0x70, 0x3a);
    case Syntax::CData:
      return QColor(0x00, 0x60, 0x70);
    case Syntax::Instruction:
    case Syntax::SubsetInstruction:
    case Syntax::Declaration:
    case Syntax::MarkupDeclaration:
      return QColor(0x80, 0x30, 0x30);
    case Syntax::DeclarationDoubleQuoted:
    case Syntax::DeclarationSingleQuoted:
    case Syntax::MarkupDoubleQuoted:
    case Syntax::MarkupSingleQuoted:
      return QColor(0x80, 0x00, 0x80);
  }
  return QsciLexerCustom::defaultColor(style);
}

void XmlLexer::styleText(int start, int end) {
  QsciScintilla* text = editor();
  // Without an editor, or for an empty range, nothing is styled.
  if (text == nullptr || end <= start) return;
  // From the start of the first line to the start of the line after the last, so that no
  // delimiter is cut: none spans a line break.
  const long firstLine = text->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(start));
  const long from = text->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, firstLine);
  const long lastLine = text->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(end - 1));
  long to = text->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, lastLine + 1);
  // When the line after the last gives a position short of `end`, as can happen at the text's last
  // line, styling runs to the end of the text.
  if (to < end) to = text->SendScintilla(QsciScintilla::SCI_GETLENGTH);
  if (to <= from) return;

  // A line starts in the construct its line break before it lies in.
  const long style = from == 0 ? 0 : text->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, from - 1);
  // A style number outside the classes, set by anything but this lexer, starts the line as plain
  // Text.
  const Syntax before = style < rawtext::kSyntaxClasses ? static_cast<Syntax>(style) : Syntax::Text;
  // One byte more than the range, since SCI_GETTEXTRANGE ends what it writes with a NUL.
  std::vector<char> bytes(std::size_t(to - from) + 1);
  text->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, from, to, bytes.data());
  std::vector<Syntax> classes(std::size_t(to - from));
  // The view leaves that NUL out, so there is one class per byte; for start 120 and end 130 on a
  // line spanning 100 to 140, bytes 100 to 140 are classed from the style at 99.
  rawtext::classifySyntax(std::string_view(bytes.data(), classes.size()), before, classes.data());

  // Sets the position from which SCI_SETSTYLINGEX lays its styles down.
  startStyling(int(from));
  // One byte per Syntax lets the class array be handed over as Scintilla's style bytes as it is.
  static_assert(sizeof(Syntax) == 1);
  text->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, static_cast<uintptr_t>(classes.size()),
                      reinterpret_cast<const char*>(classes.data()));
}

}  // namespace tarq::gui
