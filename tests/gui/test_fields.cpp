// What the window shows of a parsed record's fields: a field with findings shows a warning
// mark, its findings as tool tip and accessible description.
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeView>

#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

using Sci = QsciScintilla;

// Fields: C103 (line 3, no finding), c104 (4), C311 (5, two findings), a comment and a
// second C103 on line 6 after characters of two bytes, C105 (7) with a tab and a line break.
const std::string kRecord =
    "<?xml version=\"1.0\"?>\r\n"
    "<label>\r\n"
    "  <C103>F1</C103>\r\n"
    "  <c104>2024</c104>\r\n"
    "  <C311><a/></C311>\r\n"
    "  <!-- \xC3\xA9t\xC3\xA9 --><C103>F2</C103>\r\n"
    "  <C105>a&#9;b&#13;&#10;c</C105>\r\n"
    "</label>";

const QString kC104Finding = "c104 is not a known code; did you mean C104?";
const QString kC311Findings = "C311 must be blank but holds markup\nC311 holds markup, not one value";
const QString kC103Finding = "C103 is given again; the first one is on line 3";

void setEditorBytes(tarq::gui::RawTextEditor& memo, const std::string& utf8) {
  memo.setEditorText(tarq::rawtext::EditorText{utf8, tarq::rawtext::Encoding::Utf8});
}

}  // namespace

class TestFields : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;
  std::unique_ptr<Answerer> answer;

  QAbstractItemModel* model() const { return form->TreeView->model(); }
  QModelIndex root() const { return model()->index(0, 0); }
  QModelIndex field(int i) const { return model()->index(i, 0, root()); }
  QModelIndex value(int i) const { return model()->index(0, 0, field(i)); }
  void parse(const std::string& text) {
    setEditorBytes(*form->Memo1, text);
    QTest::mouseClick(form->buttonParse, Qt::LeftButton);
  }
  // The tool tip shown over a row, as the user reads it; empty when none is shown.
  QString toolTipOver(const QModelIndex& index) {
    const QPoint at = form->TreeView->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, at, form->TreeView->viewport()->mapToGlobal(at));
    QApplication::sendEvent(form->TreeView->viewport(), &event);
    if (!event.isAccepted() || !QToolTip::isVisible()) return QString();  // a tip shown before fades out
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
  }
  // The rows a screen reader finds in the tree, each with its name and description.
  QMap<QString, QString> accessibleDescriptions() {
    QApplication::processEvents();  // the view lays out its rows when it is idle
    QMap<QString, QString> rows;
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(form->TreeView);
    for (int i = 0; tree && i < tree->childCount(); ++i) {
      QAccessibleInterface* cell = tree->child(i);
      if (cell && cell->role() == QAccessible::TreeItem)
        rows.insert(cell->text(QAccessible::Name), cell->text(QAccessible::Description));
    }
    return rows;
  }

 private slots:
  void initTestCase() { tarq::gui::setUpApplication(); }

  void init() {
    answer = std::make_unique<Answerer>();
    form = showActiveForm();
    QVERIFY(form);
  }

  void cleanup() {
    form.reset();
    answer.reset();
  }

  void aFieldWithFindingsShowsAWarningMarkAndItsFindings() {
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    parse(kRecord);
    QVERIFY(answer->boxes.empty());
    // The captions and levels stay as they were.
    QCOMPARE(allCaptions(*form->TreeView),
             QStringList({"label", "C103 - Facility Code", "F1", "c104 - Not Defined", "2024", "C311 - Must be blank",
                          "ERROR", "#comment - Not Defined", "\xC3\xA9t\xC3\xA9", "C103 - Facility Code", "F2",
                          "C105 - Stamped Year", "a\tb\r\nc"}));
    const QImage warning = form->TreeView->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16).toImage();
    struct Row {
      QModelIndex index;
      QString findings;  // one a line; empty for none
    };
    const Row rows[] = {
        {root(), ""},
        {field(0), ""},  // no finding
        {value(0), ""},
        {field(1), kC104Finding},  // one
        {value(1), ""},
        {field(2), kC311Findings},  // two
        {value(2), ""},
        {field(3), ""},  // a comment
        {field(4), kC103Finding},
    };
    for (const Row& row : rows) {
      const QVariant mark = row.index.data(Qt::DecorationRole);
      QVERIFY2(mark.isValid() == !row.findings.isEmpty(), qPrintable(row.index.data().toString()));
      if (mark.isValid()) QCOMPARE(mark.value<QIcon>().pixmap(16, 16).toImage(), warning);
      QCOMPARE(toolTipOver(row.index), row.findings);
      QCOMPARE(row.index.data(Qt::AccessibleDescriptionRole).toString(), row.findings);
    }
    // A screen reader reads the findings as each field's description.
    const QMap<QString, QString> read = accessibleDescriptions();
    QCOMPARE(read.value("c104 - Not Defined"), kC104Finding);
    QCOMPARE(read.value("C311 - Must be blank"), kC311Findings);
    QCOMPARE(read.value("C105 - Stamped Year"), QString());
    QCOMPARE(read.value("label"), QString());
    // The mark fits its row.
    QVERIFY(form->TreeView->iconSize().height() <= form->TreeView->visualRect(field(1)).height());
  }

  void aFindingQuotingMarkupIsShownAsText() {
    parse("<label><C312>&lt;b&gt;x&lt;/b&gt;</C312></label>");
    QCOMPARE(toolTipOver(field(0)), QString("C312 must be blank but holds \"<b>x</b>\""));
  }

};

QTEST_MAIN(TestFields)
#include "test_fields.moc"
