// What the editor shows, what the parser reads and what Save as writes agree, for every
// encoding name a record may declare, before and after a character is typed.
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

enum class Bytes { Utf8, Utf16LE, Utf16BE, EightBit };

// The record in the given bytes; Utf16 with its byte order mark.
QByteArray encoded(const QString& text, Bytes bytes) {
  switch (bytes) {
    case Bytes::Utf8:
      return text.toUtf8();
    case Bytes::EightBit:
      return text.toLatin1();  // é and ü are the same byte in ISO-8859-1 and windows-1252
    case Bytes::Utf16LE:
    case Bytes::Utf16BE:
      break;
  }
  const bool bigEndian = bytes == Bytes::Utf16BE;
  QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
    out.append(bigEndian ? high : low).append(bigEndian ? low : high);
  }
  return out;
}

// UTF-16 in the given order with no byte order mark.
QByteArray unmarkedUtf16(const QString& text, bool bigEndian) {
  QByteArray out;
  for (const QChar c : text) {
    const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
    out.append(bigEndian ? high : low).append(bigEndian ? low : high);
  }
  return out;
}

QString record(const QString& name, const QString& value, const char* lineBreak) {
  return "<?xml version=\"1.0\" encoding=\"" + name + "\"?>" + lineBreak + "<L><C103>" + value + "</C103></L>";
}

}  // namespace

class TestEncodings : public WindowTest {
  Q_OBJECT

  QString value() const {
    const QStringList captions = allCaptions(*treeView());
    return captions.size() == 3 ? captions[2] : QString();
  }

 private slots:
  void everyNameIsReadAlikeEverywhere_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("text");         // the value the file holds
    QTest::addColumn<QString>("afterTyping");  // the value after typing ü, or the start of the refusal
    QTest::addColumn<bool>("saved");           // Save as writes the typed text
    const QString cafe = QString::fromUtf8("caf\u00E9");
    const QString typed = QString::fromUtf8("\u00FC") + cafe;
    for (const char* name : {"UTF-8", "UTF8", "utf-8"})
      QTest::newRow(name) << name << int(Bytes::Utf8) << cafe << typed << true;
    for (const char* name : {"UTF-16", "UTF-16LE"})
      QTest::newRow(name) << name << int(Bytes::Utf16LE) << cafe << typed << true;
    QTest::newRow("UTF-16BE") << "UTF-16BE" << int(Bytes::Utf16BE) << cafe << typed << true;
    for (const char* name : {"ISO-8859-1", "latin1", "ISO_8859-1", "l1", "windows-1252", "CP1252"})
      QTest::newRow(name) << name << int(Bytes::EightBit) << cafe << typed << true;
    // ASCII holds no ü: the editor keeps the byte, and the parser names it.
    for (const char* name : {"ASCII", "US-ASCII"})
      QTest::newRow(name) << name << int(Bytes::EightBit) << "cafe"
                          << QString("The byte 0xFC is not a character in %1, the encoding the text declares").arg(name)
                          << true;
    // A name the parser does not know: refused before and after, and saved as it was shown.
    QTest::newRow("unknown") << "X-UNKNOWN" << int(Bytes::EightBit) << "cafe"
                             << "X-UNKNOWN" << true;
  }

  void everyNameIsReadAlikeEverywhere() {
    QFETCH(QString, name);
    QFETCH(int, bytes);
    QFETCH(QString, text);
    QFETCH(QString, afterTyping);
    QFETCH(bool, saved);
    const Bytes kind = Bytes(bytes);
    const QString file = path("record.xml");
    const QByteArray fileBytes = encoded(record(name, text, "\n"), kind);
    writeBytes(file, std::string(fileBytes.constData(), std::size_t(fileBytes.size())));

    form->openFile(file);
    QCOMPARE(memo()->text(), record(name, text, "\r\n"));
    const bool known = name != "X-UNKNOWN";
    if (known) {
      QCOMPARE(value(), text);
      QVERIFY(answer->boxes.empty());
    } else {
      QVERIFY(lastBox().contains(name));
    }

    memo()->setCursorPosition(1, 9);  // after "<L><C103>"
    typeText(memo(), QString::fromUtf8("\u00FC"));
    const QString typedRecord = record(name, QString::fromUtf8("\u00FC") + text, "\r\n");
    QCOMPARE(memo()->text(), typedRecord);
    button("buttonParse")->click();
    if (afterTyping.startsWith(QString::fromUtf8("\u00FC"))) {
      QCOMPARE(value(), afterTyping);
    } else {
      QVERIFY2(lastBox().contains(afterTyping), qPrintable(lastBox()));
    }

    const QString copy = path("saved.xml");
    saveAs(copy);
    QCOMPARE(QFile::exists(copy), saved);
    const QByteArray expected = encoded(typedRecord, kind);
    QCOMPARE(QByteArray::fromStdString(readBytes(copy)), expected);
  }

  // UTF-16 without a byte order mark is told by its "<?" as the parser tells it: shown as its
  // characters, parsed, and saved unedited in the same order without a mark, CR LF its breaks.
  void utf16WithoutByteOrderMarkIsReadAndKept_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QString>("lineBreak");
    for (const bool bigEndian : {false, true}) {
      for (const char* lineBreak : {"\n", "\r\n"}) {
        const QString row = QString(bigEndian ? "BE " : "LE ") + (lineBreak[0] == '\n' ? "LF" : "CR LF");
        QTest::newRow(qPrintable(row)) << bigEndian << QString(lineBreak);
      }
    }
  }

  void utf16WithoutByteOrderMarkIsReadAndKept() {
    QFETCH(bool, bigEndian);
    QFETCH(QString, lineBreak);
    const QString cafe = QString::fromUtf8("caf\u00E9");
    const auto text = [&](const QString& breaks) {
      return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + breaks + "<L>" + breaks + "<C103>" + cafe + "</C103>" +
             breaks + "</L>" + breaks;
    };
    const QString file = path("record.xml");
    const QByteArray fileBytes = unmarkedUtf16(text(lineBreak), bigEndian);
    writeBytes(file, fileBytes.toStdString());

    form->openFile(file);
    QVERIFY2(answer->boxes.empty(), qPrintable(lastBox()));
    QCOMPARE(memo()->text(), text("\r\n"));
    QCOMPARE(value(), cafe);

    const QString copy = path("saved.xml");
    saveAs(copy);
    QCOMPARE(QByteArray::fromStdString(readBytes(copy)), unmarkedUtf16(text("\r\n"), bigEndian));
  }

  // UTF-16 with a lone surrogate, marked or not: shown as UTF-16 (the unit as the bytes its
  // value would have, nothing shifted), refused by Open's parse with the unit and its line,
  // the line quoted as a reader sees it; saved unedited as it came.
  void loneSurrogateIsShownAndNamed_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("mark");
    for (const bool bigEndian : {false, true}) {
      for (const bool mark : {true, false})
        QTest::newRow(qPrintable(QString(bigEndian ? "BE" : "LE") + (mark ? " marked" : " unmarked")))
            << bigEndian << mark;
    }
  }

  void loneSurrogateIsShownAndNamed() {
    QFETCH(bool, bigEndian);
    QFETCH(bool, mark);
    QByteArray fileBytes = unmarkedUtf16("<Label>\n<A>", bigEndian);
    fileBytes += bigEndian ? QByteArray("\xD8\x00", 2) : QByteArray("\x00\xD8", 2);
    fileBytes += unmarkedUtf16("</A>\n</Label>", bigEndian);
    if (mark) fileBytes.prepend(bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2));
    const QString file = fixture("surrogate.xml", fileBytes.toStdString());

    form->openFile(file);
    QCOMPARE(std::string(memo()->recordText().utf8), std::string("<Label>\r\n<A>\xED\xA0\x80</A>\r\n</Label>"));
    QVERIFY(memo()->text().startsWith("<Label>\r\n<A>"));
    QVERIFY(memo()->text().endsWith("</A>\r\n</Label>"));
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QCOMPARE(lastBox(), QString::fromUtf8("The text holds a lone surrogate, the code unit 0xD800, which is not a "
                                          "character in UTF-16%1\r\nLine: 2\r\n<A>\uFFFD</A>.")
                            .arg(bigEndian ? "BE" : "LE"));

    const QString copy = path("saved.xml");
    saveAs(copy);
    QByteArray expected = fileBytes;
    expected.replace(unmarkedUtf16("\n", bigEndian), unmarkedUtf16("\r\n", bigEndian));
    QCOMPARE(QByteArray::fromStdString(readBytes(copy)), expected);
  }
};

QTEST_MAIN(TestEncodings)
#include "test_encodings.moc"
