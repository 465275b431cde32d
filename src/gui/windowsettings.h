#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarq::gui {

// What the window keeps from one run to the next, in Qt's settings for the user, in the
// platform's usual place: the registry's user part on Windows
// (HKEY_CURRENT_USER\Software\TARQ\TARQ Label Parser), ~/.config/TARQ/TARQ Label Parser.conf
// elsewhere. Settings that are missing, damaged or of the wrong kind give the defaults, never
// an error; deleting them gives every default back.
struct KeptState {
  QByteArray windowGeometry;  // QWidget::saveGeometry
  QByteArray splitterState;   // QSplitter::saveState
  int recordsPaneWidth = 0;   // 0: the pane's own
  QString dialogFolder;       // where the file dialogs start; empty: the current folder
  QStringList recentRecords;  // the records last opened, the latest first
};

inline constexpr int kRecentRecords = 10;

KeptState loadKeptState();
void saveKeptState(const KeptState& state);

// The list with `path` first, once, and kRecentRecords at most.
QStringList withRecentRecord(QStringList recent, const QString& path);

}  // namespace tarq::gui
