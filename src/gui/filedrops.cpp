#include "gui/filedrops.h"

#include <Qsci/qsciscintilla.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarq::gui {

QString droppedLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return QString();
}

FileDrops::FileDrops(QsciScintilla& editor) : QObject(&editor) {
  // Installed after the editor's own filter on its viewport, so this one sees a drop first.
  editor.installEventFilter(this);
  editor.viewport()->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QObject::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);  // QDragEnterEvent and QDragMoveEvent are drop events
  const QString path = droppedLocalFile(drop->mimeData());
  if (path.isEmpty()) return false;
  drop->acceptProposedAction();
  if (type == QEvent::Drop) emit fileDropped(path);
  return true;
}

}  // namespace tarq::gui
