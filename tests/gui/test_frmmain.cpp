/*
 * Drives the main window TForm1 through Qt Test, one private slot per behaviour: the first layout,
 * the splitter, the menus, the focus order, the Scintilla editor's bytes, Parse XML into the tree
 * and the status count, the error box, screen-reader text and in-place editing of tree labels.
 * Every slot works on the window held in form and reaches its widgets by object name through
 * WindowTest's accessors. Message boxes are not read from the screen; they are checked through the
 * records kept in answer->boxes. kRecord and kRecordRows are the shared fixture: one record's text
 * and the rows its tree shows.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <Qsci/qsciscintilla.h>

#include "core/xmldocument.h"
#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

// CRLF-separated record with one filled field, one empty field, an element nesting another and a
// comment, so each kind of row appears once.
const char* const kRecord =
    "<?xml version=\"1.0\"?>\r\n<label>\r\n  <C103>ABC</C103>\r\n  <C105/>\r\n"
    "  <group><C106>x</C106></group>\r\n  <!-- checked -->\r\n</label>";

// Rows as visibleRows renders them: indentation gives depth, "+" marks a row with children (a
// childless root shows " label"), an empty field reads BLANK, a field holding an element reads
// ERROR, and the comment's value keeps its own spaces, " checked ".
const QStringList kRecordRows = {
    "+label",         "  +C103 - Facility Code", "     ABC",   "  +C105 - Stamped Year",
    "     BLANK",     "  +group - Not Defined",  "     ERROR", "  +#comment - Not Defined",
    "      checked ",
};

}  // namespace

class TestForm1 : public WindowTest {
  Q_OBJECT

 private slots:
  // Checks the window as it starts, before any input: title, an empty but live document, geometry,
  // fonts, status bar panels, and an empty tree and editor.
  void startsWithItsWindowLaidOut() {
    QCOMPARE(shownTitle(), QString("TARQ 2D Label Parser"));
    QCOMPARE(form->document().expired(), false);
    QVERIFY(form->document().lock()->isEmpty());
    // The height is 472 less the 19-pixel status bar checked below.
    QCOMPARE(form->centralWidget()->size(), QSize(594, 472 - 19));
    QCOMPARE(part<QFrame>("Panel1")->height(), 41);
    QCOMPARE(part<QFrame>("Panel1")->width(), 594);
    struct Control {
      QWidget* widget;
      QRect geometry;
      QString text;
    };
    // Each entry is the expected position, size and caption as x, y, width, height; the loop below
    // compares them one control at a time.
    const Control controls[] = {
        {part<QLabel>("Label2"), {8, 8, 77, 20}, "Raw XML"},
        {button("buttonParse"), {112, 6, 75, 25}, "Parse XML"},
        {button("buttonClear"), {200, 6, 59, 25}, "Clear"},
        {part<QLabel>("Label1"), {336, 8, 98, 20}, "Parsed XML"},
        {button("buttonExpandTree"), {456, 6, 57, 25}, "Expand"},
        {button("buttonCollapse"), {520, 6, 57, 25}, "Collapse"},
    };
    for (const Control& c : controls) {
      QCOMPARE(c.widget->pos(), c.geometry.topLeft());
      QCOMPARE(c.widget->height(), c.geometry.height());
      // A label grows to its caption when the font that stands in is wider.
      if (qobject_cast<QLabel*>(c.widget))
        QCOMPARE(c.widget->width(), std::max(c.geometry.width(), c.widget->sizeHint().width()));
      else
        QCOMPARE(c.widget->width(), c.geometry.width());
      const auto* label = qobject_cast<QLabel*>(c.widget);
      // The table holds only labels and buttons, so anything that is not a QLabel can be read as a
      // QPushButton.
      const QString text = label ? label->text() : static_cast<QPushButton*>(c.widget)->text();
      QCOMPARE(text, c.text);
    }
    for (QLabel* label : {part<QLabel>("Label1"), part<QLabel>("Label2")}) {
      QVERIFY(label->font().bold());
      QCOMPARE(label->font().pixelSize(), 16);
    }
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->font().family(), QString("MS Sans Serif"));
    QCOMPARE(memo()->width(), 305);
    QCOMPARE(memo()->height(), 412);
    QCOMPARE(part<QSplitter>("Splitter1")->handleWidth(), 3);
    // The tree starts where the 305-wide editor and the 3-wide handle end, at 308.
    QCOMPARE(treeView()->geometry().left(), 305 + 3);
    QCOMPARE(treeView()->size(), QSize(286, 412));
    QCOMPARE(form->statusBar()->height(), 19);
    QCOMPARE(part<QLabel>("StatusNotice")->width(), 250);
    QCOMPARE(part<QLabel>("StatusVersion")->width(), 150);
    // Only a lower bound, because the count panel may widen to fit its text.
    QVERIFY(part<QLabel>("StatusCount")->width() >= 50);
    QCOMPARE(part<QLabel>("StatusVersion")->text(), QString("Version 1.0.1"));
    QVERIFY(part<QLabel>("StatusVersion")->alignment() & Qt::AlignHCenter);
    QVERIFY(part<QLabel>("StatusCount")->alignment() & Qt::AlignLeft);
    QCOMPARE(count(), QString("0 elements"));
    QVERIFY(!part<QLabel>("StatusNotice")->text().isEmpty());
    QCOMPARE(treeView()->model()->rowCount(), 0);
    QVERIFY(memo()->isEmptyText());
  }

  // dragTo presses the handle, moves it so its left edge lands at x, releases, and returns the
  // editor pane's width. Resize is not opaque, so the size is applied on release. 200 and 40 are
  // kept as given, 25 is below the 30 minimum and collapses the pane to 0, and 120 reopens it.
  void splitterKeepsTheEditorAtLeastThirtyWideOrShut() {
    QCOMPARE(memo()->minimumWidth(), 30);
    QVERIFY(part<QSplitter>("Splitter1")->isCollapsible(0));
    QVERIFY(!part<QSplitter>("Splitter1")->opaqueResize());
    QSplitterHandle* handle = part<QSplitter>("Splitter1")->handle(1);
    const QPoint grip(1, handle->height() / 2);
    auto dragTo = [&](int x) {
      QTest::mousePress(handle, Qt::LeftButton, {}, grip);
      QTest::mouseMove(handle, grip + QPoint(x - handle->x(), 0));
      QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(x - handle->x(), 0));
      return part<QSplitter>("Splitter1")->sizes().first();
    };
    QCOMPARE(dragTo(200), 200);
    QCOMPARE(dragTo(40), 40);
    QCOMPARE(dragTo(25), 0);
    QCOMPARE(dragTo(120), 120);
  }

  void menuHoldsItsItemsWithoutShortcuts() {
    const QList<QAction*> bar = form->menuBar()->actions();
    QCOMPARE(bar.size(), 5);  // File, About, then Find, Compare and Records (their own tests tell their items)
    QCOMPARE(bar[2]->menu(), part<QMenu>("menuFind"));
    QCOMPARE(bar[3]->menu(), part<QMenu>("menuCompare"));
    QCOMPARE(bar[4]->menu(), part<QMenu>("menuRecords"));
    QCOMPARE(bar[0]->text(), QString("F&ile"));
    QCOMPARE(bar[0]->menu(), part<QMenu>("Op"));
    QCOMPARE(bar[1], action("About1"));
    QCOMPARE(action("About1")->text(), QString("About"));
    QStringList items;
    for (QAction* a : part<QMenu>("Op")->actions()) {
      items << a->text();
      QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(items, QStringList({"&Open", "&Save as...", "E&xit"}));
  }

  void focusMovesInItsOrder() {
    QCOMPARE(QApplication::focusWidget(), memo());
    QList<QWidget*> order;
    QWidget* w = memo();
    // Steps along the focus chain, passing over widgets that take no focus or are hidden, until it
    // has six.
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
      while (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) w = w->nextInFocusChain();
      order << w;
    }
    QCOMPARE(order, QList<QWidget*>({memo(), treeView(), button("buttonParse"), button("buttonClear"),
                                     button("buttonExpandTree"), button("buttonCollapse")}));
    QTest::keyClick(memo(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), treeView());
    // Tab moves focus out of the editor and leaves no character in it.
    QVERIFY2(memo()->isEmptyText(), "Tab inserts nothing");
  }

  void editorTakesTypedTextAsUtf8WithCrLf() {
    QsciScintilla* editor = memo();
    QCOMPARE(editor->eolMode(), QsciScintilla::EolWindows);
    QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
    QVERIFY(editor->isUtf8());
    QVERIFY(!editor->isReadOnly());
    // Both editor scrollbars are turned off, so the editor reports 0 for each.
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETVSCROLLBAR), 0L);
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), 0L);
    QTest::keyClicks(editor, "<a>");
    // The two-byte UTF-8 character goes in through typeText, and Return must add CR LF, so the
    // stored bytes are exactly those typed.
    typeText(editor, QString::fromUtf8("\xC3\xA9"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "</a>");
    QCOMPARE(editorBytes(), std::string("<a>\xC3\xA9\r\n</a>"));
  }

  void aSetTextWrapsItsLongLinesAndHidesNone() {
    std::string text = "<label>\r\n";
    for (int i = 0; i < 2000; ++i) text += "  <C103>" + std::to_string(i) + "</C103>\r\n";
    text += "  <C104>" + std::string(400, 'x') + "</C104>\r\n</label>";
    setEditorBytes(text);
    QsciScintilla* editor = memo();
    QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETALLLINESVISIBLE), 1L);
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_GETFOLDEXPANDED, 0UL), 1L);
    QVERIFY(editor->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, 2001UL) > 1);
    QCOMPARE(editor->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, 2000UL), 1L);
    QCOMPARE(editorBytes(), text);
  }

  void parseShowsEveryChildWithItsDescriptionAndValue() {
    // The count of 4 is the root's four children: C103, C105, group and the comment.
    parse(kRecord);
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    QCOMPARE(count(), QString("4 elements"));
    QCOMPARE(QApplication::focusWidget(), memo());
    QVERIFY(answer->boxes.empty());
    // The same text again gives the same tree, built afresh.
    clickButton("buttonParse");
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    QCOMPARE(count(), QString("4 elements"));
  }

  // A long day of Parse XML in one window: records of new names, more than one parser
  // context's worth, and every one of them parses.
  void parsesADayOfRecordsWithNewNames() {
    form = std::make_unique<TForm1>(nullptr, 16 * 1024);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    for (int record = 0; record < 60; ++record) {
      std::string text = "<Label>";
      for (int field = 0; field < 20; ++field) {
        // A name such as R12F7 followed by 20 n's is 25 characters, so each field "<name>v</name>"
        // is 56 bytes and twenty of them come to about 1.1 KB a record.
        const std::string name = "R" + std::to_string(record) + "F" + std::to_string(field) + std::string(20, 'n');
        text += "<" + name + ">v</" + name + ">";
      }
      parse(text + "</Label>");
      QCOMPARE(count(), QString("20 elements"));
    }
    QVERIFY(answer->boxes.empty());
    // About 1 KB a record: a context reads some 16 of them.
    QVERIFY(form->document().lock()->parserContext().contextsStarted() >= 3);
  }

  void countReadsTheSameForOneOrNone() {
    parse("<label><C103>ABC</C103></label>");
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  +C103 - Facility Code", "     ABC"}));
    // The wording stays "elements" even for one, and a root with no children gives "0 elements".
    QCOMPARE(count(), QString("1 elements"));
    parse("<label/>");
    QCOMPARE(visibleRows(*treeView()), QStringList({" label"}));
    QCOMPARE(count(), QString("0 elements"));
  }

  void parseOfAnEmptyEditorAsksForAFile() {
    // Focus is put on the tree first, so the later check shows that the box sends focus back to
    // the editor.
    treeView()->setFocus();
    clickButton("buttonParse");
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    const ShownBox& box = answer->boxes.front();
    QCOMPARE(box.text, QString("Please load a file to parse."));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.title, QString("TARQ Label Parser"));
    QCOMPARE(box.buttons, QStringList({"OK"}));
    QCOMPARE(QApplication::focusWidget(), memo());
    // A line break alone is text: it is parsed, and fails.
    setEditorBytes("\r\n");
    clickButton("buttonParse");
    QCOMPARE(answer->boxes.size(), std::size_t(2));
    QCOMPARE(answer->boxes.back().icon, QMessageBox::Critical);
  }

  void parseFailureShowsTheErrorBoxAndKeepsTheTree() {
    parse(kRecord);
    treeView()->setFocus();
    setEditorBytes("<label>\r\n<C103>ABC</C104>\r\n</label>");
    // Unlike clickButton, click() leaves focus on the tree, so the test can check that a failure
    // does not move it.
    button("buttonParse")->click();  // as a shortcut would: the focus stays where it is
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    const ShownBox& box = answer->boxes.front();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString("TARQ Label Parser"));
    QCOMPARE(box.buttons, QStringList({"OK"}));
    // The message ends with CR LF, the one-based line number, the offending line's text and a
    // period.
    QVERIFY2(box.text.endsWith("\r\nLine: 2\r\n<C103>ABC</C104>."), qPrintable(box.text));
    QVERIFY(box.text.contains("mismatch"));
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    QCOMPARE(count(), QString("4 elements"));
    QCOMPARE(QApplication::focusWidget(), treeView());
    // The failed parse empties the document, while the tree and the count still show the last
    // record that parsed.
    QVERIFY(form->document().lock()->isEmpty());
    int line = -1, index = -1;
    memo()->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    // On that line, "<C103>" is 6 characters, "ABC" 3 and "</C104>" 7, so column 16 is its end.
    QCOMPARE(index, 16);  // the column the parser names: just after the tag that does not match
    // Corrected text parses normally again.
    parse("<label><C104>2024</C104></label>");
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  +C104 - Manufactured Timestamp", "     2024"}));
  }

  void failureLineIsCutAtFortyCharacters() {
    const std::string longLine = "<C103>" + std::string(60, 'x') + "</C104>";
    parse("<label>" + longLine + "</label>");
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    const QString text = answer->boxes.front().text;
    QVERIFY2(text.endsWith("\r\nLine: 1\r\n" + QString::fromStdString(("<label>" + longLine).substr(0, 40)) + "."),
             qPrintable(text));
  }

  void anyTextGivesATreeOrTheErrorBox() {
    const std::string texts[] = {
        std::string("\0\0\0", 3),
        "\xFF\xFE\xFD",
        "<",
        "<<<<>>>>",
        "<a>\xC3</a>",
        "&amp;",
        "]]>",
        "<!DOCTYPE a SYSTEM 'http://127.0.0.1:9/x.dtd'><a/>",
    };
    for (const std::string& text : texts) {
      answer->boxes.clear();
      parse(text);
      // A shown tree means exactly one root row; a box counts only when exactly one box was shown
      // and it carries the Critical icon.
      const bool tree = treeView()->model()->rowCount() == 1;
      const bool box = answer->boxes.size() == 1 && answer->boxes.front().icon == QMessageBox::Critical;
      // The check passes when at least one of the two holds for each input; the input's bytes
      // label any failure.
      QVERIFY2(tree != box || (tree && box), text.c_str());
    }
  }

  void screenReadersReadTheRowsAndTheControls() {
    parse(kRecord);
    // Collapse leaves only the root expanded, so every field row reports itself as collapsed.
    button("buttonCollapse")->click();
    // Without this the accessible tree could list no rows yet.
    QApplication::processEvents();  // the view lays out its rows when it is idle
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(treeView());
    QVERIFY(tree);
    QCOMPARE(tree->role(), QAccessible::Tree);
    QStringList rows;
    for (int i = 0; i < tree->childCount(); ++i) {
      QAccessibleInterface* cell = tree->child(i);
      // The accessible tree also lists cells that are not tree items, and those are skipped.
      if (!cell || cell->role() != QAccessible::TreeItem) continue;
      const QAccessible::State state = cell->state();
      // Each row reads as its accessible name plus a tag for its expanded or collapsible state,
      // none for a leaf.
      rows << cell->text(QAccessible::Name) + (state.expanded ? " [expanded]" : state.expandable ? " [collapsed]" : "");
    }
    QCOMPARE(rows,
             QStringList({"label [expanded]", "C103 - Facility Code [collapsed]", "C105 - Stamped Year [collapsed]",
                          "group - Not Defined [collapsed]", "#comment - Not Defined [collapsed]"}));
    // A button and a status panel must each expose a non-empty accessible name.
    for (QWidget* w :
         {static_cast<QWidget*>(button("buttonParse")), static_cast<QWidget*>(part<QLabel>("StatusCount"))}) {
      QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
      QVERIFY(control);
      QVERIFY(!control->text(QAccessible::Name).isEmpty());
    }
  }

  void treeLabelsCanBeEditedInPlace() {
    parse(kRecord);
    const QModelIndex root = treeView()->model()->index(0, 0);
    // The root label must be editable through the model and through the view's edit key, and a new
    // text must read back.
    QVERIFY(treeView()->model()->flags(root) & Qt::ItemIsEditable);
    QVERIFY(treeView()->editTriggers() & QAbstractItemView::EditKeyPressed);
    QVERIFY(treeView()->model()->setData(root, "renamed"));
    QCOMPARE(root.data().toString(), QString("renamed"));
    // Indentation of 19 pixels with decoration at the root.
    QCOMPARE(treeView()->indentation(), 19);
    QVERIFY(treeView()->rootIsDecorated());
  }
};

QTEST_MAIN(TestForm1)
#include "test_frmmain.moc"
