#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QsciScintilla;

namespace tarq::gui {

// The first local file among dropped data, or an empty string.
QString droppedLocalFile(const QMimeData* data);

// Takes a local file dropped on the editor for the window to open, where the editor itself
// would insert its path as text; any other drop (text, say) goes on to the editor.
class FileDrops : public QObject {
  Q_OBJECT

 public:
  // Watches the editor and its viewport, where the drops arrive.
  explicit FileDrops(QsciScintilla& editor);

 signals:
  void fileDropped(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarq::gui
