#pragma once

#include <Qsci/qscilexercustom.h>

namespace tarq::gui {

// Colours an XML text for the editor: tags, attribute values, comments, CDATA sections,
// processing instructions, declarations (a document type's internal subset included) and
// references, each in a colour of its own and all in the editor's font. A lexical look at the
// bytes (rawtext::classifySyntax), no parse, so any text, however broken, is coloured and
// nothing in it can stop the program. Only the lines the editor shows are coloured, from the
// line where colouring last stopped.
class XmlLexer : public QsciLexerCustom {
  Q_OBJECT

 public:
  explicit XmlLexer(QObject* parent = nullptr);

  const char* language() const override;
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  void styleText(int start, int end) override;
};

}  // namespace tarq::gui
