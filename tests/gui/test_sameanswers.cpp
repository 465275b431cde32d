// The window and the batch command take one road: on every case of the W3C suite, and on
// the fuzz seeds and regressions, the window shows what tarq-label-dump prints.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dumpoutput.h"
#include "gui/frmMain.h"
#include "gui/labeltreemodel.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"
#include "recordsummary.h"
#include "xmlconf.h"

namespace {

using tarq::dumptest::JsonRecord;

std::vector<std::string> recordFiles() {
  std::vector<std::string> files;
  for (const tarq::xmlconf::Case& c : tarq::xmlconf::catalogue(TARQ_XMLCONF_DIR)) files.push_back(c.path);
  for (const char* folder : {"seeds", "regressions/parse_road"}) {
    const QDir dir(QString(TARQ_FUZZ_DIR) + "/" + folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
      files.push_back(dir.filePath(name).toStdString());
  }
  return files;
}

// What the batch command prints for each file, in order, from a run for each hundred files
// (a Windows command line holds at most 32,767 characters). A line that is not a record is
// reported with what it says.
std::vector<JsonRecord> dumped(const std::vector<std::string>& files) {
  constexpr std::size_t kFilesPerRun = 100;
  std::vector<JsonRecord> records;
  for (std::size_t first = 0; first < files.size(); first += kFilesPerRun) {
    tarq::dumptest::Launch launch{TARQ_LABEL_DUMP, {"--json", "--"}};
    for (std::size_t i = first; i < std::min(files.size(), first + kFilesPerRun); ++i)
      launch.arguments << QString::fromStdString(files[i]);
    const tarq::dumptest::Outcome outcome = tarq::dumptest::runProgram(launch);
    for (std::size_t start = 0; start < outcome.out.size();) {
      const std::size_t end = outcome.out.find('\n', start);
      const std::string_view line = std::string_view(outcome.out).substr(start, end - start);
      rapidjson::Document document;
      if (!tarq::dumptest::parseJsonObject(line, document)) {
        qWarning("not a record after %zu: %.200s", records.size(), std::string(line).c_str());
        return records;
      }
      if (auto record = tarq::dumptest::recordOf(document)) records.push_back(*record);
      start = end == std::string::npos ? end : end + 1;
    }
  }
  return records;
}

// Every caption as it is, root first, each field followed by its value.
QStringList captions(const QTreeView& tree) {
  const QAbstractItemModel& model = *tree.model();
  QStringList out;
  if (model.rowCount() == 0) return out;
  const QModelIndex root = model.index(0, 0);
  out << root.data().toString();
  for (int row = 0; row < model.rowCount(root); ++row) {
    const QModelIndex field = model.index(row, 0, root);
    out << field.data().toString() << model.index(0, 0, field).data().toString();
  }
  return out;
}

// A value as its row shows it: text directly in the record by its first line of words,
// without the XML white space around it.
QString shownValue(const tarq::dumptest::Field& field) {
  if (field.name != "#text" && field.name != "#cdata-section") return QString::fromStdString(field.value);
  const std::string_view blank = " \t\r\n";
  const std::string_view value = field.value;
  const std::size_t start = value.find_first_not_of(blank);
  if (start == std::string_view::npos) return QString();
  std::string_view line = value.substr(start, value.find_first_of("\r\n", start) - start);
  line = line.substr(0, line.find_last_not_of(blank) + 1);
  return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

}  // namespace

class TestSameAnswers : public WindowTest {
  Q_OBJECT

 private slots:
  void theWindowShowsWhatTheBatchCommandPrints() {
    if (const std::string why = tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "the window against the batch command");
        !why.empty()) {
      if (tarq::xmlconf::required()) QFAIL(why.c_str());
      QSKIP(why.c_str());
    }
    const std::vector<std::string> files = recordFiles();
    QVERIFY(files.size() > 1500);
    const std::vector<JsonRecord> records = dumped(files);
    QCOMPARE(records.size(), files.size());

    int failures = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      answer->boxes.clear();
      form->openFile(QString::fromStdString(files[i]));
      // Colours all of it, not only the lines shown: no text may take the editor down.
      memo()->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
      const JsonRecord& printed = records[i];
      if (printed.failed) {
        ++failures;
        QVERIFY2(answer->boxes.size() == 1, files[i].c_str());
        QCOMPARE(answer->boxes.front().text.toStdString(), printed.error);
        continue;
      }
      QVERIFY2(answer->boxes.empty(), files[i].c_str());
      QStringList expected = {QString::fromStdString(printed.root)};
      for (const auto& field : printed.fields)
        expected << QString::fromStdString(field.name + " - " + field.description) << shownValue(field);
      QCOMPARE(captions(*treeView()), expected);
      QCOMPARE(count(), QString::number(printed.count) + " elements");
    }
    QVERIFY(failures > 500);  // the suite's not-well-formed cases
  }

  // File, Open parses on a second thread while the editor takes the text; Parse XML then reads
  // the editor's text on the window's thread. Both show the same tree, positions and findings
  // included, the same count, the same message and the same marks.
  void anOpenShowsWhatParseXmlShowsAfterIt() {
    if (const std::string why = tarq::xmlconf::missing(TARQ_XMLCONF_DIR, "the open against Parse XML"); !why.empty()) {
      if (tarq::xmlconf::required()) QFAIL(why.c_str());
      QSKIP(why.c_str());
    }
    std::vector<std::string> files = recordFiles();
    // A text too large to colour, held in the editor's plain document.
    std::string record = "<label>\n";
    while (record.size() <= std::size_t(5) << 20) record += "  <C103>123456789</C103>\n  <C1O3/>\n";
    files.push_back(fixture("large.xml", record + "</label>\n").toStdString());
    auto* model = static_cast<const tarq::gui::LabelTreeModel*>(treeView()->model());
    const auto shown = [&] {
      std::string s = tarq::recordtest::summary(model->tree()) + count().toStdString() + "\n";
      for (const ShownBox& box : answer->boxes) s += "box: " + box.text.toStdString() + "\n";
      const int lines = memo()->lines();
      for (int line = 0; line < std::min(lines, 2000); ++line) {
        if (memo()->hasFailureMark(line)) s += "failure mark " + std::to_string(line) + "\n";
        if (memo()->hasFindingsMark(line)) s += "findings mark " + std::to_string(line) + "\n";
      }
      return s;
    };
    for (const std::string& file : files) {
      answer->boxes.clear();
      form->openFile(QString::fromStdString(file));
      const std::string opened = shown();
      answer->boxes.clear();
      button("buttonParse")->click();
      QCOMPARE(shown(), opened);
    }
  }
};

QTEST_MAIN(TestSameAnswers)
#include "test_sameanswers.moc"
