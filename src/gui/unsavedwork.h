#pragma once

#include <functional>

class QsciScintilla;
class QWidget;

namespace tarq::gui {

// The question asked before an edited text is thrown away.
inline constexpr const char* kSaveChangesQuestion = "The raw XML has been changed.\nDo you want to save the changes?";

// An edited text is never thrown away without a question. The editor's text counts as
// edited once it differs from what was last set whole (opened, cleared, or the empty text at
// the start) or saved; undoing back to that text is no edit. Scintilla's save point holds it.
bool isTextEdited(const QsciScintilla& editor);
// The text as it is now is in a file: no question until it is edited again.
void markTextSaved(QsciScintilla& editor);

// Whether the editor's text may be thrown away now. An unedited text may, without a word; an
// edited one is asked about, Save being the default: Save runs `save`, which answers whether
// the text was saved (a cancelled dialog is no; a failure throws, and the text stays as
// well); Discard goes on; Cancel keeps everything.
bool mayDiscardText(QWidget* parent, const QsciScintilla& editor, const std::function<bool()>& save);

}  // namespace tarq::gui
