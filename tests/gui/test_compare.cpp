// Compare with...: a file, as OLD, against the record on screen, as NEW, in a window of its
// own; its table, the check box for every field, Swap, the walk through the changes, the
// cursor on a field, Copy, Compare again and a dropped file.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "gui/comparewindow.h"
#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

// OLD: C103 F1 (line 2), C104 blank (3), C107 M (4, removed), C212 x (5, its finding
// resolved), C105 markup (6).
const std::string kOld =
    "<Label>\r\n"
    "  <C103>F1</C103>\r\n"
    "  <C104/>\r\n"
    "  <C107>M</C107>\r\n"
    "  <C212>x</C212>\r\n"
    "  <C105><y>2024</y></C105>\r\n"
    "</Label>\r\n";
// NEW, on screen: C103 F2 (line 2), C104 (3), C108 K (4, added), C212 emptied (5), C312 v (6,
// added, its finding introduced), C105 other markup (7).
const std::string kNew =
    "<Label>\r\n"
    "  <C103>F2</C103>\r\n"
    "  <C104/>\r\n"
    "  <C108>K</C108>\r\n"
    "  <C212/>\r\n"
    "  <C312>v</C312>\r\n"
    "  <C105><y>2025</y></C105>\r\n"
    "</Label>\r\n";

// Makes a window the one keys go to at once, as the offscreen platform does not when asked
// through QWidget::activateWindow. Qt 6.5 deprecates the call and gives no other that is at
// once; the tests need it.
void makeActive(QWidget* window) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

class TestCompare : public WindowTest {
  Q_OBJECT

  tarq::gui::CompareWindow* compareWindow() const { return part<tarq::gui::CompareWindow>("CompareWindow"); }
  QTableView* table() const { return namedPart<QTableView>(*compareWindow(), "compareTable"); }
  QString summary() const { return namedPart<QLabel>(*compareWindow(), "compareSummary")->text(); }

  // The table as shown: a line a row, its cells joined by " | ".
  QStringList rows() const {
    const QAbstractItemModel& model = *table()->model();
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < model.columnCount(); ++c) cells << model.index(r, c).data().toString();
      out << cells.join(" | ");
    }
    return out;
  }

  void compareWith(const QString& file) {
    answer->answers << file;
    action("menuCompareWith")->trigger();
  }

  // The editor's cursor: 1-based line and column.
  QString cursor() const {
    int line = 0, column = 0;
    memo()->getCursorPosition(&line, &column);
    return QString("%1:%2").arg(line + 1).arg(column + 1);
  }

  const QStringList kChanges = {
      "C103 | Facility Code | F1 | F2 | changed | ",
      "C108 | Stamped Class |  | K | added | ",
      "C212 | Extended Codes - Must be blank | x | BLANK | changed | resolved: C212 must be blank but holds \"x\"",
      "C312 | Must be blank |  | v | added | introduced: C312 must be blank but holds \"v\"",
      "C105 | Stamped Year | ERROR | ERROR | changed | ",
      "C107 | Stamped Mfg Code | M |  | removed | ",
  };

 private slots:
  void compareWithShowsTheChangesInAWindowOfItsOwn() {
    const QString old = fixture("old.xml", kOld);
    open(fixture("new.xml", kNew));
    QCOMPARE(part<QMenu>("menuCompare")->title(), QString("&Compare"));
    QCOMPARE(part<QMenu>("menuCompare")->actions(), QList<QAction*>({action("menuCompareWith")}));
    QCOMPARE(action("menuCompareWith")->text(), QString("Compare &with..."));
    compareWith(old);
    QCOMPARE(answer->dialogs, QStringList({"OpenDialog", "OpenDialog"}));
    QVERIFY(compareWindow()->isVisible());
    QVERIFY(compareWindow()->isWindow());
    QCOMPARE(compareWindow()->windowTitle(), QString("Compare: old.xml -> new.xml (on screen)"));
    QCOMPARE(rows(), kChanges);
    QCOMPARE(summary(), QString("3 changed, 2 added, 1 removed, 1 unchanged; 1 finding introduced, 1 resolved"));
    // The findings are marked.
    const QAbstractItemModel& model = *table()->model();
    QVERIFY(!model.index(3, 5).data(Qt::DecorationRole).isNull());
    QVERIFY(!model.index(2, 5).data(Qt::DecorationRole).isNull());
    QVERIFY(model.index(0, 5).data(Qt::DecorationRole).isNull());
    // Every field, with the check box.
    namedPart<QCheckBox>(*compareWindow(), "compareShowAll")->click();
    QCOMPARE(rows().size(), 7);
    QCOMPARE(rows().at(1), QString("C104 | Manufactured Timestamp | BLANK | BLANK | unchanged | "));
    // Save as still offers the file on screen, not the one compared.
    saveAs("");
    QCOMPARE(answer->selected.back().size(), 1);
    QVERIFY2(answer->selected.back().first().endsWith("/new.xml"), qPrintable(answer->selected.back().first()));
  }

  void selectingARowPutsTheEditorsCursorOnItsField() {
    const QString old = fixture("old.xml", kOld);
    parse(kNew);
    compareWith(old);
    QCOMPARE(compareWindow()->windowTitle(), QString("Compare: old.xml -> the record on screen"));
    table()->setCurrentIndex(table()->model()->index(3, 0));  // C312
    QCOMPARE(cursor(), QString("6:3"));
    // A removed field is not in the editor's record: its tool tip tells where it was.
    const QModelIndex removed = table()->model()->index(5, 0);
    QCOMPARE(removed.data(Qt::ToolTipRole).toString(), QString("In old.xml at line 4, column 3"));
    table()->setCurrentIndex(removed);
    QCOMPARE(cursor(), QString("6:3"));
    QVERIFY(table()->model()->index(0, 0).data(Qt::ToolTipRole).isNull());
  }

  void f8AndShiftF8StepThroughTheChanges() {
    const QString old = fixture("old.xml", kOld);
    parse(kNew);
    compareWith(old);
    namedPart<QCheckBox>(*compareWindow(), "compareShowAll")->click();  // C104, unchanged, is passed over
    QWidget* w = compareWindow();
    makeActive(w);
    const auto row = [&] { return table()->currentIndex().row(); };
    QTest::keyClick(w, Qt::Key_F8);
    QCOMPARE(row(), 0);
    QTest::keyClick(w, Qt::Key_F8);
    QCOMPARE(row(), 2);
    QCOMPARE(cursor(), QString("4:3"));  // C108
    QTest::keyClick(w, Qt::Key_F8, Qt::ShiftModifier);
    QTest::keyClick(w, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(row(), 6);  // round to the last
  }

  void swapPutsTheRecordOnScreenAsOld() {
    const QString old = fixture("old.xml", kOld);
    parse(kNew);
    compareWith(old);
    namedPart<QPushButton>(*compareWindow(), "compareSwap")->click();
    QCOMPARE(compareWindow()->windowTitle(), QString("Compare: the record on screen -> old.xml"));
    QCOMPARE(rows(), QStringList({
                         "C103 | Facility Code | F2 | F1 | changed | ",
                         "C107 | Stamped Mfg Code |  | M | added | ",
                         "C212 | Extended Codes - Must be blank | BLANK | x | changed | introduced: C212 must be blank "
                         "but holds \"x\"",
                         "C105 | Stamped Year | ERROR | ERROR | changed | ",
                         "C108 | Stamped Class | K |  | removed | ",
                         "C312 | Must be blank | v |  | removed | resolved: C312 must be blank but holds \"v\"",
                     }));
    // The editor's record is OLD now: a removed field is in it.
    table()->setCurrentIndex(table()->model()->index(4, 0));
    QCOMPARE(cursor(), QString("4:3"));
    QCOMPARE(table()->model()->index(1, 0).data(Qt::ToolTipRole).toString(), QString("In old.xml at line 4, column 3"));
  }

  void compareAgainTakesTheEditedRecordAndCopyGivesTheTable() {
    const QString old = fixture("old.xml", kOld);
    parse(kOld);
    compareWith(old);
    QCOMPARE(rows(), QStringList());
    QCOMPARE(summary(), QString("0 changed, 0 added, 0 removed, 5 unchanged; 0 findings introduced, 0 resolved"));
    // Edited, not yet compared again: the comparison is of the texts as they were.
    setEditorBytes(kNew);
    QCOMPARE(rows(), QStringList());
    makeActive(compareWindow());
    QTest::keyClick(compareWindow(), Qt::Key_F5);
    QCOMPARE(rows(), kChanges);
    // Reordered: no change, the order said once.
    setEditorBytes("<Label>\r\n<C104/><C103>F1</C103><C107>M</C107><C105><y>2024</y></C105><C212>x</C212></Label>");
    namedPart<QPushButton>(*compareWindow(), "compareAgain")->click();
    QCOMPARE(rows(), QStringList());
    QCOMPARE(summary(), QString("0 changed, 0 added, 0 removed, 5 unchanged; 0 findings introduced, 0 resolved; the "
                                "order of the fields changed"));
    setEditorBytes(kNew);
    namedPart<QPushButton>(*compareWindow(), "compareAgain")->click();
    QGuiApplication::clipboard()->clear();
    namedPart<QAction>(*compareWindow(), "compareCopy")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), kChanges.join("\n").replace(" | ", "\t") + "\n");
  }

  void aRecordThatDoesNotParseIsSaidSoAndNothingCompared() {
    const QString old = fixture("old.xml", kOld);
    setEditorBytes("<Label>\r\n<C103>x</C104>\r\n</Label>");
    compareWith(old);
    QCOMPARE(rows(), QStringList());
    QCOMPARE(summary(), QString("The record on screen does not parse: Opening and ending tag mismatch: C103 line 2 "
                                "and C104 (line 2)\nNothing is compared."));
    const QString broken = fixture("broken.xml", "<Label><a></Label>");
    parse(kNew);
    compareWith(broken);
    QVERIFY(summary().startsWith("broken.xml does not parse: "));
    // A file that cannot be read: Open's error box, and the comparison shown stays.
    compareWith(path("missing.xml"));
    QVERIFY(lastBox().startsWith("Cannot open file \""));
    QVERIFY(summary().startsWith("broken.xml does not parse: "));
    // Cancel changes nothing.
    compareWith("");
    QVERIFY(summary().startsWith("broken.xml does not parse: "));
  }

  void aFileDroppedOnTheComparisonIsComparedWithTheRecordOnScreen() {
    parse(kNew);
    compareWith(fixture("same.xml", kNew));
    QCOMPARE(rows(), QStringList());
    const QString old = fixture("old.xml", kOld);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(old)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(compareWindow(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(compareWindow(), &drop);
    QCOMPARE(rows(), kChanges);
    QCOMPARE(compareWindow()->windowTitle(), QString("Compare: old.xml -> the record on screen"));
  }
};

}  // namespace

QTEST_MAIN(TestCompare)
#include "test_compare.moc"
