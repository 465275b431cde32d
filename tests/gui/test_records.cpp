// A folder of records in the window: the "Records" pane a folder or several files give, each
// record's state found in the background, the list sorted and narrowed, and the walk from one
// record to the next (Ctrl+PgDown, Ctrl+PgUp) that asks before an edited text goes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include "app/commandline.h"
#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "gui/unsavedwork.h"
#include "guitestsupport.h"

namespace {

const std::string kClean = "<label>\r\n<C103>F1</C103>\r\n</label>";
const std::string kOneFinding = "<label>\r\n<C103>F1</C103>\r\n<c104>x</c104>\r\n</label>";
const std::string kThreeFindings =
    "<label>\r\n<C103>F1</C103>\r\n<C103>F2</C103>\r\n<C105><y/></C105>\r\n<zz/>\r\n</label>";
const std::string kBroken = "<label>\r\n<C103>F1</C104>\r\n</label>";
const QString kBrokenState = "does not parse: Opening and ending tag mismatch: C103 line 2 and C104 (line 2)";

}  // namespace

class TestRecords : public WindowTest {
  Q_OBJECT

  QDockWidget* pane() const { return part<QDockWidget>("recordsPane"); }
  QTreeView* list() const { return part<QTreeView>("recordsList"); }
  QString countText() const { return part<QLabel>("recordsCount")->text(); }
  // The list as it shows: "name: state" a row.
  QStringList rows() const {
    QStringList out;
    const QAbstractItemModel* model = list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
      out << model->index(row, 0).data().toString() + ": " + model->index(row, 1).data().toString();
    return out;
  }
  QString currentRow() const { return list()->currentIndex().siblingAtColumn(0).data().toString(); }
  bool statesAllFound() const { return !countText().contains("still to check"); }

  // A folder of the test's own: a clean record, one with a finding, one with three, one that
  // does not parse (in a sub-folder), and a file that is no record.
  QString recordFolder() {
    QDir(dir->path()).mkpath("records/sub");
    fixture("records/a.xml", kClean);
    fixture("records/b.xml", kThreeFindings);
    fixture("records/c.xml", kOneFinding);
    fixture("records/sub/d.xml", kBroken);
    fixture("records/notes.txt", "not a record");
    return path("records");
  }
  // A window started as the command line would start it, its states all found.
  void startWith(const QStringList& words) {
    const tarq::app::WindowArguments arguments = tarq::app::readWindowArguments(words, {});
    QVERIFY(arguments.error.isEmpty());
    form = std::make_unique<TForm1>();
    form->openWhenShown(arguments.files);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_VERIFY(pane()->isVisible());
    QTRY_VERIFY(statesAllFound());
  }
  void pressOnEditor(Qt::Key key) {
    memo()->setFocus();
    QTest::keyClick(memo(), key, Qt::ControlModifier);
  }
  QString shownTip() const { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

 private slots:
  void init() {
    WindowTest::init();
    form.reset();  // each test starts its own window
  }

  void theRecordsMenuHoldsItsItemsWithTheirKeys() {
    form = showActiveForm();
    QVERIFY(form);
    QVERIFY(!pane()->isVisible());  // no list yet
    QStringList items;
    for (QAction* a : part<QMenu>("menuRecords")->actions()) items << a->text() + " " + a->shortcut().toString();
    QCOMPARE(items, QStringList({"Open &folder... Ctrl+Shift+O", "&Next record Ctrl+PgDown",
                                 "&Previous record Ctrl+PgUp", " ", "Recent &records "}));
  }

  void aFolderOnTheCommandLineListsItsRecordsWithTheirStates() {
    startWith({recordFolder()});
    QCOMPARE(pane()->windowTitle(), QString("Records"));
    const QString d = QDir::toNativeSeparators("sub/d.xml");
    QCOMPARE(rows(), QStringList({"a.xml: clean", "b.xml: 3 findings", "c.xml: 1 finding", d + ": " + kBrokenState}));
    QCOMPARE(countText(), QString("2 of 4 records have findings; 1 does not parse"));
    // The first record is open, its row the current one.
    QCOMPARE(editorBytes(), kClean);
    QCOMPARE(count(), QString("1 elements"));
    QCOMPARE(currentRow(), QString("a.xml"));
  }

  void severalFilesAreListedAsGivenAndOneFileIsNoList() {
    recordFolder();
    startWith({path("records/c.xml"), path("records/a.xml")});
    QCOMPARE(rows(), QStringList({"c.xml: 1 finding", "a.xml: clean"}));
    QCOMPARE(countText(), QString("1 of 2 records has findings"));
    QCOMPARE(editorBytes(), kOneFinding);

    form = std::make_unique<TForm1>();
    form->openWhenShown({path("records/b.xml")});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(editorBytes(), kThreeFindings);
    QVERIFY(!pane()->isVisible());  // no list, no pane
  }

  void aFolderDroppedOnTheWindowIsListed() {
    form = showActiveForm();
    QVERIFY(form);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(recordFolder())});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QTRY_VERIFY(pane()->isVisible());
    QTRY_VERIFY(statesAllFound());
    QCOMPARE(rows().size(), 4);
    QCOMPARE(editorBytes(), kClean);
    QVERIFY(answer->boxes.empty());
  }

  void nextAndPreviousRecordWalkTheListAndAskBeforeAnEditedTextGoes() {
    startWith({recordFolder()});
    QTest::keyClicks(memo(), "x");
    QVERIFY(tarq::gui::isTextEdited(*memo()));

    answer->replies = {QMessageBox::Cancel};
    pressOnEditor(Qt::Key_PageDown);
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QCOMPARE(lastBox(), QString(tarq::gui::kSaveChangesQuestion));
    QCOMPARE(editorBytes(), "x" + kClean);  // kept, and its row still the current one
    QCOMPARE(currentRow(), QString("a.xml"));

    answer->replies = {QMessageBox::Discard};
    pressOnEditor(Qt::Key_PageDown);
    QCOMPARE(answer->boxes.size(), std::size_t(2));
    QCOMPARE(editorBytes(), kThreeFindings);
    QCOMPARE(currentRow(), QString("b.xml"));

    pressOnEditor(Qt::Key_PageDown);
    pressOnEditor(Qt::Key_PageDown);
    QCOMPARE(currentRow(), QDir::toNativeSeparators("sub/d.xml"));
    answer->boxes.clear();
    pressOnEditor(Qt::Key_PageDown);  // after the last comes nothing, and the window says so
    QCOMPARE(shownTip(), QString("No next record"));
    QCOMPARE(currentRow(), QDir::toNativeSeparators("sub/d.xml"));
    QVERIFY(answer->boxes.empty());  // the failure's box came with its open, not again

    pressOnEditor(Qt::Key_PageUp);
    QCOMPARE(editorBytes(), kOneFinding);
    QCOMPARE(currentRow(), QString("c.xml"));
    for (int i = 0; i < 3; ++i) pressOnEditor(Qt::Key_PageUp);
    QCOMPARE(shownTip(), QString("No previous record"));
    QCOMPARE(editorBytes(), kClean);
  }

  void theListSortsByStateAndNarrowsToRecordsWithProblems() {
    startWith({recordFolder()});
    const QString d = QDir::toNativeSeparators("sub/d.xml");
    QHeaderView* header = list()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(rows(), QStringList({"a.xml: clean", "c.xml: 1 finding", "b.xml: 3 findings", d + ": " + kBrokenState}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    QCOMPARE(rows(), QStringList({d + ": " + kBrokenState, "b.xml: 3 findings", "c.xml: 1 finding", "a.xml: clean"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(rows().first(), QString("a.xml: clean"));

    part<QCheckBox>("recordsProblemsOnly")->click();
    QCOMPARE(rows(), QStringList({"b.xml: 3 findings", "c.xml: 1 finding", d + ": " + kBrokenState}));
    QCOMPARE(countText(), QString("2 of 4 records have findings; 1 does not parse"));
    // The record on screen is no longer shown: the walk starts at the first row shown.
    pressOnEditor(Qt::Key_PageDown);
    QCOMPARE(editorBytes(), kThreeFindings);
    pressOnEditor(Qt::Key_PageDown);
    QCOMPARE(editorBytes(), kOneFinding);
  }

  void choosingARowOpensItAndSavingItFindsItsStateAgain() {
    startWith({recordFolder()});
    const QModelIndex c = list()->model()->index(2, 0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(c).center());
    QCOMPARE(editorBytes(), kOneFinding);
    QCOMPARE(currentRow(), QString("c.xml"));

    // The finding mended and the record saved over itself: its row says so.
    setEditorBytes(kClean);
    answer->replies = {QMessageBox::Yes};  // replace it
    saveAs(path("records/c.xml"));
    QTRY_COMPARE(rows().at(2), QString("c.xml: clean"));
    QTRY_COMPARE(countText(), QString("1 of 4 records has findings; 1 does not parse"));

    // Open folder... (Ctrl+Shift+O) lists another folder.
    QDir(dir->path()).mkpath("other");
    fixture("other/z.xml", kClean);
    answer->answers << path("other");
    memo()->setFocus();
    QTest::keyClick(memo(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answer->dialogs.last(), QString("OpenFolderDialog"));
    QTRY_COMPARE(rows(), QStringList({"z.xml: clean"}));
  }
};

QTEST_MAIN(TestRecords)
#include "test_records.moc"
