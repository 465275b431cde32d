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

const char* const kRecord =
    "<?xml version=\"1.0\"?>\r\n<label>\r\n  <C103>ABC</C103>\r\n  <C105/>\r\n"
    "  <group><C106>x</C106></group>\r\n  <!-- checked -->\r\n</label>";

const QStringList kRecordRows = {
    "+label",         "  +C103 - Facility Code", "     ABC",   "  +C105 - Stamped Year",
    "     BLANK",     "  +group - Not Defined",  "     ERROR", "  +#comment - Not Defined",
    "      checked ",
};

// Types characters that have no key of their own, as an input method would.
std::string editorBytes(const tarq::gui::RawTextEditor& memo) { return std::string(memo.rawBytes().bytes()); }

void setEditorBytes(tarq::gui::RawTextEditor& memo, const std::string& utf8) {
  memo.setEditorText(tarq::rawtext::EditorText{utf8, tarq::rawtext::Encoding::Utf8});
}

}  // namespace

class TestForm1 : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;
  std::unique_ptr<Answerer> answer;
  std::unique_ptr<QTemporaryDir> dir;

  QString path(const QString& name) const { return dir->filePath(name); }
  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void parse(const std::string& text) {
    setEditorBytes(*form->Memo1, text);
    click(form->buttonParse);
  }
  QString count() const { return form->StatusCount->text(); }

 private slots:
  void initTestCase() { tarq::gui::setUpApplication(); }

  void init() {
    answer = std::make_unique<Answerer>();
    dir = std::make_unique<QTemporaryDir>();
    form = showActiveForm();
    QVERIFY(form);
  }

  void cleanup() {
    form.reset();
    answer.reset();
    dir.reset();
  }

  void startsWithItsWindowLaidOut() {
    QCOMPARE(form->windowTitle(), QString("TARQ 2D Label Parser"));
    QCOMPARE(form->LabelDocument != nullptr, true);
    QVERIFY(form->LabelDocument->isEmpty());
    QCOMPARE(form->centralWidget()->size(), QSize(594, 472 - 19));
    QCOMPARE(form->Panel1->height(), 41);
    QCOMPARE(form->Panel1->width(), 594);
    struct Control {
      QWidget* widget;
      QRect geometry;
      QString text;
    };
    const Control controls[] = {
        {form->Label2, {8, 8, 77, 20}, "Raw XML"},
        {form->buttonParse, {112, 6, 75, 25}, "Parse XML"},
        {form->buttonClear, {200, 6, 59, 25}, "Clear"},
        {form->Label1, {336, 8, 98, 20}, "Parsed XML"},
        {form->buttonExpandTree, {456, 6, 57, 25}, "Expand"},
        {form->buttonCollapse, {520, 6, 57, 25}, "Collapse"},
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
      const QString text = label ? label->text() : static_cast<QPushButton*>(c.widget)->text();
      QCOMPARE(text, c.text);
    }
    for (QLabel* label : {form->Label1, form->Label2}) {
      QVERIFY(label->font().bold());
      QCOMPARE(label->font().pixelSize(), 16);
    }
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->font().family(), QString("MS Sans Serif"));
    QCOMPARE(form->Memo1->width(), 305);
    QCOMPARE(form->Memo1->height(), 412);
    QCOMPARE(form->Splitter1->handleWidth(), 3);
    QCOMPARE(form->TreeView->geometry().left(), 305 + 3);
    QCOMPARE(form->TreeView->size(), QSize(286, 412));
    QCOMPARE(form->statusBar()->height(), 19);
    QCOMPARE(form->StatusNotice->width(), 250);
    QCOMPARE(form->StatusVersion->width(), 150);
    QVERIFY(form->StatusCount->width() >= 50);
    QCOMPARE(form->StatusVersion->text(), QString("Version 1.0.1"));
    QVERIFY(form->StatusVersion->alignment() & Qt::AlignHCenter);
    QVERIFY(form->StatusCount->alignment() & Qt::AlignLeft);
    QCOMPARE(count(), QString("0 elements"));
    QVERIFY(!form->StatusNotice->text().isEmpty());
    QCOMPARE(form->TreeView->model()->rowCount(), 0);
    QVERIFY(form->Memo1->isEmptyText());
  }

  void splitterKeepsTheEditorAtLeastThirtyWideOrShut() {
    QCOMPARE(form->Memo1->minimumWidth(), 30);
    QVERIFY(form->Splitter1->isCollapsible(0));
    QVERIFY(!form->Splitter1->opaqueResize());
    QSplitterHandle* handle = form->Splitter1->handle(1);
    const QPoint grip(1, handle->height() / 2);
    auto dragTo = [&](int x) {
      QTest::mousePress(handle, Qt::LeftButton, {}, grip);
      QTest::mouseMove(handle, grip + QPoint(x - handle->x(), 0));
      QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(x - handle->x(), 0));
      return form->Splitter1->sizes().first();
    };
    QCOMPARE(dragTo(200), 200);
    QCOMPARE(dragTo(40), 40);
    QCOMPARE(dragTo(25), 0);
    QCOMPARE(dragTo(120), 120);
  }

  void menuHoldsItsItemsWithoutShortcuts() {
    const QList<QAction*> bar = form->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QString("F&ile"));
    QCOMPARE(bar[0]->menu(), form->Op);
    QCOMPARE(bar[1], form->About1);
    QCOMPARE(form->About1->text(), QString("About"));
    QStringList items;
    for (QAction* a : form->Op->actions()) {
      items << a->text();
      QVERIFY(a->shortcut().isEmpty());
    }
    QCOMPARE(items, QStringList({"&Open", "&Save as...", "E&xit"}));
  }

  void focusMovesInItsOrder() {
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    QList<QWidget*> order;
    QWidget* w = form->Memo1;
    for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
      while (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) w = w->nextInFocusChain();
      order << w;
    }
    QCOMPARE(order, QList<QWidget*>({form->Memo1, form->TreeView, form->buttonParse, form->buttonClear,
                                     form->buttonExpandTree, form->buttonCollapse}));
    QTest::keyClick(form->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->TreeView);
    QVERIFY2(form->Memo1->isEmptyText(), "Tab inserts nothing");
  }

  void editorTakesTypedTextAsUtf8WithCrLf() {
    QsciScintilla* memo = form->Memo1;
    QCOMPARE(memo->eolMode(), QsciScintilla::EolWindows);
    QCOMPARE(memo->wrapMode(), QsciScintilla::WrapWord);
    QVERIFY(memo->isUtf8());
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->SendScintilla(QsciScintilla::SCI_GETVSCROLLBAR), 0L);
    QCOMPARE(memo->SendScintilla(QsciScintilla::SCI_GETHSCROLLBAR), 0L);
    QTest::keyClicks(memo, "<a>");
    typeText(memo, QString::fromUtf8("\xC3\xA9"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "</a>");
    QCOMPARE(editorBytes(*form->Memo1), std::string("<a>\xC3\xA9\r\n</a>"));
  }

  void aSetTextWrapsItsLongLinesAndHidesNone() {
    std::string text = "<label>\r\n";
    for (int i = 0; i < 2000; ++i) text += "  <C103>" + std::to_string(i) + "</C103>\r\n";
    text += "  <C104>" + std::string(400, 'x') + "</C104>\r\n</label>";
    setEditorBytes(*form->Memo1, text);
    QsciScintilla* memo = form->Memo1;
    QCOMPARE(memo->wrapMode(), QsciScintilla::WrapWord);
    QCOMPARE(memo->SendScintilla(QsciScintilla::SCI_GETALLLINESVISIBLE), 1L);
    QCOMPARE(memo->SendScintilla(QsciScintilla::SCI_GETFOLDEXPANDED, 0UL), 1L);
    QVERIFY(memo->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, 2001UL) > 1);
    QCOMPARE(memo->SendScintilla(QsciScintilla::SCI_WRAPCOUNT, 2000UL), 1L);
    QCOMPARE(editorBytes(*form->Memo1), text);
  }

  void parseShowsEveryChildWithItsDescriptionAndValue() {
    parse(kRecord);
    QCOMPARE(visibleRows(*form->TreeView), kRecordRows);
    QCOMPARE(count(), QString("4 elements"));
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    QVERIFY(answer->boxes.empty());
    // The same text again gives the same tree, built afresh.
    click(form->buttonParse);
    QCOMPARE(visibleRows(*form->TreeView), kRecordRows);
    QCOMPARE(count(), QString("4 elements"));
  }

  void countReadsTheSameForOneOrNone() {
    parse("<label><C103>ABC</C103></label>");
    QCOMPARE(visibleRows(*form->TreeView), QStringList({"+label", "  +C103 - Facility Code", "     ABC"}));
    QCOMPARE(count(), QString("1 elements"));
    parse("<label/>");
    QCOMPARE(visibleRows(*form->TreeView), QStringList({" label"}));
    QCOMPARE(count(), QString("0 elements"));
  }

  void parseOfAnEmptyEditorAsksForAFile() {
    form->TreeView->setFocus();
    click(form->buttonParse);
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    const ShownBox& box = answer->boxes.front();
    QCOMPARE(box.text, QString("Please load a file to parse."));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.title, QString("TARQ Label Parser"));
    QCOMPARE(box.buttons, QStringList({"OK"}));
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    // A line break alone is text: it is parsed, and fails.
    setEditorBytes(*form->Memo1, "\r\n");
    click(form->buttonParse);
    QCOMPARE(answer->boxes.size(), std::size_t(2));
    QCOMPARE(answer->boxes.back().icon, QMessageBox::Critical);
  }

  void parseFailureShowsTheErrorBoxAndKeepsTheTree() {
    parse(kRecord);
    form->TreeView->setFocus();
    setEditorBytes(*form->Memo1, "<label>\r\n<C103>ABC</C104>\r\n</label>");
    form->buttonParse->click();  // as a shortcut would: the focus stays where it is
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    const ShownBox& box = answer->boxes.front();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString("TARQ Label Parser"));
    QCOMPARE(box.buttons, QStringList({"OK"}));
    QVERIFY2(box.text.endsWith("\r\nLine: 2\r\n<C103>ABC</C104>."), qPrintable(box.text));
    QVERIFY(box.text.contains("mismatch"));
    QCOMPARE(visibleRows(*form->TreeView), kRecordRows);
    QCOMPARE(count(), QString("4 elements"));
    QCOMPARE(QApplication::focusWidget(), form->TreeView);
    QVERIFY(form->LabelDocument->isEmpty());
    int line = -1, index = -1;
    form->Memo1->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    QCOMPARE(index, 0);
    // Corrected text parses normally again.
    parse("<label><C104>2024</C104></label>");
    QCOMPARE(visibleRows(*form->TreeView), QStringList({"+label", "  +C104 - Manufactured Timestamp", "     2024"}));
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
      const bool tree = form->TreeView->model()->rowCount() == 1;
      const bool box = answer->boxes.size() == 1 && answer->boxes.front().icon == QMessageBox::Critical;
      QVERIFY2(tree != box || (tree && box), text.c_str());
    }
  }

  void screenReadersReadTheRowsAndTheControls() {
    parse(kRecord);
    form->buttonCollapse->click();
    QApplication::processEvents();  // the view lays out its rows when it is idle
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(form->TreeView);
    QVERIFY(tree);
    QCOMPARE(tree->role(), QAccessible::Tree);
    QStringList rows;
    for (int i = 0; i < tree->childCount(); ++i) {
      QAccessibleInterface* cell = tree->child(i);
      if (!cell || cell->role() != QAccessible::TreeItem) continue;
      const QAccessible::State state = cell->state();
      rows << cell->text(QAccessible::Name) + (state.expanded ? " [expanded]" : state.expandable ? " [collapsed]" : "");
    }
    QCOMPARE(rows,
             QStringList({"label [expanded]", "C103 - Facility Code [collapsed]", "C105 - Stamped Year [collapsed]",
                          "group - Not Defined [collapsed]", "#comment - Not Defined [collapsed]"}));
    for (QWidget* w : {static_cast<QWidget*>(form->buttonParse), static_cast<QWidget*>(form->StatusCount)}) {
      QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
      QVERIFY(control);
      QVERIFY(!control->text(QAccessible::Name).isEmpty());
    }
  }

  void treeLabelsCanBeEditedInPlace() {
    parse(kRecord);
    const QModelIndex root = form->TreeView->model()->index(0, 0);
    QVERIFY(form->TreeView->model()->flags(root) & Qt::ItemIsEditable);
    QVERIFY(form->TreeView->editTriggers() & QAbstractItemView::EditKeyPressed);
    QVERIFY(form->TreeView->model()->setData(root, "renamed"));
    QCOMPARE(root.data().toString(), QString("renamed"));
    QCOMPARE(form->TreeView->indentation(), 19);
    QVERIFY(form->TreeView->rootIsDecorated());
  }
};

QTEST_MAIN(TestForm1)
#include "test_frmmain.moc"
