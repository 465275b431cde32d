#include "gui/filedialogs.h"

#include <QFileDialog>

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

QString chooseFileToOpen(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("OpenDialog");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return choose(dialog, {"XML (*.xml)"});
}

QString chooseFileToSave(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setObjectName("SaveDialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return choose(dialog, {"XML (*.xml)", "All Files (*.*)"});
}

void setFileDialogHook(std::function<QString(QFileDialog&)> newHook) { hook() = std::move(newHook); }

}  // namespace tarq::gui
