// Finding one's way in a record: the filter line above the tree, the walk from one finding to
// the next (F8, Shift+F8), the tool tips of the editor's marks and of the value rows, the
// line numbers, Go to line, and the cursor on the failure's line and column.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include <optional>

#include "core/record.h"
#include "core/xmldocument.h"
#include "gui/fieldfilter.h"
#include "gui/filterbar.h"
#include "gui/frmMain.h"
#include "gui/gotoline.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

using Sci = QsciScintilla;

// Fields: C103 (line 3, no finding), c104 (4, one), C311 (5, two), a comment and a second
// C103 (6, one: a duplicate), C105 (7, blank, none).
const std::string kRecord = findingsRecord("\xC3\x89T\xC3\x89", "<C105/>");

const QString kC103 = "C103 - Facility Code";
const QString kC104 = "c104 - Not Defined";
const QString kC311 = "C311 - Must be blank";
const QString kComment = "#comment - Not Defined";
const QString kC105 = "C105 - Stamped Year";

}  // namespace

class TestFind : public WindowTest {
  Q_OBJECT

  QAbstractItemModel* model() const { return treeView()->model(); }
  QModelIndex root() const { return model()->index(0, 0); }
  QModelIndex field(int row) const { return model()->index(row, 0, root()); }
  QModelIndex value(int row) const { return model()->index(0, 0, field(row)); }
  QLineEdit* filterEdit() const { return part<QLineEdit>("filterEdit"); }
  QCheckBox* findingsOnly() const { return part<QCheckBox>("filterFindingsOnly"); }
  QWidget* filterBar() const { return part<QWidget>("filterBar"); }
  QString filterCount() const { return part<QLabel>("filterCount")->text(); }
  long cursor() const { return memo()->SendScintilla(Sci::SCI_GETCURRENTPOS); }
  static long offsetOf(const std::string& text, const std::string& part) { return long(text.find(part)); }

  // The fields the tree shows under its root.
  QStringList shownFields() const {
    QStringList out;
    for (int row = 0; row < model()->rowCount(root()); ++row) out << field(row).data().toString();
    return out;
  }
  // The filter's wait for a pause in typing.
  QTimer* typingPause() const { return part<QTimer>("filterPause"); }
  // Until the words typed are asked for: the pause over, or no words waiting.
  void waitForFilter() { QTRY_VERIFY_WITH_TIMEOUT(!typingPause()->isActive(), 30000); }
  // Ctrl+F from the editor, then the words typed into the line one key at a time, then the
  // pause that asks for them.
  void filter(const QString& words) {
    QTest::keyClick(memo(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(filterEdit(), Qt::Key_A, Qt::ControlModifier);
    if (words.isEmpty()) QTest::keyClick(filterEdit(), Qt::Key_Backspace);
    for (QChar c : words) {
      if (c.unicode() < 0x80)
        QTest::keyClick(filterEdit(), c.toLatin1());
      else
        typeText(filterEdit(), c);  // a key of its own only on some keyboards
    }
    waitForFilter();
  }
  // The tool tip a help event at a point of a widget shows, as the user reads it.
  static QString toolTipAt(QWidget* widget, QPoint at) {
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    if (!event.isAccepted() || !QToolTip::isVisible()) return QString();  // a tip shown before fades out
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
  }
  QString toolTipOver(const QModelIndex& index) {
    treeView()->scrollTo(index);
    return toolTipAt(treeView()->viewport(), treeView()->visualRect(index).center());
  }
  // The tip over the editor's margin beside a 0-based line.
  QString marginToolTip(int line) {
    tarq::gui::RawTextEditor* editor = memo();
    editor->ensureLineVisible(line);
    const long at = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(line));
    const int y = int(editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, at) +
                      editor->SendScintilla(Sci::SCI_TEXTHEIGHT, 0L) / 2);
    return toolTipAt(editor->viewport(), QPoint(editor->marginWidth(0) + editor->marginWidth(1) / 2, y));
  }
  int cursorLine() const {
    int line = -1, index = -1;
    memo()->getCursorPosition(&line, &index);
    return line;
  }

 private slots:
  void cleanup() {
    tarq::gui::setLineDialogHook({});
    WindowTest::cleanup();
  }

  void theFindMenuHoldsItsCommandsAndKeys() {
    QStringList items;
    for (QAction* a : part<QMenu>("menuFind")->actions())
      if (!a->isSeparator()) items << a->text() + " " + a->shortcut().toString();
    QCOMPARE(items, QStringList({"&Filter fields... Ctrl+F", "&Next finding F8", "&Previous finding Shift+F8",
                                 "&Go to line... Ctrl+G"}));
    QCOMPARE(part<QMenu>("menuFind")->title(), QString("Fi&nd"));
  }

  void theFilterShowsTheFieldsHoldingEveryWord() {
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    parse(kRecord);
    QVERIFY(!filterBar()->isVisible());
    QTest::keyClick(memo(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(filterBar()->isVisible());
    QCOMPARE(QApplication::focusWidget(), filterEdit());
    QCOMPARE(findingsOnly()->text(), QString("Only fields with findings"));
    QCOMPARE(filterCount(), QString("6 of 6 fields"));
    struct Case {
      const char* name;
      QString words;
      QStringList fields;
    };
    const Case cases[] = {
        {"a code, in any case", "c103", {kC103, kC103}},
        {"two words in any order, code and value", "f2 C103", {kC103}},
        {"a description", "FACILITY", {kC103, kC103}},
        {"a value", "2024", {kC104}},
        {"a value that is a caption", "blank", {kC311, kC105}},  // BLANK, and the description and findings
        {"a finding", "again", {kC103}},
        {"words from the code and a finding", "mean c104", {kC104}},
        {"a word held nowhere", "stamped zzz", {}},
        {"beyond ASCII, in any case", QString::fromUtf8("\xC3\xA9t\xC3\xA9"), {kComment}},
        {"white space around", "  markup   c311 ", {kC311}},
    };
    for (const Case& c : cases) {
      filter(c.words);
      QVERIFY2(shownFields() == c.fields, qPrintable(QString(c.name) + ": " + shownFields().join(", ")));
      QCOMPARE(filterCount(), QString("%1 of 6 fields").arg(c.fields.size()));
      QCOMPARE(count(), QString("6 elements"));  // the parse's count stays
    }
    // As the words are typed: each pause narrows the tree, expanded.
    filter("");
    QTest::keyClicks(filterEdit(), "C10");
    waitForFilter();
    QCOMPARE(shownFields(), QStringList({kC103, kC104, kC103, kC105}));
    QTest::keyClicks(filterEdit(), "5");
    waitForFilter();
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  +" + kC105, "     BLANK"}));
    QCOMPARE(QApplication::focusWidget(), filterEdit());
  }

  void typingIsFilteredOncePausedAndTheRestAtOnce() {
    // A pass over a huge tree on every key would hold the typing up: the words wait for a
    // pause, one pass for all of them. The check box, an emptied line and Escape act at once.
    parse(kRecord);
    filter("");
    const QStringList all = shownFields();
    QSignalSpy passes(model(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(filterEdit(), "F2");
    QCOMPARE(shownFields(), all);  // no event has run: the pause cannot be over
    QVERIFY(typingPause()->isActive());
    QCOMPARE(typingPause()->interval(), tarq::gui::FilterBar::kTypingPause);
    QTRY_COMPARE_WITH_TIMEOUT(shownFields(), QStringList({kC103}), 30000);
    QCOMPARE(passes.count(), 1);
    QTest::keyClick(filterEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(filterEdit(), Qt::Key_Backspace);
    QCOMPARE(shownFields(), all);
    QVERIFY(!typingPause()->isActive());
    // Words still waiting go with the check box.
    QTest::keyClicks(filterEdit(), "C103");
    findingsOnly()->click();
    QCOMPARE(shownFields(), QStringList({kC103}));
    QVERIFY(!typingPause()->isActive());
    // And Escape drops them.
    findingsOnly()->click();
    QTest::keyClicks(filterEdit(), " F1");
    QTest::keyClick(filterEdit(), Qt::Key_Escape);
    QCOMPARE(shownFields(), all);
    QVERIFY(!typingPause()->isActive());
  }

  void onlyFieldsWithFindingsNarrowsTheWordsOrTheWholeTree() {
    parse(kRecord);
    filter("");
    findingsOnly()->click();
    QCOMPARE(shownFields(), QStringList({kC104, kC311, kC103}));
    QCOMPARE(filterCount(), QString("3 of 6 fields"));
    QTest::keyClicks(filterEdit(), "C103");
    waitForFilter();
    QCOMPARE(shownFields(), QStringList({kC103}));
    findingsOnly()->click();
    QCOMPARE(shownFields(), QStringList({kC103, kC103}));
  }

  void theCountSeparatesThousands() {
    const std::pair<std::size_t, QString> counts[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1000000, "1,000,000"}};
    for (const auto& [n, text] : counts) QCOMPARE(tarq::gui::groupedCount(n), text);
    parse(manyFields(1234));
    filter("c103");
    QCOMPARE(filterCount(), QString("1,234 of 1,234 fields"));
    filter("1000");
    QCOMPARE(filterCount(), QString("1 of 1,234 fields"));
  }

  void escapeOrAnEmptyLineShowsTheWholeTreeAgain() {
    parse(kRecord);
    const QStringList whole = visibleRows(*treeView());
    const QRect treeGeometry = treeView()->geometry();
    const QRect rows = treeView()->viewport()->geometry();
    filter("F2");
    QCOMPARE(shownFields(), QStringList({kC103}));
    // The line takes room inside the tree, above its rows: the panes keep their places.
    QCOMPARE(treeView()->geometry(), treeGeometry);
    QCOMPARE(memo()->width(), 305);
    QVERIFY(treeView()->viewport()->geometry().top() >= rows.top() + filterBar()->height());
    QVERIFY(treeView()->rect().contains(filterBar()->geometry()));
    // Emptying the line.
    filter("");
    QCOMPARE(visibleRows(*treeView()), whole);
    QCOMPARE(filterCount(), QString("6 of 6 fields"));
    // Escape, with the field that was current current again in the whole tree.
    filter("F2");
    findingsOnly()->click();
    treeView()->setCurrentIndex(field(0));
    QTest::keyClick(filterEdit(), Qt::Key_Escape);
    QVERIFY(!filterBar()->isVisible());
    QCOMPARE(visibleRows(*treeView()), whole);
    QCOMPARE(treeView()->currentIndex(), field(4));
    QCOMPARE(QApplication::focusWidget(), treeView());
    QCOMPARE(treeView()->viewport()->geometry(), rows);
    // Opened again, it starts empty.
    QTest::keyClick(treeView(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(filterEdit()->text(), QString());
    QVERIFY(!findingsOnly()->isChecked());
    QCOMPARE(visibleRows(*treeView()), whole);
  }

  void expandAndCollapseWorkOnTheFilteredTree() {
    parse(kRecord);
    filter("C103");
    const QStringList expanded = {"+label", "  +" + kC103, "     F1", "  +" + kC103, "     F2"};
    QCOMPARE(visibleRows(*treeView()), expanded);
    clickButton("buttonCollapse");
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  -" + kC103, "  -" + kC103}));
    clickButton("buttonExpandTree");
    QCOMPARE(visibleRows(*treeView()), expanded);
    QCOMPARE(count(), QString("6 elements"));
    // A parse keeps the filter: the new tree is filtered as the line asks.
    parse("<label><C103>x</C103><C104>y</C104><C103>z</C103></label>");
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  +" + kC103, "     x", "  +" + kC103, "     z"}));
    QCOMPARE(filterCount(), QString("2 of 3 fields"));
    QCOMPARE(count(), QString("3 elements"));
    clickButton("buttonClear");
    QCOMPARE(filterCount(), QString("0 of 0 fields"));
    QCOMPARE(model()->rowCount(), 0);
  }

  void f8WalksTheFindingsAndGoesRound() {
    parse(kRecord);
    struct Step {
      Qt::KeyboardModifiers modifiers;
      int row;
      const char* field;
    };
    // From no current row: forward to the first, on round past the last; back from the first to the last.
    const Step steps[] = {
        {Qt::NoModifier, 1, "<c104>"}, {Qt::NoModifier, 2, "<C311>"},      {Qt::NoModifier, 4, "<C103>F2"},
        {Qt::NoModifier, 1, "<c104>"}, {Qt::ShiftModifier, 4, "<C103>F2"}, {Qt::ShiftModifier, 2, "<C311>"},
    };
    for (const Step& s : steps) {
      QTest::keyClick(memo(), Qt::Key_F8, s.modifiers);
      QCOMPARE(treeView()->currentIndex(), field(s.row));
      QCOMPARE(cursor(), offsetOf(kRecord, s.field));
      QCOMPARE(QApplication::focusWidget(), memo());
    }
    // From a value row: its field counts as the current one.
    treeView()->setCurrentIndex(value(0));
    QTest::keyClick(treeView(), Qt::Key_F8);
    QCOMPARE(treeView()->currentIndex(), field(1));
    treeView()->setCurrentIndex(root());
    QTest::keyClick(treeView(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(treeView()->currentIndex(), field(4));
    // Within the filtered tree: the only one shown with a finding, again and again.
    filter("C103");
    QTest::keyClick(filterEdit(), Qt::Key_F8);
    QCOMPARE(treeView()->currentIndex(), field(1));
    QCOMPARE(field(1).data().toString(), kC103);
    memo()->SendScintilla(Sci::SCI_GOTOPOS, 0L);
    QTest::keyClick(filterEdit(), Qt::Key_F8);
    QCOMPARE(treeView()->currentIndex(), field(1));
    QCOMPARE(cursor(), offsetOf(kRecord, "<C103>F2"));
    // None shown with findings: nothing moves.
    filter("F1");
    treeView()->setCurrentIndex(field(0));
    memo()->SendScintilla(Sci::SCI_GOTOPOS, 3L);
    QTest::keyClick(filterEdit(), Qt::Key_F8);
    QCOMPARE(treeView()->currentIndex(), field(0));
    QCOMPARE(cursor(), 3L);
  }

  void f8DoesNothingWithoutFindings() {
    QTest::keyClick(memo(), Qt::Key_F8);  // an empty tree
    QVERIFY(!treeView()->currentIndex().isValid());
    parse("<label><C103>a</C103><C104>b</C104></label>");
    QTest::keyClick(memo(), Qt::Key_F8, Qt::ShiftModifier);
    QVERIFY(!treeView()->currentIndex().isValid());
  }

  void theMarksTellTheirFindingsAsToolTips() {
    parse(kRecord);
    const QString none;
    QCOMPARE(marginToolTip(2), none);  // line 3: no finding
    QCOMPARE(marginToolTip(3), kC104Finding);
    QCOMPARE(marginToolTip(4), kC311Findings);
    QCOMPARE(marginToolTip(5), kC103Finding);
    // A line added above: the tips move with their marks.
    memo()->SendScintilla(Sci::SCI_INSERTTEXT, kRecord.find("<label>"), "\r\n");
    QCOMPARE(marginToolTip(3), none);
    QCOMPARE(marginToolTip(4), kC104Finding);
    // The text itself shows no tip.
    const int y = int(
        memo()->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0L, memo()->SendScintilla(Sci::SCI_POSITIONFROMLINE, 4L)));
    QCOMPARE(toolTipAt(memo()->viewport(), QPoint(memo()->width() / 2, y + 2)), none);
    // A failure's mark tells its reason, and markup in it stays text.
    parse("<label>\r\n<C103>x</C104>\r\n</label>");
    QVERIFY(marginToolTip(1).contains("mismatch"));
    QVERIFY(marginToolTip(1).contains("C104"));
    QCOMPARE(marginToolTip(0), none);
    parse("<label><C103>x</C103></label>");
    QCOMPARE(marginToolTip(0), none);
  }

  void aValueRowTellsTheWholeValue() {
    const std::string longValue(5000, 'x');
    parse("<label>\r\n<C103>one&#10;two  three</C103>\r\n<C104>" + longValue + "</C104>\r\n<C105/>\r\n</label>");
    QCOMPARE(toolTipOver(value(0)), QString("one\ntwo  three"));
    const QString cut = toolTipOver(value(1));
    QCOMPARE(cut, QString(4000, u'x') + QChar(0x2026));
    QCOMPARE(toolTipOver(value(2)), QString("BLANK"));
    QCOMPARE(value(0).data().toString(), QString("one\ntwo  three"));  // the row itself as it was
    // Markup in a value is shown as text.
    parse("<label><C103>&lt;b&gt;x&lt;/b&gt;</C103></label>");
    QCOMPARE(toolTipOver(value(0)), QString("<b>x</b>"));
  }

  void aStrayTextShowsItsFirstLineOfWords() {
    const std::string record = "<label>\r\n  \r\n  stray words here \r\n  more\r\n<C103>a</C103></label>";
    parse(record);
    QCOMPARE(field(0).data().toString(), QString("#text - Not Defined"));
    QCOMPARE(value(0).data().toString(), QString("stray words here"));
    // The whole text, but for the line break at either end, which rich text drops.
    QCOMPARE(toolTipOver(value(0)), QString("  \n  stray words here \n  more"));
    parse("<label><![CDATA[\r\n\r\n raw ]]><C103>a</C103></label>");
    QCOMPARE(value(0).data().toString(), QString("raw"));
  }

  void theEditorNumbersItsLines() {
    tarq::gui::RawTextEditor* editor = memo();
    QCOMPARE(editor->marginType(0), Sci::NumberMargin);
    const int narrow = editor->marginWidth(0);
    QVERIFY(narrow > 0);
    QVERIFY(editor->marginWidth(1) > 0);  // the marks' margin stays
    setEditorBytes(manyFields(2000));
    QVERIFY(editor->marginWidth(0) > narrow);  // four digits
    setEditorBytes(kRecord);
    QCOMPARE(editor->marginWidth(0), narrow);
    QCOMPARE(editor->width(), 305);
    QCOMPARE(editor->wrapMode(), Sci::WrapWord);
    QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETVSCROLLBAR), 0L);
  }

  void goToLinePutsTheCursorAtTheStartOfALine() {
    setEditorBytes(kRecord);
    memo()->SendScintilla(Sci::SCI_GOTOPOS, offsetOf(kRecord, "F1"));
    std::optional<int> typed;
    QStringList shown;
    tarq::gui::setLineDialogHook([&](QInputDialog& dialog) {
      shown << QString("%1: %2 %3").arg(dialog.windowTitle(), dialog.labelText()).arg(dialog.intValue());
      return typed;
    });
    treeView()->setFocus();
    struct Case {
      std::optional<int> typed;
      int line;  // 0-based, where the cursor then is
    };
    // A line past the last is refused with a word: the cursor stays.
    const Case cases[] = {{5, 4}, {1, 0}, {8, 7}, {2, 1}, {99, 1}, {9, 1}, {std::nullopt, 1}};
    for (const Case& c : cases) {
      typed = c.typed;
      answer->boxes.clear();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
      QCOMPARE(cursorLine(), c.line);
      QCOMPARE(cursor(), memo()->SendScintilla(Sci::SCI_POSITIONFROMLINE, long(c.line)));
      QCOMPARE(QApplication::focusWidget(), memo());
      const bool refused = c.typed && *c.typed > 8;
      QCOMPARE(lastBox(), refused ? QString("There is no line %1: the text has 8 lines.").arg(*c.typed) : QString());
    }
    // The dialog offers the text's lines, starting at the cursor's.
    QCOMPARE(shown.first(), QString("Go to line: Line number (1 to 8): 3"));
    QCOMPARE(shown.last(), QString("Go to line: Line number (1 to 8): 2"));
  }

  void aPositionPastTheEndOfItsLineStopsThere() {
    struct Case {
      const char* name;
      std::string text;
      std::uint32_t line, column;
      long at;  // the cursor's byte offset then
    };
    const Case cases[] = {
        {"one line, a column past its end", "<label>", 1, 99, 7},
        {"one line, one column past its end", "<label>", 1, 8, 7},
        {"one line, its last column", "<label>", 1, 7, 6},
        {"one line, column 1", "<label>", 1, 1, 0},
        {"the first of two lines, past its end", "<a>\r\n</a>", 1, 99, 3},
        {"the last line, past its end", "<a>\r\n</a>", 2, 99, 9},
        {"a line past the text", "<a>\r\n</a>", 5, 1, 9},
        {"characters of two bytes", "\xC3\xA9\xC3\xA9", 1, 2, 2},
        {"characters of two bytes, past the end", "\xC3\xA9\xC3\xA9", 1, 3, 4},
    };
    for (const Case& c : cases) {
      setEditorBytes(c.text);
      memo()->showPosition({c.line, c.column});
      QVERIFY2(cursor() == c.at, qPrintable(QString("%1: %2").arg(c.name).arg(cursor())));
    }
  }

  void aFailedParseLeavesTheCursorOnItsLineAndColumn() {
    // The column counts characters: a character of two bytes comes before the failure.
    const std::string cases[] = {
        "<label>\r\n<C103>ABC</C104>\r\n</label>",
        "<label>\r\n  <C103>\xC3\xA9t\xC3\xA9</C104>\r\n</label>",
        "<label>\r\n<C103 a=\"1\" a=\"2\"/>\r\n</label>",
    };
    for (const std::string& text : cases) {
      tarq::XmlDocument document;
      const tarq::DecodedRecord record = tarq::decodeRecord(document, {text});
      QVERIFY(record.failure);
      QCOMPARE(record.failure->line, 2);
      QVERIFY2(record.failure->column > 1, text.c_str());
      parse(text);
      const long line = memo()->SendScintilla(Sci::SCI_POSITIONFROMLINE, 1L);
      const long expected = memo()->SendScintilla(Sci::SCI_POSITIONRELATIVE, line, long(record.failure->column - 1));
      QCOMPARE(cursor(), expected);
      QVERIFY(memo()->hasFailureMark(1));
    }
  }
};

QTEST_MAIN(TestFind)
#include "test_find.moc"
