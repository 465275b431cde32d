// What the program tells the desktop about itself: version, desktop id and icon.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "gui/appidentity.h"
#include "gui/frmMain.h"
#include "guitestsupport.h"
#include "tarq/version.h"

class TestIdentity : public WindowTest {
  Q_OBJECT

 private slots:
  void initTestCase() {
    WindowTest::initTestCase();
    tarq::gui::setUpIdentity();
  }

  void namesItsVersionAndDesktopEntry() {
    QCOMPARE(QApplication::applicationVersion(), QString(tarq::kVersion));
    QCOMPARE(QGuiApplication::desktopFileName(), QString(tarq::kDesktopId));
  }

  void iconHasEverySizeItIsDrawnFor_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
  }

  void iconHasEverySizeItIsDrawnFor() {
    QFETCH(int, size);
    // The large picture joins the small one once a window is on the screen.
    QTRY_COMPARE(QApplication::windowIcon().availableSizes().size(), 2);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // A picture, not an empty image: the middle of the label is opaque, the corner is not.
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  }

  void windowShowsTheIconAndTheVersion() {
    QCOMPARE(form->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QCOMPARE(part<QLabel>("StatusVersion")->text(), QStringLiteral("Version ") + tarq::kVersion);
  }
};

QTEST_MAIN(TestIdentity)
#include "test_identity.moc"
