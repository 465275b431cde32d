/*
 * Keeps a text's edited state in the editor's modified flag and asks before an edited text is
 * dropped.
 */
#include "gui/unsavedwork.h"

#include <Qsci/qsciscintilla.h>

#include "gui/messageboxes.h"

namespace tarq::gui {

bool isTextEdited(const QsciScintilla& editor) { return editor.isModified(); }

void markTextSaved(QsciScintilla& editor) { editor.setModified(false); }

bool mayDiscardText(QWidget* parent, const QsciScintilla& editor, const std::function<bool()>& save) {
  if (!isTextEdited(editor)) return true;
  // Any answer other than Save or Discard, Cancel or closing the box, keeps the text.
  switch (askQuestion(parent, kSaveChangesQuestion, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                      QMessageBox::Save, QMessageBox::Cancel)) {
    case QMessageBox::Save:
      return save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

}  // namespace tarq::gui
