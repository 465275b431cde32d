// What the window keeps between runs (its size and place, the splitter, the records pane's
// width, the dialogs' folder, the records last opened), in a settings folder of the test's own;
// and damaged settings, which give the defaults.
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSplitter>
#include <QTest>

#include "gui/frmMain.h"
#include "gui/windowsettings.h"
#include "guitestsupport.h"
#include "testsettings.h"

namespace {

const std::string kRecord = "<label>\r\n<C103>F1</C103>\r\n</label>";

}  // namespace

class TestSettings : public WindowTest {
  Q_OBJECT

  QSplitter* splitter() const { return part<QSplitter>("Splitter1"); }
  QStringList recentMenu() const {
    QStringList out;
    for (QAction* a : part<QMenu>("menuRecentRecords")->actions()) out << a->text();
    return out;
  }
  // The window closed as the user closes it, and started again.
  void restart() {
    QVERIFY(form->close());
    form = showActiveForm();
    QVERIFY(form);
  }
  // The folder the next File > Open dialog starts in.
  QString dialogFolder() {
    action("MenuOpen")->trigger();  // cancelled
    return answer->folders.last();
  }

 private slots:
  void whatTheWindowKeepsComesBackAfterARestart() {
    const QSize defaultSize = form->size();
    QDir(dir->path()).mkpath("records");
    const QString a = fixture("records/a.xml", kRecord);
    const QString b = fixture("b.xml", kRecord);
    form->resize(defaultSize + QSize(90, 40));
    splitter()->setSizes({200, splitter()->width() - 203});
    open(b);
    open(a);
    form->openRecords({path("records")});
    form->resizeDocks({part<QDockWidget>("recordsPane")}, {230}, Qt::Horizontal);
    const int paneWidth = part<QDockWidget>("recordsPane")->width();
    const int memoWidth = splitter()->sizes().first();
    restart();
    QVERIFY(QFileInfo(testSettingsFile()).isFile());  // in the test's own folder, never the user's

    QCOMPARE(form->size(), defaultSize + QSize(90, 40));
    QCOMPARE(splitter()->sizes().first(), memoWidth);
    QCOMPARE(recentMenu(), QStringList({"&1 a.xml", "&2 b.xml"}));
    QCOMPARE(dialogFolder(), QDir(path("records")).absolutePath());
    // The pane shows only with a list, at the width it had.
    QVERIFY(!part<QDockWidget>("recordsPane")->isVisible());
    form->openRecords({path("records")});
    QCOMPARE(part<QDockWidget>("recordsPane")->width(), paneWidth);
    // A recent record opens as File > Open does.
    part<QMenu>("menuRecentRecords")->actions().at(1)->trigger();
    QCOMPARE(editorBytes(), kRecord);
    QCOMPARE(recentMenu(), QStringList({"&1 b.xml", "&2 a.xml"}));
  }

  void theRecentRecordsAreTenAtMostTheLatestFirst() {
    QStringList recent;
    for (int i = 0; i < 12; ++i) recent = tarq::gui::withRecentRecord(recent, path(QString("%1.xml").arg(i)));
    recent = tarq::gui::withRecentRecord(recent, path("5.xml"));
    QCOMPARE(recent.size(), tarq::gui::kRecentRecords);
    QCOMPARE(QFileInfo(recent.first()).fileName(), QString("5.xml"));
    QCOMPARE(QFileInfo(recent.at(1)).fileName(), QString("11.xml"));
    QCOMPARE(recent.count(QDir::cleanPath(QFileInfo(path("5.xml")).absoluteFilePath())), 1);
    QCOMPARE(QFileInfo(recent.last()).fileName(), QString("2.xml"));  // 5 came forward: none fell out
  }

  void damagedSettingsGiveTheDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("values of the wrong kind") << QByteArray(
        "[window]\ngeometry=not a geometry\nsplitter=@ByteArray(\\x1\\x2)\nrecordsPaneWidth=wide\n"
        "[dialogs]\nfolder=/no/such/folder\n[records]\nrecent=relative.xml\n");
    QTest::newRow("bytes that are no settings file") << QByteArray("\xFF\xFE\x00[\x01=\x80\n\n=@ByteArray(", 20);
    QTest::newRow("an empty file") << QByteArray();
  }

  void damagedSettingsGiveTheDefaults() {
    QFETCH(QByteArray, content);
    const QSize defaultSize = form->size();
    const QList<int> defaultSizes = splitter()->sizes();
    form.reset();
    QDir().mkpath(QFileInfo(testSettingsFile()).path());
    QFile file(testSettingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    form = showActiveForm();
    QVERIFY(form);
    QCOMPARE(form->size(), defaultSize);
    QCOMPARE(splitter()->sizes(), defaultSizes);
    QCOMPARE(recentMenu(), QStringList());
    QCOMPARE(dialogFolder(), QDir::currentPath());
    QVERIFY(answer->boxes.empty());
    // And the window keeps its state over them when it closes.
    restart();
    QCOMPARE(form->size(), defaultSize);
  }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
