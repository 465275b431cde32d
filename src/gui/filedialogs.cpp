#include "gui/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "gui/busycursor.h"

namespace tarq::gui {
namespace {

std::function<QString(QFileDialog&)>& hook() {
  static std::function<QString(QFileDialog&)> instance;
  return instance;
}

QString choose(QFileDialog& dialog, const QStringList& filters) {
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.first());
  dialog.setDefaultSuffix(QString());  // the name is used as typed
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  const ArrowWhileAsking arrow;
  if (hook()) return hook()(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace

QString FileDialogs::chooseFileToOpen(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("OpenDialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(startFolder());
  const QString path = choose(dialog, {"XML (*.xml)"});
  if (!path.isEmpty()) noteOpened(path);
  return path;
}

QString FileDialogs::chooseFileToSave(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("SaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDirectory(startFolder());
  if (!openedName_.isEmpty()) dialog.selectFile(openedName_);
  const QString path = choose(dialog, {"XML (*.xml)", "All Files (*.*)"});
  if (!path.isEmpty()) folder_ = QFileInfo(path).absolutePath();
  return path;
}

QString FileDialogs::chooseFolder(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("OpenFolderDialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setDirectory(startFolder());
  dialog.setSizeGripEnabled(true);
  const ArrowWhileAsking arrow;
  const QString folder = hook() ? hook()(dialog)
                         : dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()
                             ? QString()
                             : dialog.selectedFiles().first();
  if (!folder.isEmpty()) folder_ = QFileInfo(folder).absoluteFilePath();
  return folder;
}

QString FileDialogs::startFolder() const {
  // Qt's own dialog keeps the folder it was last in, between runs too: it is always told.
  return folder_.isEmpty() ? QDir::currentPath() : folder_;
}

void FileDialogs::noteOpened(const QString& path) {
  const QFileInfo file(path);
  folder_ = file.absolutePath();
  openedName_ = file.fileName();
}

void setFileDialogHook(std::function<QString(QFileDialog&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
