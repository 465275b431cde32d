/*
 * Checks the main window's file commands (Open, Save As, Clear, Collapse, Expand, Exit, About, and
 * dropping files or text) through the WindowTest helpers. Each test queues its replies and dialog
 * answers in `answer` before the command runs. It then reads back what `answer` recorded as shown
 * (dialogs, boxes), along with the editor's bytes, the tree's visible rows and the element count.
 * Many tests open `kRecord` first, so a failing command has a previous record whose panes it must
 * empty while the count stays at "2 elements".
 */
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <functional>

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#endif

#include "core/xmldocument.h"
#include "files/fileio.h"
#include "gui/frmMain.h"
#include "gui/messageboxes.h"
#include "gui/rawtexteditor.h"
#include "guitestsupport.h"

namespace {

// LF line breaks, so the open tests can see them turned into CR LF in the editor.
const std::string kRecord = "<label>\n<C103>ABC</C103>\n<C105/>\n</label>\n";
// Rows as visibleRows writes them: two spaces per level, then "+" for expanded, "-" for collapsed
// or a space for a row without children. A value row sits at level two, so "ABC" gets four spaces
// plus the space marker. The empty C105 shows as "BLANK".
const QStringList kRecordRows = {"+label", "  +C103 - Facility Code", "     ABC", "  +C105 - Stamped Year",
                                 "     BLANK"};

// Prefixes the byte-order mark for the chosen order and turns each byte into one 16-bit code unit
// by pairing it with a zero byte. This only holds for text whose bytes are code points below 256.
// Example: "<a/>" little-endian gives 2 + 4×2 = 10 bytes.
std::string utf16(const std::string& ascii, bool bigEndian) {
  std::string out = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
  for (char c : ascii) {
    if (bigEndian) out.push_back('\0');
    out.push_back(c);
    if (!bigEndian) out.push_back('\0');
  }
  return out;
}

}  // namespace

class TestFileCommands : public WindowTest {
  Q_OBJECT

  void expectEmptyPanes() {
    // Both panes empty: no text in the editor and no top-level row in the tree.
    QVERIFY(memo()->isEmptyText());
    QCOMPARE(treeView()->model()->rowCount(), 0);
  }

 private slots:
  void dialogsHaveTheirSettingsAndCancelChangesNothing() {
    // The fixture open takes the first dialog, so index 0 of the recorded lists is that open,
    // index 1 is the cancelled one and index 2 is Save As.
    open(fixture("a.xml", kRecord));
    const std::string before = editorBytes();
    action("MenuOpen")->trigger();  // no answer: cancelled
    action("menuSaveAs")->trigger();
    QCOMPARE(answer->dialogs, QStringList({"OpenDialog", "OpenDialog", "SaveDialog"}));
    QCOMPARE(answer->modes[1], QFileDialog::AcceptOpen);
    QCOMPARE(answer->filters[1], QStringList({"XML (*.xml)"}));
    QCOMPARE(answer->modes[2], QFileDialog::AcceptSave);
    QCOMPARE(answer->filters[2], QStringList({"XML (*.xml)", "All Files (*.*)"}));
    // The dialog's own overwrite question is off; saveAsAsksBeforeReplacingAFile tests the box the
    // window shows instead.
    QVERIFY(answer->options[2] & QFileDialog::DontConfirmOverwrite);
    QCOMPARE(editorBytes(), before);
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    QCOMPARE(count(), QString("2 elements"));
    QVERIFY(answer->boxes.empty());
    // The cancelled Save As wrote no file into the test folder.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList({"a.xml"}));
  }

  void openShowsTheTextWithCrLfAndParsesIt() {
    open(fixture("lf.xml", kRecord));
    QCOMPARE(editorBytes(), std::string("<label>\r\n<C103>ABC</C103>\r\n<C105/>\r\n</label>\r\n"));
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    QCOMPARE(count(), QString("2 elements"));
    // After an open the keyboard focus lands in the editor, not the tree.
    QCOMPARE(QApplication::focusWidget(), memo());
  }

  // Each row holds a file's bytes and what Save As writes back after opening it. Every line break
  // becomes CR LF, and all other bytes are kept as they were: byte-order marks, legacy encodings,
  // invalid UTF-8 and NULs. Rows without a line break must come back byte for byte.
  void openThenSaveAsWritesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    auto row = [](const char* name, const std::string& file, const std::string& saved) {
      QTest::newRow(name) << QByteArray(file.data(), qsizetype(file.size()))
                          << QByteArray(saved.data(), qsizetype(saved.size()));
    };
    row("ascii crlf", "<a>\r\n<b>x</b>\r\n</a>", "<a>\r\n<b>x</b>\r\n</a>");
    row("lone lf", "<a>\n<b>x</b>\n</a>\n", "<a>\r\n<b>x</b>\r\n</a>\r\n");
    row("lone cr", "<a>\r<b>x</b>\r</a>", "<a>\r\n<b>x</b>\r\n</a>");
    // Read as LF, CR, CR LF, LF, CR: five breaks, so five CR LF pairs.
    row("mixed", "\n\r\r\n\n\r", "\r\n\r\n\r\n\r\n\r\n");
    row("utf-8 bom", "\xEF\xBB\xBF<a>caf\xC3\xA9</a>", "\xEF\xBB\xBF<a>caf\xC3\xA9</a>");
    row("utf-8", "<a>\xE2\x82\xAC \xF0\x9F\x98\x80</a>\n", "<a>\xE2\x82\xAC \xF0\x9F\x98\x80</a>\r\n");
    row("iso-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>caf\xE9</a>",
        "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<a>caf\xE9</a>");
    row("windows-1252", "<?xml version='1.0' encoding='windows-1252'?><a>\x80\x81\x9D\xFF</a>",
        "<?xml version='1.0' encoding='windows-1252'?><a>\x80\x81\x9D\xFF</a>");
    row("invalid utf-8", "<a>\xC3\x28\xFF\xED\xA0\x80</a>", "<a>\xC3\x28\xFF\xED\xA0\x80</a>");
    // The sizes are given because a char literal would end at its first NUL. The file is
    // 1+3+1+1+4+1+1 = 12 bytes, and with LF turned into CR LF the saved copy is 13.
    row("nul bytes", std::string("\0<a>\0x</a>\n\0", 12), std::string("\0<a>\0x</a>\r\n\0", 13));
    row("utf-16le", utf16("<a>\nx</a>", false), utf16("<a>\r\nx</a>", false));
    row("utf-16be", utf16("<a>\rx</a>\n", true), utf16("<a>\r\nx</a>\r\n", true));
    // The trailing odd byte survives, and with no line break the bytes are unchanged.
    row("utf-16 odd length", utf16("<a/>", false) + "\x41", utf16("<a/>", false) + "\x41");
    row("empty", "", "");
  }

  void openThenSaveAsWritesTheSameBytes() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    open(fixture("in.xml", file.toStdString()));
    // No extension is given, so the last check can prove that none was added.
    saveAs(path("out"));
    QCOMPARE(QByteArray::fromStdString(readBytes(path("out"))), saved);
    QVERIFY(!QFile::exists(path("out.xml")));  // the name is used as typed
  }

  void utf16FileIsShownAndParsed() {
    // A little-endian UTF-16 file with a declaration; the editor must show the same text as UTF-8
    // with CR LF.
    open(fixture("u16.xml",
                 utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<label><C103>\xE9t\xE9</C103></label>", false)));
    QVERIFY2(answer->boxes.empty(), qPrintable(lastBox()));
    QCOMPARE(memo()->text(),
             QString::fromUtf8(
                 "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<label><C103>\xC3\xA9t\xC3\xA9</C103></label>"));
    QCOMPARE(visibleRows(*treeView()),
             QStringList({"+label", "  +C103 - Facility Code", QString::fromUtf8("     \xC3\xA9t\xC3\xA9")}));
  }

  void openFailuresEmptyThePanesAndParseNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
#ifdef Q_OS_WIN
    // The system's own reasons, in its words and language: an empty reason takes them from
    // reading the file.
    QTest::newRow("missing") << "missing.xml" << QString();
    QTest::newRow("folder") << "folder" << QString();
#else
    QTest::newRow("missing") << "missing.xml"
                             << "No such file or directory";
    QTest::newRow("folder") << "folder"
                            << "file to open is a directory";
#endif
#ifdef __linux__
    // Opens, but no byte of it can be read (root included).
    QTest::newRow("unreadable") << "/proc/self/mem"
                                << "Input/output error";
#endif
  }

  // Each row names a target that cannot be opened. A good record is opened first, so the failure
  // has panes to empty and a count to keep.
  void openFailuresEmptyThePanesAndParseNothing() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Gives the "folder" row a real directory to point at.
    QDir(dir->path()).mkdir("folder");
    open(fixture("a.xml", kRecord));
    // The Linux row gives an absolute path and is used as is; the others are names inside the test
    // folder.
    const QString target = QDir::isAbsolutePath(name) ? name : path(name);
    open(target);
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QCOMPARE(answer->boxes.back().icon, QMessageBox::Critical);
    // With no reason given, the expected reason is whatever readFileBytes throws for the same
    // path. It is the text after the quoted path and its closing `". `.
    if (reason.isEmpty()) {
      try {
        tarq::files::readFileBytes(target, tarq::files::kEditorCapacity);
        QFAIL("the file was read");
      } catch (const tarq::files::FileError& e) {
        reason = QString::fromStdString(e.what()).section(QStringLiteral("\". "), 1);
      }
      QVERIFY(!reason.isEmpty());
    }
    // The box names the path in native separators, then the reason, and ends with a full stop.
    QCOMPARE(lastBox(), "Cannot open file \"" + QDir::toNativeSeparators(target) + "\". " + reason + ".");
    expectEmptyPanes();
    QCOMPARE(count(), QString("2 elements"));
  }

  void fileLargerThanTheEditorIsRefusedUnread() {
    // A sparse file one byte over the editor's 1 GiB: nothing that large is read or held.
    QFile big(path("big.xml"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 2^30 + 1 bytes.
    QVERIFY(big.resize((qint64(1) << 30) + 1));
    big.close();
    open(fixture("a.xml", kRecord));
    open(path("big.xml"));
    QCOMPARE(lastBox(), QString("Text exceeds memo capacity."));
    expectEmptyPanes();
    QCOMPARE(count(), QString("2 elements"));
  }

  void openingAnEmptyFileAsksForAFile() {
    open(fixture("a.xml", kRecord));
    open(fixture("empty.xml", ""));
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    // An empty file brings a notice with no icon, not the Critical box of a failed open.
    QCOMPARE(answer->boxes.back().icon, QMessageBox::NoIcon);
    QCOMPARE(lastBox(), QString("Please load a file to parse."));
    expectEmptyPanes();
  }

  // The record is broken, but the text it came in stays shown; only the tree is emptied.
  void openingABrokenRecordKeepsItsTextAndTheCount() {
    open(fixture("a.xml", kRecord));
    open(fixture("bad.xml", "<label>\n<C103>\n</label>"));
    QCOMPARE(editorBytes(), std::string("<label>\r\n<C103>\r\n</label>"));
    QCOMPARE(treeView()->model()->rowCount(), 0);
    QCOMPARE(count(), QString("2 elements"));
    QCOMPARE(answer->boxes.back().icon, QMessageBox::Critical);
    QVERIFY2(lastBox().contains("\r\nLine: 3\r\n</label>"), qPrintable(lastBox()));
  }

  // Text typed before saving is in the saved bytes, but nothing is parsed again: the tree and
  // count keep the opened record.
  void saveAsWritesTheEditorAndTouchesNothingElse() {
    open(fixture("a.xml", kRecord));
    memo()->setCursorPosition(0, 0);
    QTest::keyClicks(memo(), "<!--x-->");
    QTest::keyClick(memo(), Qt::Key_Return);
    saveAs(path("b.xml"));
    QCOMPARE(readBytes(path("b.xml")),
             "<!--x-->\r\n" + std::string("<label>\r\n<C103>ABC</C103>\r\n<C105/>\r\n</label>\r\n"));
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    QCOMPARE(count(), QString("2 elements"));
    QVERIFY(answer->boxes.empty());
    // An empty editor gives an empty file, replacing the old one once the user says so.
    button("buttonClear")->click();
    // b.xml exists now, so one Yes is queued for the replace question, which is the only box
    // expected.
    answer->replies = {QMessageBox::Yes};
    saveAs(path("b.xml"));
    QCOMPARE(readBytes(path("b.xml")), std::string());
    QCOMPARE(answer->boxes.size(), std::size_t(1));
  }

  // Replies answer the replace questions and chosen names answer the dialogs, each consumed in
  // order.
  void saveAsAsksBeforeReplacingAFile_data() {
    QTest::addColumn<QList<int>>("replies");  // to each question, in order
    QTest::addColumn<QStringList>("chosen");  // in each dialog shown ("" cancels)
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("written");  // the file that then holds the new text, or none
    const int yes = QMessageBox::Yes, no = QMessageBox::No;
    QTest::newRow("Yes replaces it") << QList<int>{yes} << QStringList{"old.xml"} << 1 << "old.xml";
    QTest::newRow("No: the dialog again, cancelled") << QList<int>{no} << QStringList{"old.xml", ""} << 1 << "";
    QTest::newRow("No, then a new name") << QList<int>{no} << QStringList{"old.xml", "new.xml"} << 1 << "new.xml";
    QTest::newRow("No, then Yes") << QList<int>{no, yes} << QStringList{"old.xml", "old.xml"} << 2 << "old.xml";
    // With no reply queued, the box counts as No and the dialog comes back; the empty name then
    // cancels it.
    QTest::newRow("the box closed is No") << QList<int>{} << QStringList{"old.xml", ""} << 1 << "";
    QTest::newRow("a new name: no question") << QList<int>{} << QStringList{"new.xml"} << 0 << "new.xml";
  }

  void saveAsAsksBeforeReplacingAFile() {
    QFETCH(QList<int>, replies);
    QFETCH(QStringList, chosen);
    QFETCH(int, questions);
    QFETCH(QString, written);
    const std::string old = "<old/>\n";
    fixture("old.xml", old);
    setEditorBytes("<new/>");
    for (int r : replies) answer->replies.push_back(QMessageBox::StandardButton(r));
    // An empty name becomes a null answer, which cancels that dialog.
    for (const QString& name : chosen) answer->answers << (name.isEmpty() ? QString() : path(name));
    action("menuSaveAs")->trigger();
    QCOMPARE(int(answer->boxes.size()), questions);
    for (const ShownBox& box : answer->boxes) {
      QCOMPARE(box.text, QString("old.xml already exists.\nDo you want to replace it?"));
      QCOMPARE(box.title, QString("TARQ Label Parser"));
      QCOMPARE(box.icon, QMessageBox::Warning);
      QCOMPARE(box.buttons.size(), 2);
      QVERIFY(box.buttons.contains("&Yes") && box.buttons.contains("&No"));
      QCOMPARE(box.defaultButton, QString("&No"));  // the default keeps the file
    }
    // Each No goes back to the dialog, in the folder and at the name chosen.
    QCOMPARE(answer->dialogs.size(), chosen.size());
    // From the second dialog on, each one opens preselected at the name just refused.
    for (qsizetype i = 1; i < chosen.size(); ++i)
      QCOMPARE(answer->selected[std::size_t(i)], QStringList{path("old.xml")});
    // old.xml holds the new text only in the rows that replaced it; otherwise it keeps its old
    // bytes.
    QCOMPARE(readBytes(path("old.xml")), written == "old.xml" ? std::string("<new/>") : old);
    QCOMPARE(QFile::exists(path("new.xml")), written == "new.xml");
    if (written == "new.xml") QCOMPARE(readBytes(path("new.xml")), std::string("<new/>"));
    // The title names the saved file; when nothing was written it stays the bare program title,
    // since this test opened no file.
    QCOMPARE(shownTitle(), written.isEmpty() ? QString("TARQ 2D Label Parser") : written + " - TARQ 2D Label Parser");
  }

  void saveAsIntoAMissingFolderCannotCreateTheFile() {
    open(fixture("a.xml", kRecord));
    const QString target = path("no/such/folder/out.xml");
    saveAs(target);
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QVERIFY2(lastBox().startsWith("Cannot create file \"" + QDir::toNativeSeparators(target) + "\". "),
             qPrintable(lastBox()));
    QVERIFY(lastBox().endsWith("."));
    // A failed save leaves the editor's text in place.
    QVERIFY(!memo()->isEmptyText());
  }

#ifdef __linux__
  void saveIntoAFolderNobodyMayWriteCannotCreateTheFile() {
    // No one, root included, may create a file in /proc.
    open(fixture("a.xml", kRecord));
    saveAs("/proc/tarq-label-parser-test.xml");
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QVERIFY2(lastBox().startsWith("Cannot create file \"/proc/tarq-label-parser-test.xml\". "), qPrintable(lastBox()));
    QVERIFY(!memo()->isEmptyText());
  }

  // The old file is 5+100+6 = 111 bytes, which fits under the limit. The new text is over 20000
  // bytes, so writing it must fail partway.
  void saveOntoAFullDiskLeavesTheOldFileWhole() {
    // A file-size limit stands in for a full disk: writes past it fail.
    const std::string old = "<old>" + std::string(100, 'o') + "</old>";
    const QString target = fixture("old.xml", old);
    setEditorBytes("<new>" + std::string(20000, 'n') + "</new>");
    // Exceeding the size limit raises SIGXFSZ, which by default ends the process; ignored, the
    // write just fails with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    answer->replies = {QMessageBox::Yes};  // replace it
    saveAs(target);
    // The limit is restored right after the save and before any check, so an early return from a
    // failed check cannot leave it on.
    setrlimit(RLIMIT_FSIZE, &previous);
    // The file and the system's reason are named.
    QCOMPARE(lastBox(), "Cannot write file \"" + QFileInfo(target).absoluteFilePath() + "\". File too large.");
    QCOMPARE(readBytes(target), old);
    // The failed write left no second file in the folder, only the untouched original.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList({"old.xml"}));
  }
#endif

  void aCharacterTheEncodingCannotHoldIsRefused() {
    // A file in a declared single-byte encoding whose tree row shows the byte as its character.
    open(fixture("w.xml", "<?xml version='1.0' encoding='windows-1252'?><label><C103>\x80</C103></label>"));
    QCOMPARE(visibleRows(*treeView()).last(), QString::fromUtf8("     \xE2\x82\xAC"));
    memo()->setCursorPosition(0, 0);
    // A character the declared encoding has no byte for. The parse box must name it, its code
    // point and the encoding.
    typeText(memo(), QString::fromUtf8("\xCE\xA9"));
    button("buttonParse")->click();
    QCOMPARE(answer->boxes.size(), std::size_t(1));
    QVERIFY2(lastBox().contains(QString::fromUtf8("\xCE\xA9")) && lastBox().contains("U+03A9") &&
                 lastBox().contains("windows-1252"),
             qPrintable(lastBox()));
    // Save As refuses the same character with the same box and creates no file.
    saveAs(path("w2.xml"));
    QCOMPARE(answer->boxes.size(), std::size_t(2));
    QCOMPARE(lastBox(), answer->boxes.front().text);
    QVERIFY(!QFile::exists(path("w2.xml")));
  }

  void clearEmptiesBothPanesAndKeepsTheCount() {
    open(fixture("a.xml", kRecord));
    treeView()->setFocus();
    clickButton("buttonClear");
    expectEmptyPanes();
    QCOMPARE(count(), QString("2 elements"));
    QCOMPARE(QApplication::focusWidget(), memo());
    // Clear keeps the parsed document, which is why the count stays. Parse then only sees the
    // empty editor.
    QVERIFY(!form->document().lock()->isEmpty());
    clickButton("buttonParse");
    QCOMPARE(lastBox(), QString("Please load a file to parse."));
  }

  void collapseFoldsEveryFieldAndExpandShowsThemAgain() {
    open(fixture("a.xml", kRecord));
    // Collapse folds the fields but keeps the root open, so each field shows with "-" and its
    // value is hidden.
    clickButton("buttonCollapse");
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  -C103 - Facility Code", "  -C105 - Stamped Year"}));
    clickButton("buttonExpandTree");
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
    // A collapsed root stays collapsed; its fields are folded all the same.
    treeView()->collapse(treeView()->model()->index(0, 0));
    clickButton("buttonCollapse");
    QCOMPARE(visibleRows(*treeView()), QStringList({"-label"}));
    treeView()->expand(treeView()->model()->index(0, 0));
    QCOMPARE(visibleRows(*treeView()), QStringList({"+label", "  -C103 - Facility Code", "  -C105 - Stamped Year"}));
  }

  void collapseAndExpandOnATinyTreeDoNothing() {
    clickButton("buttonCollapse");
    clickButton("buttonExpandTree");
    QCOMPARE(visibleRows(*treeView()), QStringList());
    setEditorBytes("<label/>");
    button("buttonParse")->click();
    clickButton("buttonCollapse");
    // A root with no fields shows with the leaf marker, and collapsing it changes nothing and
    // shows no box.
    QCOMPARE(visibleRows(*treeView()), QStringList({" label"}));
    QVERIFY(answer->boxes.empty());
  }

  void exitClosesTheWindowAndReleasesTheDocument() {
    QVERIFY(form->isVisible());
    const std::weak_ptr<const tarq::XmlDocument> document = form->document();
    QVERIFY(!document.expired());
    action("mnuExit")->trigger();
    QVERIFY(!form->isVisible());
    // Exit releases the document: once the window hides, no owner holds it any more.
    QVERIFY(document.expired());
  }

  void aClosedWindowTakesNoCommand() {
    // FormClose released the document: a command after it finds none and does nothing.
    open(fixture("a.xml", kRecord));
    const std::string text = editorBytes();
    const QStringList dialogs = answer->dialogs;
    form->close();
    QVERIFY(form->document().expired());
    const QString other = fixture("other.xml", "<other/>");
    struct Command {
      const char* name;
      std::function<void()> run;
    };
    // Every way a command can reach the window, including both drop targets.
    const Command commands[] = {
        {"Parse XML", [&] { button("buttonParse")->click(); }},
        {"Clear", [&] { button("buttonClear")->click(); }},
        {"Collapse", [&] { button("buttonCollapse")->click(); }},
        {"File, Open", [&] { open(other); }},
        {"File, Save as", [&] { saveAs(path("saved.xml")); }},
        {"a file to open", [&] { form->openFile(other); }},
        {"a file dropped on the editor", [&] { dropFile(memo()->viewport(), other); }},
        {"a file dropped on the window", [&] { dropFile(form.get(), other); }},
        {"Exit", [&] { action("mnuExit")->trigger(); }},
    };
    // After each command, the boxes, dialogs, editor, tree and count must all match what they were
    // before the window closed.
    for (const Command& c : commands) {
      c.run();
      QVERIFY2(answer->boxes.empty(), c.name);
      QVERIFY2(answer->dialogs == dialogs, c.name);
      QVERIFY2(editorBytes() == text, c.name);
      QVERIFY2(visibleRows(*treeView()) == kRecordRows, c.name);
      QVERIFY2(count() == "2 elements", c.name);
    }
    QVERIFY(!QFile::exists(path("saved.xml")));
  }

  void aboutDoesNothing() {
    open(fixture("a.xml", kRecord));
    const std::string before = editorBytes();
    action("About1")->trigger();
    QVERIFY(answer->boxes.empty());
    // The only dialog recorded is the fixture open's.
    QVERIFY(answer->dialogs.size() == 1);
    QCOMPARE(editorBytes(), before);
    QCOMPARE(visibleRows(*treeView()), kRecordRows);
  }

  void commandsRunUnderTheBusyCursorAndBoxesUnderTheNormalOne() {
    // BitmapCursor stands for "no override cursor", since no command sets that shape.
    auto shape = [] {
      return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor;
    };
    QList<Qt::CursorShape> whileBuilding;
    // Captures the cursor while the tree is rebuilt; each rebuild during the open must happen
    // under the wait cursor.
    connect(treeView()->model(), &QAbstractItemModel::modelReset, this, [&] { whileBuilding << shape(); });
    open(fixture("a.xml", kRecord));
    QVERIFY(!whileBuilding.isEmpty());
    for (const Qt::CursorShape s : whileBuilding) QCOMPARE(s, Qt::WaitCursor);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    QList<Qt::CursorShape> whileAsking;
    tarq::gui::setMessageBoxHook([&](QMessageBox&) { whileAsking << shape(); });
    button("buttonClear")->click();
    button("buttonParse")->click();  // a notice in the middle of the command
    open(path("missing.xml"));       // the error box of a command run by another
    button("buttonClear")->click();
    memo()->setText("<L>");
    button("buttonParse")->click();  // the error box after the command
    // Every command passes the funnel once: a failure is shown once the busy cursor is gone.
    QCOMPARE(whileAsking, QList<Qt::CursorShape>({Qt::ArrowCursor, Qt::BitmapCursor, Qt::BitmapCursor}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void droppingAFileOpensIt() {
    const QString file = fixture("dropped.xml", kRecord);
    // The same drop is tried on the window and on the editor's viewport, each after a Clear.
    for (QWidget* target : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(memo()->viewport())}) {
      button("buttonClear")->click();
      QVERIFY(dropFile(target, file));
      QCOMPARE(visibleRows(*treeView()), kRecordRows);
      QCOMPARE(editorBytes(), std::string("<label>\r\n<C103>ABC</C103>\r\n<C105/>\r\n</label>\r\n"));
    }
    // A missing dropped file says so, as File, Open would.
    dropFile(form.get(), path("gone.xml"));
    QVERIFY2(lastBox().startsWith("Cannot open file"), qPrintable(lastBox()));
    expectEmptyPanes();
  }

  void aDroppedFileIsOpenedOnceTheDropIsOver() {
    // Its question, open and error box never run inside the drop event, which holds the drag
    // of the program it came from.
    QTest::keyClicks(memo(), "<typed/>");
    const QString file = fixture("dropped.xml", kRecord);
    for (QWidget* target : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(memo()->viewport())}) {
      answer->replies = {QMessageBox::Cancel};
      // sendDrop returns before any box is shown; the question only comes once events run, which
      // QTRY waits for.
      QVERIFY(sendDrop(target, file));
      QVERIFY(answer->boxes.empty());
      QCOMPARE(editorBytes(), std::string("<typed/>"));
      QTRY_COMPARE(answer->boxes.size(), std::size_t(1));
      QCOMPARE(editorBytes(), std::string("<typed/>"));  // Cancel keeps it
      answer->boxes.clear();
    }
    // Discard is queued in case a question comes; the check is only that the open's error box also
    // arrives after the drop.
    answer->replies = {QMessageBox::Discard};
    button("buttonClear")->click();
    QVERIFY(sendDrop(form.get(), path("gone.xml")));
    const std::size_t before = answer->boxes.size();
    QTRY_COMPARE(answer->boxes.size(), before + 1);
    QVERIFY2(lastBox().startsWith("Cannot open file"), qPrintable(lastBox()));
  }

  void droppingTextIntoTheEditorInsertsIt() {
    QMimeData data;
    data.setText("<label/>");
    QWidget* viewport = memo()->viewport();
    // Enter, move and drop are sent in the order a real drag delivers them. Text rather than a
    // file is inserted into the editor, with no box.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(editorBytes(), std::string("<label/>"));
    QVERIFY(answer->boxes.empty());
  }
};

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
