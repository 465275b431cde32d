// What the window puts where the user is already looking: the count of findings and the
// record's attributes in the root's tool tip, a field's markup and attributes in its rows' tips
// and its Copy value, "No findings" beside the cursor, the field's line marked in the editor,
// F5 for Parse XML, Alt letters on the question's buttons, Copy all as table of the fields shown.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include "gui/frmMain.h"
#include "gui/messageboxes.h"
#include "gui/rawtexteditor.h"
#include "gui/unsavedwork.h"
#include "guitestsupport.h"

namespace {

using Sci = QsciScintilla;

// C103 (line 2) with an attribute; C105 (line 3) holds markup; c104 (line 4) is not known.
const std::string kRecord =
    "<label id=\"7\" rev='B'>\r\n"
    "<C103 unit=\"mm\">F1</C103>\r\n"
    "<C105 a=\"1\"><y>2024</y>\r\n<z/></C105>\r\n"
    "<c104>x</c104>\r\n"
    "</label>";

const std::string kClean = "<label>\r\n<C103>F1</C103>\r\n</label>";

QString plain(const QVariant& richText) { return QTextDocumentFragment::fromHtml(richText.toString()).toPlainText(); }

}  // namespace

class TestAtHand : public WindowTest {
  Q_OBJECT

  QAbstractItemModel* model() const { return treeView()->model(); }
  QModelIndex root() const { return model()->index(0, 0); }
  QModelIndex field(int row) const { return model()->index(row, 0, root()); }
  QModelIndex value(int row) const { return model()->index(0, 0, field(row)); }
  QString tip(const QModelIndex& index) const { return plain(index.data(Qt::ToolTipRole)); }
  int cursorLine() const {
    int line = -1, index = -1;
    memo()->getCursorPosition(&line, &index);
    return line;
  }
  QString shownTip() const { return QToolTip::isVisible() ? QToolTip::text() : QString(); }
  void pressOnEditor(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    memo()->setFocus();
    QTest::keyClick(memo(), Qt::Key(key), modifiers);
  }

 private slots:
  void f5ParsesAndF8WithNoFindingSaysSoBesideTheCursor() {
    setEditorBytes(kClean);
    pressOnEditor(Qt::Key_F5);
    QCOMPARE(count(), QString("1 elements"));
    QCOMPARE(tip(root()), QString("No findings"));
    QToolTip::hideText();
    pressOnEditor(Qt::Key_F8);
    QCOMPARE(shownTip(), QString("No findings"));
    QVERIFY(answer->boxes.empty());
    QCOMPARE(QApplication::focusWidget(), memo());
    // An empty tree has no findings either.
    clickButton("buttonClear");
    QToolTip::hideText();
    pressOnEditor(Qt::Key_F8);
    QCOMPARE(shownTip(), QString("No findings"));
  }

  void theRootAndTheFieldsTellWhatTheTreeDoesNotShow() {
    parse(kRecord);
    QCOMPARE(tip(root()), QString("2 findings\nid=\"7\"\nrev=\"B\""));
    QCOMPARE(tip(field(0)), QString("unit=\"mm\""));
    QCOMPARE(tip(field(1)), QString("a=\"1\"\nC105 holds markup, not one value"));
    QCOMPARE(tip(value(1)), QString("<y>2024</y>\n<z/>"));
    QCOMPARE(tip(value(0)), QString("F1"));
    // Copy value gives the markup of a field that holds some, the value of any other.
    treeView()->setCurrentIndex(field(1));
    action("copyValueAction")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("<y>2024</y>\r\n<z/>"));
    treeView()->setCurrentIndex(value(0));
    action("copyValueAction")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("F1"));
    // Once the text is edited it is no longer the one parsed: nothing is read from it.
    memo()->setCursorPosition(0, 0);
    QTest::keyClicks(memo(), " ");
    QCOMPARE(tip(root()), QString("2 findings"));
    QCOMPARE(tip(value(1)), QString("ERROR"));
    QVERIFY(model()->data(field(0), Qt::ToolTipRole).isNull());
    // Parsed again, it is.
    pressOnEditor(Qt::Key_F5);
    QCOMPARE(tip(value(1)), QString("<y>2024</y>\n<z/>"));
  }

  void aLongMarkupIsCutInItsTip() {
    std::string inner;
    while (inner.size() < 9000) inner += "<a>0123456789</a>";
    parse("<label><C105>" + inner + "</C105></label>");
    const QString shown = tip(value(0));
    QCOMPARE(shown.size(), 4001);
    QVERIFY(shown.endsWith(QChar(0x2026)));
    treeView()->setCurrentIndex(value(0));
    action("copyValueAction")->trigger();  // the copy is whole
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(inner));
  }

  void theFieldF8SelectsStaysMarkedInTheEditor() {
    parse(kRecord);
    QCOMPARE(memo()->SendScintilla(Sci::SCI_GETCARETLINEVISIBLE), 1L);
    pressOnEditor(Qt::Key_F8);
    QCOMPARE(treeView()->currentIndex(), field(1));
    QCOMPARE(QApplication::focusWidget(), memo());
    QCOMPARE(cursorLine(), 2);  // the marked line is the cursor's: C105's
    pressOnEditor(Qt::Key_F8);
    QCOMPARE(cursorLine(), 4);
  }

  void copyAllAsTableCopiesTheFieldsShown() {
    parse(kRecord);
    QTest::keyClick(memo(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(part<QLineEdit>("filterEdit"), "C103");
    // The filter waits for a pause in typing.
    QTRY_COMPARE_WITH_TIMEOUT(treeView()->model()->rowCount(treeView()->model()->index(0, 0)), 1, 30000);
    action("copyTableAction")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Code\tDescription\tValue\tFindings\n"
                                                           "C103\tFacility Code\tF1\t\n"));
  }

  void theQuestionsButtonsAnswerToTheirAltLetters() {
    const Qt::Key keys[] = {Qt::Key_D, Qt::Key_C};
    for (const Qt::Key key : keys) {
      parse(kClean);
      QTest::keyClicks(memo(), "x");
      QVERIFY(tarq::gui::isTextEdited(*memo()));
      QStringList letters;
      tarq::gui::setMessageBoxHook([key, &letters](QMessageBox& box) {
        // The button whose Alt letter is pressed: Qt gives a caption's "&" letter its key.
        for (QAbstractButton* b : box.buttons()) {
          letters << b->shortcut().toString();
          if (b->shortcut() == QKeySequence(Qt::ALT | key)) b->click();
        }
      });
      clickButton("buttonClear");
      tarq::gui::setMessageBoxHook({});
      letters.sort();  // the platform orders the buttons
      QCOMPARE(letters, QStringList({"Alt+C", "Alt+D", "Alt+S"}));
      // Alt+D discards the text; Alt+C cancels and keeps it.
      QCOMPARE(memo()->isEmptyText(), key == Qt::Key_D);
    }
    answer.reset();  // its hook again, for the window's cleanup
    answer = std::make_unique<Answerer>();
  }
};

QTEST_MAIN(TestAtHand)
#include "test_athand.moc"
