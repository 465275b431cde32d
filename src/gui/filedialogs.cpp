#include "gui/filedialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "files/filenames.h"
#include "gui/busycursor.h"
#include "gui/messageboxes.h"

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

// Asked in our own box, not by the dialog, so that every question goes through one seam.
bool mayReplace(QWidget* parent, const QFileInfo& file) {
  const QString question =
      QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(files::shownFileName(file.fileName()));
  return askQuestion(parent, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

// The name a save dialog offers: as Qt's dialog lists that file itself, since a name that
// carries a byte outside UTF-8 cannot be typed or saved to as it is.
QString offeredName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return files::carriesRawBytes(name) ? QFile::decodeName(files::nativeFileName(name)) : name;
}

}  // namespace

QString FileDialogs::chooseFileToOpen(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("OpenDialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDirectory(startFolder());
  return choose(dialog, {"XML (*.xml)"});
}

QString FileDialogs::chooseFileToSave(QWidget* parent, const QString& offered) {
  QString name = offeredName(offered);
  for (;;) {
    QFileDialog dialog(parent);
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked by mayReplace instead
    dialog.setDirectory(startFolder());
    if (!name.isEmpty()) dialog.selectFile(name);
    const QString path = choose(dialog, {"XML (*.xml)", "All Files (*.*)"});
    if (path.isEmpty()) return path;
    const QFileInfo file(path);
    folder_ = file.absolutePath();
    if (!file.exists() || file.isDir() || mayReplace(parent, file)) return path;
    name = file.fileName();
  }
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

void FileDialogs::noteUsed(const QString& path) { folder_ = QFileInfo(path).absolutePath(); }

void setFileDialogHook(std::function<QString(QFileDialog&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
