// What the window shows and does with a parsed record's fields: a field with findings
// shows a warning mark, its findings as tool tip and accessible description; selecting a
// row shows its field in the editor; the editor colours the text and marks the lines the
// parse pointed at; the tree copies a row, a value or the whole record as a table.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <Qsci/qscilexer.h>

#include "gui/frmMain.h"
#include "gui/messageboxes.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

using Sci = QsciScintilla;

// Fields: C103 (line 3, no finding), c104 (4), C311 (5, two findings), a comment and a
// second C103 on line 6 after characters of two bytes, C105 (7) with a tab and a line break.
const std::string kRecord = findingsRecord("\xC3\xA9t\xC3\xA9", "<C105>a&#9;b&#13;&#10;c</C105>");

// Whether a style of the editor shows text in the font.
bool hasFont(const tarq::gui::RawTextEditor& editor, long style, const QFont& font) {
  char family[128] = {};
  editor.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), static_cast<void*>(family));
  return QString(family) == font.family() &&
         editor.SendScintilla(Sci::SCI_STYLEGETSIZEFRACTIONAL, style) ==
             long(font.pointSizeF() * int(Sci::SC_FONT_SIZE_MULTIPLIER)) &&
         editor.SendScintilla(Sci::SCI_STYLEGETWEIGHT, style) == -font.weight() &&  // QScintilla's own form
         bool(editor.SendScintilla(Sci::SCI_STYLEGETITALIC, style)) == font.italic();
}

}  // namespace

class TestFields : public WindowTest {
  Q_OBJECT

  QAbstractItemModel* model() const { return treeView()->model(); }
  QModelIndex root() const { return model()->index(0, 0); }
  QModelIndex field(int i) const { return model()->index(i, 0, root()); }
  QModelIndex value(int i) const { return model()->index(0, 0, field(i)); }
  long cursor() const { return memo()->SendScintilla(Sci::SCI_GETCURRENTPOS); }
  void clickRow(const QModelIndex& index, Qt::MouseButton button = Qt::LeftButton) {
    treeView()->scrollTo(index);
    QTest::mouseClick(treeView()->viewport(), button, {}, treeView()->visualRect(index).center());
  }
  // The tool tip shown over a row, as the user reads it; empty when none is shown.
  QString toolTipOver(const QModelIndex& index) {
    const QPoint at = treeView()->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, at, treeView()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(treeView()->viewport(), &event);
    if (!event.isAccepted() || !QToolTip::isVisible()) return QString();  // a tip shown before fades out
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
  }
  // The rows a screen reader finds in the tree, each with its name and description.
  QMap<QString, QString> accessibleDescriptions() {
    QApplication::processEvents();  // the view lays out its rows when it is idle
    QMap<QString, QString> rows;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(treeView());
    for (int i = 0; tree && i < tree->childCount(); ++i) {
      QAccessibleInterface* cell = tree->child(i);
      if (cell && cell->role() == QAccessible::TreeItem)
        rows.insert(cell->text(QAccessible::Name), cell->text(QAccessible::Description));
    }
    return rows;
  }
  // Opens the tree's context menu over a row as a right click does, reads its items
  // ("-" before one that is disabled) and clicks the one named `choose`, if any.
  QStringList contextMenu(const QModelIndex& index, const QString& choose = QString()) {
    clickRow(index, Qt::RightButton);
    const QPoint at = treeView()->visualRect(index).center();
    QStringList items;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* chosen = nullptr;
      for (QAction* a : menu->actions()) {
        items << (a->isEnabled() ? "" : "-") + a->text();
        if (a->text() == choose && a->isEnabled()) chosen = a;
      }
      if (chosen) {
        // Chosen by its mnemonic, as from the keyboard: a click so soon after the menu
        // opened is not taken on every Qt release.
        QTest::keyClick(menu, choose.at(choose.indexOf(u'&') + 1).toLower().toLatin1());
      } else {
        menu->close();
      }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, treeView()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(treeView()->viewport(), &event);
    return items;
  }
  QString clipboard() const { return QGuiApplication::clipboard()->text(); }

 private slots:
  void init() {
    WindowTest::init();
    QGuiApplication::clipboard()->clear();
  }

  void aFieldWithFindingsShowsAWarningMarkAndItsFindings() {
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    parse(kRecord);
    QVERIFY(answer->boxes.empty());
    // The captions and levels stay as they were.
    QCOMPARE(allCaptions(*treeView()),
             QStringList({"label", "C103 - Facility Code", "F1", "c104 - Not Defined", "2024", "C311 - Must be blank",
                          "ERROR", "#comment - Not Defined", "\xC3\xA9t\xC3\xA9", "C103 - Facility Code", "F2",
                          "C105 - Stamped Year", "a\tb\r\nc"}));
    const QImage warning = treeView()->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16).toImage();
    struct Row {
      QModelIndex index;
      QString findings;              // one a line; empty for none
      QString valueTip = QString();  // the root's tip: its count; a value row's: the value
    };
    const Row rows[] = {
        {root(), "", "4 findings"},
        {field(0), ""},  // no finding
        {value(0), "", "F1"},
        {field(1), kC104Finding},  // one
        {value(1), "", "2024"},
        {field(2), kC311Findings},  // two
        {value(2), "", "<a/>"},     // the markup it holds
        {field(3), ""},             // a comment
        {field(4), kC103Finding},
    };
    for (const Row& row : rows) {
      const QVariant mark = row.index.data(Qt::DecorationRole);
      QVERIFY2(mark.isValid() == !row.findings.isEmpty(), qPrintable(row.index.data().toString()));
      if (mark.isValid()) QCOMPARE(mark.value<QIcon>().pixmap(16, 16).toImage(), warning);
      QCOMPARE(toolTipOver(row.index), row.valueTip.isEmpty() ? row.findings : row.valueTip);
      QCOMPARE(row.index.data(Qt::AccessibleDescriptionRole).toString(), row.findings);
    }
    // A screen reader reads the findings as each field's description.
    const QMap<QString, QString> read = accessibleDescriptions();
    QCOMPARE(read.value("c104 - Not Defined"), kC104Finding);
    QCOMPARE(read.value("C311 - Must be blank"), kC311Findings);
    QCOMPARE(read.value("C105 - Stamped Year"), QString());
    QCOMPARE(read.value("label"), QString());
    // The mark fits its row.
    QVERIFY(treeView()->iconSize().height() <= treeView()->visualRect(field(1)).height());
  }

  void aFindingQuotingMarkupIsShownAsText() {
    parse("<label><C312>&lt;b&gt;x&lt;/b&gt;</C312></label>");
    QCOMPARE(toolTipOver(field(0)), QString("C312 must be blank but holds \"<b>x</b>\""));
  }

  void selectingARowPutsTheEditorCursorOnItsField() {
    parse(kRecord);
    const auto offsetOf = [](const std::string& s) { return long(kRecord.find(s)); };
    treeView()->setFocus();
    struct Case {
      const char* name;
      QModelIndex row;
      long expected;
    };
    // The second C103 starts after characters of two bytes: its column counts characters.
    const Case cases[] = {
        {"a field", field(1), offsetOf("<c104>")},
        {"a value row", value(2), offsetOf("<C311>")},
        {"after characters of two bytes", field(4), offsetOf("<C103>F2")},
        {"a comment", value(3), offsetOf("<!--")},
    };
    for (const Case& c : cases) {
      memo()->SendScintilla(Sci::SCI_GOTOPOS, 0L);
      clickRow(c.row);
      QVERIFY2(cursor() == c.expected, c.name);
      QVERIFY2(QApplication::focusWidget() == treeView(), c.name);
    }
    // The root has no place of its own: the cursor stays.
    memo()->SendScintilla(Sci::SCI_GOTOPOS, 5L);
    clickRow(root());
    QCOMPARE(cursor(), 5L);
    // A click on the row already selected shows its field again.
    clickRow(field(1));
    memo()->SendScintilla(Sci::SCI_GOTOPOS, 5L);
    clickRow(field(1));
    QCOMPARE(cursor(), offsetOf("<c104>"));

    // The keyboard moves through the rows and the cursor follows, the focus staying in the tree.
    clickRow(root());
    QTest::keyClick(treeView(), Qt::Key_Down);
    QCOMPARE(cursor(), offsetOf("<C103>F1"));
    QTest::keyClick(treeView(), Qt::Key_Down);  // its value
    QCOMPARE(cursor(), offsetOf("<C103>F1"));
    QTest::keyClick(treeView(), Qt::Key_End);
    QCOMPARE(treeView()->currentIndex(), value(5));
    QCOMPARE(cursor(), offsetOf("<C105>"));
    QCOMPARE(QApplication::focusWidget(), treeView());
  }

  void theEditorScrollsToAFieldFarDown() {
    parse(manyFields(300));
    tarq::gui::RawTextEditor* editor = memo();
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE), 0L);
    treeView()->setFocus();
    treeView()->setCurrentIndex(field(290));  // as a search in the tree would
    const long line = 290 + 2;
    QCOMPARE(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, cursor()), line);
    const long shown = editor->SendScintilla(Sci::SCI_VISIBLEFROMDOCLINE, line);
    const long first = editor->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    QVERIFY2(first <= shown && shown < first + editor->SendScintilla(Sci::SCI_LINESONSCREEN),
             qPrintable(QString("line %1 shown from %2").arg(shown).arg(first)));
  }

  void aPlaceTheTextNoLongerHasStopsAtItsEnd() {
    parse(kRecord);
    // Edited since the parse: the record's lines 5 and 7 are gone, line 3 is shorter.
    const std::string edited = "<label>\r\n\r\n  <a/>\r\n<b/>";
    setEditorBytes(edited);
    clickRow(field(2));  // line 5, past the last line: the end of the text
    QCOMPARE(cursor(), long(edited.size()));
    clickRow(field(0));  // line 3, column 3: still there
    QCOMPARE(cursor(), long(edited.find("<a/>")));
    setEditorBytes("<label>\r\n\r\na\r\n<b/>");
    clickRow(field(0));  // line 3 is now one character long: its end
    QCOMPARE(cursor(), 12L);
  }

  void theEditorColoursXmlInItsOwnFont() {
    tarq::gui::RawTextEditor* editor = memo();
    QTRY_VERIFY(editor->isColoured());  // from once the window is on the screen
    QCOMPARE(editor->width(), 305);
    QCOMPARE(editor->wrapMode(), Sci::WrapWord);
    const QFont font = editor->font();
    QCOMPARE(font.pointSizeF(), 11 * 72.0 / 96);
    const auto styleAt = [&](std::string_view text, std::string_view part) {
      return editor->SendScintilla(Sci::SCI_GETSTYLEAT, long(text.find(part)));
    };
    QVERIFY(!font.italic());
    const auto sameFont = [&](long style) { return hasFont(*editor, style, font); };
    const std::string text = kRecord + "<!DOCTYPE r [<!ENTITY e 'v'>]><?pi x?><a b=\"v\"><![CDATA[c]]>&amp;</a>";
    setEditorBytes(text);
    editor->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    const long plain = styleAt(text, "F1"), tag = styleAt(text, "C103"), comment = styleAt(text, "<!--"),
               declaration = styleAt(text, "<!DOCTYPE"), instruction = styleAt(text, "<?pi"),
               value = styleAt(text, "\"v\""), cdata = styleAt(text, "<![CDATA["), reference = styleAt(text, "&amp;");
    const QList<long> styles{plain, tag, comment, declaration, instruction, value, cdata, reference};
    QCOMPARE(QSet<long>(styles.begin(), styles.end()).size(), styles.size());
    QCOMPARE(styleAt(text, "?xml"), styleAt(text, "<?pi"));
    QCOMPARE(styleAt(text, "\xC3\xA9t"), comment);  // a character of two bytes, inside a comment
    QCOMPARE(styleAt(text, "F2"), plain);
    QVERIFY(styleAt(text, "'v'") != declaration);  // a literal in a declaration
    for (long style : styles + QList<long>{long(Sci::STYLE_DEFAULT)})
      QVERIFY2(sameFont(style), qPrintable(QString::number(style)));
    for (long style : {tag, comment, value, cdata})  // each in a colour of its own, not only a style
      QVERIFY(editor->SendScintilla(Sci::SCI_STYLEGETFORE, style) !=
              editor->SendScintilla(Sci::SCI_STYLEGETFORE, plain));
    QCOMPARE(editor->SendScintilla(Sci::SCI_STYLEGETBACK, plain),
             editor->SendScintilla(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT));

    // An edit colours again from its line on: a comment opened on line 3 takes in what follows.
    editor->SendScintilla(Sci::SCI_INSERTTEXT, text.find("<C103>"), "<!--");
    editor->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETSTYLEAT, long(text.find("<c104>")) + 4), comment);
    // An edit further down, inside that comment, colours from its own line on: still comment.
    editor->SendScintilla(Sci::SCI_INSERTTEXT, text.find("<C311>") + 4, "x");
    editor->SendScintilla(Sci::SCI_COLOURISE, long(text.find("<C311>")), -1L);
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETSTYLEAT, long(text.find("<C311>")) + 4), comment);

    // A text of several megabytes is shown plain, in the same font, and its findings are
    // shown in the tree, not marked in the editor; the next small one is coloured again.
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETDOCUMENTOPTIONS), long(Sci::SC_DOCUMENTOPTION_DEFAULT));
    const std::string large = manyFields(200000);
    QCOMPARE(editor->wrapMode(), Sci::WrapWord);
    parse(large);
    QVERIFY(!editor->isColoured());
    // Unwrapped: Scintilla would wrap it in the background for minutes.
    QCOMPARE(editor->wrapMode(), Sci::WrapNone);
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETWRAPMODE), long(Sci::SC_WRAP_NONE));
    // Held without a style byte a character, and still UTF-8 with CR LF line breaks.
    if (sizeof(long) >= sizeof(void*))  // see EditorDocument::useStyledDocument
      QCOMPARE(editor->SendScintilla(Sci::SCI_GETDOCUMENTOPTIONS), long(Sci::SC_DOCUMENTOPTION_STYLES_NONE));
    editor->setFocus();
    editor->SendScintilla(Sci::SCI_DOCUMENTEND);
    typeText(editor, QString::fromUtf8("\xC3\xA9"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editorBytes(), large + "\xC3\xA9\r\n");
    editor->SendScintilla(Sci::SCI_UNDO);
    editor->SendScintilla(Sci::SCI_UNDO);
    QCOMPARE(editorBytes(), large);
    QVERIFY(sameFont(editor->SendScintilla(Sci::SCI_GETSTYLEAT, 100L)));
    QVERIFY(sameFont(Sci::STYLE_DEFAULT));
    QVERIFY(field(1).data(Qt::DecorationRole).isValid());
    QVERIFY(!editor->hasFindingsMark(3));
    setEditorBytes(text);
    QVERIFY(editor->isColoured());
    QCOMPARE(editor->wrapMode(), Sci::WrapWord);  // the editor's own mode again
    QCOMPARE(editor->SendScintilla(Sci::SCI_GETDOCUMENTOPTIONS), long(Sci::SC_DOCUMENTOPTION_DEFAULT));
    editor->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
    QCOMPARE(styleAt(text, "C103"), tag);
    QVERIFY(sameFont(tag));
    QCOMPARE(editor->eolMode(), Sci::EolWindows);
    QVERIFY(editor->isUtf8());
    // The window goes while a large text shows: the editor's own document is back by then.
    parse(large);
  }

  void aFontSetOnTheWidgetReachesEveryStyle() {
    tarq::gui::RawTextEditor* editor = memo();
    QTRY_VERIFY(editor->isColoured());
    // Every style the colouring names, and Scintilla's default one.
    QList<long> styles{long(Sci::STYLE_DEFAULT)};
    for (int style = 0; style <= Sci::STYLE_MAX; ++style)
      if (!editor->lexer()->description(style).isEmpty()) styles << style;
    QVERIFY(styles.size() > 2);
    // Set through QWidget::setFont, which QsciScintilla::setFont hides but does not override.
    QWidget* widget = editor;
    QFont large = editor->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    large.setItalic(true);
    widget->setFont(large);
    QCOMPARE(editor->font(), large);
    for (long style : styles) QVERIFY2(hasFont(*editor, style, large), qPrintable(QString::number(style)));
    // Shown plain, a text too large to colour takes the next font; a small one coloured after it too.
    setEditorBytes(manyFields(200000));
    QVERIFY(!editor->isColoured());
    QVERIFY(hasFont(*editor, 0, large));
    QFont bold = large;
    bold.setItalic(false);
    bold.setBold(true);
    widget->setFont(bold);
    for (long style : {0L, long(Sci::STYLE_DEFAULT)})
      QVERIFY2(hasFont(*editor, style, bold), qPrintable(QString::number(style)));
    setEditorBytes(kRecord);
    QVERIFY(editor->isColoured());
    for (long style : styles) QVERIFY2(hasFont(*editor, style, bold), qPrintable(QString::number(style)));
  }

  void aParseMarksItsFailureOrItsFindingsUntilTheNextParse() {
    tarq::gui::RawTextEditor* editor = memo();
    QVERIFY(editor->marginWidth(1) > 0);
    const auto marks = [editor] {
      QStringList out;
      for (int line = 0; line < editor->lines(); ++line) {
        if (editor->hasFailureMark(line)) out << QString("%1 failure").arg(line + 1);
        if (editor->hasFindingsMark(line)) out << QString("%1 findings").arg(line + 1);
      }
      return out;
    };
    parse(kRecord);
    QCOMPARE(marks(), QStringList({"4 findings", "5 findings", "6 findings"}));
    // The same marks again are left as they are: changing them repaints the editor.
    QSignalSpy modified(editor, &Sci::SCN_MODIFIED);
    clickButton("buttonParse");
    for (const QList<QVariant>& change : modified) QVERIFY(!(change.at(1).toInt() & Sci::SC_MOD_CHANGEMARKER));
    // A line added above: the marks move with their lines, and the next parse finds them right.
    const unsigned long afterDeclaration = kRecord.find("<label>");
    editor->SendScintilla(Sci::SCI_INSERTTEXT, afterDeclaration, "\r\n");
    QCOMPARE(marks(), QStringList({"5 findings", "6 findings", "7 findings"}));
    clickButton("buttonParse");
    QCOMPARE(marks(), QStringList({"5 findings", "6 findings", "7 findings"}));
    editor->SendScintilla(Sci::SCI_DELETERANGE, afterDeclaration, 2L);
    clickButton("buttonParse");
    QCOMPARE(marks(), QStringList({"4 findings", "5 findings", "6 findings"}));
    // A failure: its line alone, where the cursor now stands.
    setEditorBytes("<label>\r\n<C103>x</C104>\r\n</label>");
    clickButton("buttonParse");
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QCOMPARE(marks(), QStringList({"2 failure"}));
    QCOMPARE(editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, cursor()), 1L);
    // The failure is marked before the box shows: the user reads it beside the marked line.
    QStringList marksWhileTheBoxShows;
    tarq::gui::setMessageBoxHook([&](QMessageBox&) { marksWhileTheBoxShows << marks().join(", "); });
    clickButton("buttonParse");
    QCOMPARE(marksWhileTheBoxShows, QStringList({"2 failure"}));
    // Text typed above a marked line carries the mark along, until the next parse.
    editor->setFocus();
    editor->SendScintilla(Sci::SCI_GOTOPOS, 0L);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(marks(), QStringList({"3 failure"}));
    parse("<label><C103>x</C103></label>");
    QCOMPARE(marks(), QStringList());
    parse(kRecord);
    QVERIFY(!marks().isEmpty());
    clickButton("buttonClear");
    QCOMPARE(marks(), QStringList());
    QCOMPARE(editor->width(), 305);
  }

  void copyTakesTheSelectedRowsCaption() {
    parse(kRecord);
    QSignalSpy copied(action("copyAction"), &QAction::triggered);
    QCOMPARE(action("copyAction")->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(action("copyAction")->shortcutContext(), Qt::WidgetShortcut);
    struct Case {
      QModelIndex row;
      QString expected;
    };
    const Case cases[] = {
        {root(), "label"},
        {field(1), "c104 - Not Defined"},
        {value(3), " \xC3\xA9t\xC3\xA9 "},
        {value(5), "a\tb\r\nc"},
    };
    for (const Case& c : cases) {
      clickRow(c.row);
      QTest::keyClick(treeView(), Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(clipboard(), c.expected);
    }
    QCOMPARE(copied.size(), 4);
    // What the row shows, an edit in place included.
    QVERIFY(model()->setData(field(0), "renamed"));
    clickRow(field(0));
    QTest::keyClick(treeView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard(), QString("renamed"));
    // Ctrl+C in the editor is the editor's own copy.
    memo()->setFocus();
    memo()->SendScintilla(Sci::SCI_SETSEL, 0L, 5L);
    QTest::keyClick(memo(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard(), QString("<?xml"));
    QCOMPARE(copied.size(), 5);
  }

  void theContextMenuCopiesARowItsValueOrTheTable() {
    parse(kRecord);
    QCOMPARE(contextMenu(root()), QStringList({"&Copy", "-Copy &value", "Copy all as &table"}));
    QCOMPARE(contextMenu(field(1)), QStringList({"&Copy", "Copy &value", "Copy all as &table"}));
    contextMenu(field(2), "&Copy");
    QCOMPARE(clipboard(), QString("C311 - Must be blank"));
    contextMenu(field(2), "Copy &value");  // a field that holds markup: the markup as text
    QCOMPARE(clipboard(), QString("<a/>"));
    contextMenu(value(1), "Copy &value");
    QCOMPARE(clipboard(), QString("2024"));
    QGuiApplication::clipboard()->clear();
    contextMenu(root(), "Copy &value");  // disabled: nothing happens
    QCOMPARE(clipboard(), QString());
    contextMenu(value(0), "Copy all as &table");
    // A header, then one line a field: code, description, value, findings; a tab or line break
    // in a cell is a space.
    QCOMPARE(clipboard(), QString("Code\tDescription\tValue\tFindings\n"
                                  "C103\tFacility Code\tF1\t\n"
                                  "c104\tNot Defined\t2024\t" +
                                  kC104Finding +
                                  "\n"
                                  "C311\tMust be blank\tERROR\t" +
                                  QString(kC311Findings).replace("\n", "; ") +
                                  "\n"
                                  "#comment\tNot Defined\t \xC3\xA9t\xC3\xA9 \t\n"
                                  "C103\tFacility Code\tF2\t" +
                                  kC103Finding +
                                  "\n"
                                  "C105\tStamped Year\ta b  c\t\n"));
  }

  // A cell a spreadsheet would run as a formula pastes as text; a plain number stays one.
  void copyAllAsTableShowsFormulasAsText() {
    parse(
        "<label><C103>=1+1</C103><C104>-12.5</C104><C105>@SUM(A1)</C105><C106>&#9;=2</C106>"
        "<C107>+x</C107></label>");
    contextMenu(value(0), "Copy all as &table");
    QCOMPARE(clipboard(), QString("Code\tDescription\tValue\tFindings\n"
                                  "C103\tFacility Code\t'=1+1\t\n"
                                  "C104\tManufactured Timestamp\t-12.5\t\n"
                                  "C105\tStamped Year\t'@SUM(A1)\t\n"
                                  "C106\tStamped Month\t' =2\t\n"
                                  "C107\tStamped Mfg Code\t'+x\t\n"));
  }

  void nothingToCopyFromAnEmptyTree() {
    QCOMPARE(contextMenu(QModelIndex()), QStringList({"-&Copy", "-Copy &value", "-Copy all as &table"}));
    QGuiApplication::clipboard()->setText("kept");
    treeView()->setFocus();
    QTest::keyClick(treeView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard(), QString("kept"));
    // A root without fields has a caption and no table; Clear takes both away again.
    parse("<label/>");
    QCOMPARE(contextMenu(root()), QStringList({"&Copy", "-Copy &value", "-Copy all as &table"}));
    parse(kRecord);
    clickRow(field(0));
    clickButton("buttonClear");
    QCOMPARE(contextMenu(QModelIndex()), QStringList({"-&Copy", "-Copy &value", "-Copy all as &table"}));
  }
};

QTEST_MAIN(TestFields)
#include "test_fields.moc"
