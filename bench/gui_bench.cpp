// Drives the real window headless and prints timings, one "name value" line each.
//   gui_bench open FILE     File, Open until the tree is complete, expanded and idle
//   gui_bench use FILE      also: scroll the tree a page, type a character, Collapse, Expand,
//                           then filter the tree: the words at once, other words, Escape
//   gui_bench parse FILE    Parse XML clicks on a small record: the median of many
//   gui_bench records DIR   the records list of a folder until every record's state shows
//   gui_bench next DIR      then Next record, each step until idle: the median of many
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "files/fileio.h"

namespace {

// Words the filter finds in the findings of most fields and in the values of a few: every
// field's texts are made and searched.
const char* const kFilterWords = "again 4242";
const char* const kOtherFilterWords = "again 4243";

// Returns once every event already queued, paints included, has been handled.
void settle() {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
}

template <typename Action>
double millis(Action action) {
  QElapsedTimer timer;
  timer.start();
  action();
  settle();
  return timer.nsecsElapsed() / 1e6;
}

void print(const char* name, double value) { std::printf("%s %.3f\n", name, value); }

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  tarq::gui::setUpApplication();
  // The window starts from its defaults, and keeps nothing of a run in the user's settings.
  const QTemporaryDir settings;
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  if (argc < 3) {
    std::fprintf(stderr, "usage: gui_bench open|use|parse FILE\n");
    return 2;
  }
  const QString mode = argv[1];
  const QString file = argv[2];
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  settle();
  // The window's parts, by the names it gives them.
  auto* memo = form.findChild<tarq::gui::RawTextEditor*>("Memo1");
  auto* tree = form.findChild<QTreeView*>("TreeView");
  auto* parse = form.findChild<QPushButton*>("buttonParse");
  auto* collapse = form.findChild<QPushButton*>("buttonCollapse");
  auto* expand = form.findChild<QPushButton*>("buttonExpandTree");
  if (!memo || !tree || !parse || !collapse || !expand) return 1;

  if (mode == "parse") {
    memo->setEditorText(tarq::files::loadEditorText(file));
    std::vector<double> runs;
    for (int i = 0; i < 200; ++i) runs.push_back(millis([&] { parse->click(); }));
    std::sort(runs.begin(), runs.end());
    print("parse_click_ms_median", runs[runs.size() / 2]);
    return 0;
  }

  if (mode == "records" || mode == "next") {
    auto* count = form.findChild<QLabel*>("recordsCount");
    auto* next = form.findChild<QAction*>("menuNextRecord");
    if (!count || !next) return 1;
    const auto allShown = [&] { return !count->text().isEmpty() && !count->text().contains("still to check"); };
    print("records_states_ms", millis([&] {
            form.openRecords({file});
            if (!QTest::qWaitFor(allShown, 600000)) std::exit(1);
          }));
    std::fprintf(stderr, "%s\n", qPrintable(count->text()));
    if (mode != "next") return 0;
    std::vector<double> steps;
    for (int i = 0; i < 300; ++i) steps.push_back(millis([&] { next->trigger(); }));
    std::sort(steps.begin(), steps.end());
    print("next_record_ms_median", steps[steps.size() / 2]);
    print("next_record_ms_p90", steps[steps.size() * 9 / 10]);
    return 0;
  }

  print("open_ms", millis([&] { form.openFile(file); }));
  std::fprintf(stderr, "rows %d\n", tree->model()->rowCount(tree->model()->index(0, 0)));
  if (mode != "use") return 0;

  QScrollBar* bar = tree->verticalScrollBar();
  print("scroll_page_ms", millis([&] {
          bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
          tree->viewport()->repaint();
        }));
  memo->setFocus();
  print("type_char_ms", millis([&] {
          QTest::keyClick(memo, Qt::Key_X);
          memo->viewport()->repaint();
        }));
  print("collapse_ms", millis([&] { collapse->click(); }));
  print("expand_ms", millis([&] { expand->click(); }));
  auto* filter = form.findChild<QAction*>("menuFilter");
  auto* words = form.findChild<QLineEdit*>("filterEdit");
  if (!filter || !words) return 1;
  filter->trigger();
  settle();
  // The first filter drops the whole tree's expanded rows, as Collapse does; the next ones are
  // a pass over the fields and the few rows they show; Escape expands the whole tree again.
  print("filter_first_ms", millis([&] { words->setText(kFilterWords); }));
  std::fprintf(stderr, "filtered rows %d\n", tree->model()->rowCount(tree->model()->index(0, 0)));
  print("filter_ms", millis([&] { words->setText(kOtherFilterWords); }));
  std::fprintf(stderr, "filtered rows %d\n", tree->model()->rowCount(tree->model()->index(0, 0)));
  print("filter_escape_ms", millis([&] { QTest::keyClick(words, Qt::Key_Escape); }));
  return 0;
}
