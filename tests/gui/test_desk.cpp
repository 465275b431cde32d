// Work at the desk: an edited text is never thrown away without a question, Alt keys type
// nothing into the record, a file named on the command line opens, and the dialogs remember
// where the user was.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <functional>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/xmldocument.h"
#include "files/commandline.h"
#include "gui/frmMain.h"
#include "gui/rawtexteditor.h"
#include "gui/unsavedwork.h"
#include "guitestsupport.h"

namespace {

const std::string kRecord = "<label>\r\n<C103>ABC</C103>\r\n</label>\r\n";
const std::string kOther = "<label>\r\n<C105/>\r\n</label>\r\n";
const std::string kTyped = "<!--typed-->";

// How the user answers the question (or how the save it starts ends).
enum class Reply { Save, SaveCancelled, SaveFails, Discard, Cancel, ClosedUnanswered, NotAsked };

}  // namespace

// Each slot drives the window held in `form`. The slots that need a window built a particular way
// reset it and make a new one, and replies queued in `answer` are used up in the order the boxes
// and dialogs appear.
class TestDesk : public WindowTest {
  Q_OBJECT

  // The five ways a text is thrown away; each one then goes on as it always did.
  struct Way {
    const char* name;
    // Takes the test by reference and captures nothing, so one table serves every data row. Each
    // lambda reaches the window only through the test it is given.
    std::function<void(TestDesk&)> run;
    // What is in the window once the way has gone on.
    enum class Leaves { Closed, OtherRecord, Empty } leaves;
  };
  // The table is rebuilt on every call. Data rows store only an index into it, so the order of the
  // entries must not change between calls.
  static std::vector<Way> ways() {
    return {
        {"Exit", [](TestDesk& t) { t.action("mnuExit")->trigger(); }, Way::Leaves::Closed},
        {"close box", [](TestDesk& t) { t.form->windowHandle()->close(); }, Way::Leaves::Closed},
        {"Open", [](TestDesk& t) { t.open(t.fixture("other.xml", kOther)); }, Way::Leaves::OtherRecord},
        {"drop", [](TestDesk& t) { t.dropFile(t.fixture("other.xml", kOther)); }, Way::Leaves::OtherRecord},
        {"Clear", [](TestDesk& t) { t.clickButton("buttonClear"); }, Way::Leaves::Empty},
    };
  }

  // The record opened, then typed into at its start.
  void openAndType() {
    open(fixture("a.xml", kRecord));
    memo()->setCursorPosition(0, 0);
    QTest::keyClicks(memo(), QString::fromStdString(kTyped));
    QCOMPARE(editorBytes(), kTyped + kRecord);
  }

  // Checks the first box exactly: its wording, title, warning icon, and its three buttons and no
  // others.
  void expectQuestion(const ShownBox& box) {
    QCOMPARE(box.text, QString("The raw XML has been changed.\nDo you want to save the changes?"));
    QCOMPARE(box.title, QString("TARQ Label Parser"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons.size(), 3);
    // Each answers to its Alt letter.
    QVERIFY2(box.buttons.contains("&Save") && box.buttons.contains("&Discard") && box.buttons.contains("&Cancel"),
             qPrintable(box.buttons.join(", ")));
    QCOMPARE(box.defaultButton, QString("&Save"));  // the default keeps the work
  }

  // Closed means the window is hidden and the weak document pointer has expired. OtherRecord means
  // kOther is shown with its three-caption tree. Empty means the editor and the tree model are
  // both empty.
  void expectGoneOn(Way::Leaves leaves) {
    switch (leaves) {
      case Way::Leaves::Closed:
        QVERIFY(!form->isVisible());
        QVERIFY(form->document().expired());
        break;
      case Way::Leaves::OtherRecord:
        QCOMPARE(editorBytes(), kOther);
        QCOMPARE(allCaptions(*treeView()), QStringList({"label", "C105 - Stamped Year", "BLANK"}));
        break;
      case Way::Leaves::Empty:
        QVERIFY(memo()->isEmptyText());
        QCOMPARE(treeView()->model()->rowCount(), 0);
        break;
    }
  }

  // Nothing was lost. The window is still up, its document is alive, the typed bytes are intact,
  // the rows seen before the action are still visible, and the text still counts as edited, so it
  // will be asked about again.
  void expectAllKept(const QStringList& rows) {
    QVERIFY(form->isVisible());
    QVERIFY(!form->document().expired());
    QCOMPARE(editorBytes(), kTyped + kRecord);
    QCOMPARE(visibleRows(*treeView()), rows);
    QVERIFY(tarq::gui::isTextEdited(*memo()));
  }

 private slots:
  // Crosses every way with every reply: 5 ways times 7 replies make 35 rows, named for example
  // "drop, Save, which fails".
  void eachWayToDiscardAsksFirst_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<Reply>("reply");
    const std::pair<const char*, Reply> replies[] = {
        {"Save", Reply::Save},
        {"Save, its dialog cancelled", Reply::SaveCancelled},
        {"Save, which fails", Reply::SaveFails},
        {"Discard", Reply::Discard},
        {"Cancel", Reply::Cancel},
        {"the box closed", Reply::ClosedUnanswered},
        {"unedited: no question", Reply::NotAsked},
    };
    const std::vector<Way> all = ways();
    for (int w = 0; w < int(all.size()); ++w) {
      for (const auto& [name, reply] : replies) QTest::addRow("%s, %s", all[std::size_t(w)].name, name) << w << reply;
    }
  }

  void eachWayToDiscardAsksFirst() {
    QFETCH(int, way);
    QFETCH(Reply, reply);
    const Way w = ways()[std::size_t(way)];
    // NotAsked opens the record without typing into it. The text is then unedited and no question
    // may appear.
    if (reply == Reply::NotAsked) {
      open(fixture("a.xml", kRecord));
    } else {
      openAndType();
    }
    // Taken before the way runs, so that expectAllKept can compare against the tree as it was.
    const QStringList rows = visibleRows(*treeView());
    const QString saved = path("saved.xml");
    // Queues the answer to the question box and, for the save replies, the path the save dialog
    // returns. An empty path cancels that dialog, and a path in a folder that does not exist makes
    // the save fail.
    switch (reply) {
      case Reply::Save:
        answer->replies = {QMessageBox::Save};
        answer->answers << saved;
        break;
      case Reply::SaveCancelled:
        answer->replies = {QMessageBox::Save};
        answer->answers << "";
        break;
      case Reply::SaveFails:
        answer->replies = {QMessageBox::Save};
        answer->answers << path("no/such/folder/saved.xml");
        break;
      case Reply::Discard:
        answer->replies = {QMessageBox::Discard};
        break;
      case Reply::Cancel:
        answer->replies = {QMessageBox::Cancel};
        break;
      // Nothing is queued, so the box gets no button answer. The default branch below expects the
      // same outcome as Cancel.
      case Reply::ClosedUnanswered:
      case Reply::NotAsked:
        break;
    }
    w.run(*this);

    if (reply == Reply::NotAsked) {
      QVERIFY2(answer->boxes.empty(), qPrintable(lastBox()));
      return expectGoneOn(w.leaves);
    }
    QVERIFY(!answer->boxes.empty());
    expectQuestion(answer->boxes.front());
    // Only the three save replies may open the save dialog, and each opens it exactly once.
    // Discard, Cancel and an unanswered box must not open it.
    const bool saveAsked = reply == Reply::Save || reply == Reply::SaveCancelled || reply == Reply::SaveFails;
    QCOMPARE(answer->dialogs.count("SaveDialog"), saveAsked ? 1 : 0);
    // Save and Discard let the way go on. A failed save adds a second, critical box and keeps
    // everything. The default branch covers SaveCancelled, Cancel and ClosedUnanswered: one box,
    // no file written, all kept.
    switch (reply) {
      case Reply::Save:
        QCOMPARE(answer->boxes.size(), std::size_t(1));
        QCOMPARE(readBytes(saved), kTyped + kRecord);
        return expectGoneOn(w.leaves);
      case Reply::Discard:
        QCOMPARE(answer->boxes.size(), std::size_t(1));
        QVERIFY(!QFile::exists(saved));
        return expectGoneOn(w.leaves);
      case Reply::SaveFails:
        QCOMPARE(answer->boxes.size(), std::size_t(2));
        QCOMPARE(answer->boxes.back().icon, QMessageBox::Critical);
        QVERIFY2(lastBox().startsWith("Cannot create file"), qPrintable(lastBox()));
        return expectAllKept(rows);
      default:
        QCOMPARE(answer->boxes.size(), std::size_t(1));
        QVERIFY(!QFile::exists(saved));
        return expectAllKept(rows);
    }
  }

  // The first Clear is cancelled, so the text stays edited and the second Clear must ask again.
  // That makes two boxes in all, and Discard finally empties the editor.
  void aKeptTextIsAskedAboutAgain() {
    openAndType();
    answer->replies = {QMessageBox::Cancel, QMessageBox::Discard};
    clickButton("buttonClear");
    QVERIFY(!memo()->isEmptyText());
    clickButton("buttonClear");
    QCOMPARE(answer->boxes.size(), std::size_t(2));
    QVERIFY(memo()->isEmptyText());
  }

  // Whether a text counts as edited depends on its content since it was last set or saved, not on
  // how many keys were pressed.
  void onlyATextChangedSinceItWasSetOrSavedIsAskedAbout() {
    // Typed into the empty text of the start.
    QTest::keyClicks(memo(), "<a/>");
    QVERIFY(tarq::gui::isTextEdited(*memo()));
    // Saved: nothing to ask until the next edit.
    saveAs(path("a.xml"));
    QVERIFY(!tarq::gui::isTextEdited(*memo()));
    QTest::keyClick(memo(), Qt::Key_X);
    QVERIFY(tarq::gui::isTextEdited(*memo()));
    // Undone back to what was saved: the same text, no question.
    memo()->undo();
    QCOMPARE(editorBytes(), std::string("<a/>"));
    clickButton("buttonClear");
    QVERIFY(answer->boxes.empty());
    QVERIFY(memo()->isEmptyText());
    // Cleared, then opened: neither is an edit; a parse is none either.
    QVERIFY(!tarq::gui::isTextEdited(*memo()));
    // Neither this open nor the parse that follows may mark the text edited. Exit then closes the
    // window without asking.
    open(path("a.xml"));
    clickButton("buttonParse");
    QVERIFY(!tarq::gui::isTextEdited(*memo()));
    action("mnuExit")->trigger();
    QVERIFY(answer->boxes.empty());
    QVERIFY(!form->isVisible());
  }

  // The first open dialog entry comes from openAndType's own open. The first trigger is answered
  // Cancel and adds no dialog. The second is answered Discard and shows the dialog, which is
  // cancelled because no path is queued, so the typed text survives.
  void openAsksBeforeItsDialog() {
    // Cancelling the question shows no open dialog; cancelling the dialog keeps the text.
    openAndType();
    answer->replies = {QMessageBox::Cancel, QMessageBox::Discard};
    action("MenuOpen")->trigger();
    QCOMPARE(answer->dialogs, QStringList({"OpenDialog"}));
    action("MenuOpen")->trigger();  // no path: the dialog is cancelled
    QCOMPARE(answer->dialogs, QStringList({"OpenDialog", "OpenDialog"}));
    QCOMPARE(editorBytes(), kTyped + kRecord);
  }

  void altWithAKeyTypesNothingAndAltGrTypes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    const int alt = int(Qt::AltModifier);
    // Ctrl+Alt stands in for AltGr. The rows with it must type their text, while plain Alt with a
    // letter, a digit or space must type nothing.
    const int altGr = int(Qt::ControlModifier | Qt::AltModifier);  // as Windows reports it
    QTest::newRow("Alt+F (no menu key)") << int(Qt::Key_F) << "f" << alt << "";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "p" << alt << "";
    QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << "X" << int(Qt::AltModifier | Qt::ShiftModifier) << "";
    QTest::newRow("Alt+1") << int(Qt::Key_1) << "1" << alt << "";
    QTest::newRow("Alt+Space") << int(Qt::Key_Space) << " " << alt << "";
    QTest::newRow("AltGr+E: euro sign") << int(Qt::Key_E) << QString::fromUtf8("\xE2\x82\xAC") << altGr
                                        << QString::fromUtf8("\xE2\x82\xAC");
    QTest::newRow("AltGr+Q: at sign") << int(Qt::Key_Q) << "@" << altGr << "@";
    QTest::newRow("AltGr+Shift: a capital")
        << int(Qt::Key_A) << QString::fromUtf8("\xC3\x81")
        << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << QString::fromUtf8("\xC3\x81");
  }

  // Sends one key event carrying both the text and the modifiers. The editor must gain exactly the
  // expected characters, and count as edited only if something was typed.
  void altWithAKeyTypesNothingAndAltGrTypes() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    setEditorBytes("<a>");
    memo()->setFocus();
    // Moves the caret past "<a>", so any typed text is appended after it.
    memo()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::sendKeyEvent(QTest::Click, memo(), Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QString::fromStdString(editorBytes()), "<a>" + typed);
    QCOMPARE(tarq::gui::isTextEdited(*memo()), !typed.isEmpty());
  }

  void altKeysThatTypeNothingStillWork() {
    // Alt+Backspace is the editor's undo; the menu key Alt+I opens the File menu.
    setEditorBytes("<a>");
    memo()->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    QTest::keyClicks(memo(), "bc");
    // One Alt+Backspace takes back both "b" and "c", leaving "<a>".
    QTest::keyClick(memo(), Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(editorBytes(), std::string("<a>"));
    QTest::keyClick(memo(), Qt::Key_I, Qt::AltModifier);
    // The File menu is found by its object name "Op" as it stands. QTRY_VERIFY polls because the
    // menu opens asynchronously.
    auto* file = part<QMenu>("Op");
    QTRY_VERIFY(file->isVisible());
    file->close();
    QCOMPARE(editorBytes(), std::string("<a>"));
  }

  void aFileNamedOnTheCommandLineOpensOnceTheWindowShows_data() {
    // An empty file means nothing is written, so the name points at a file that does not exist.
    QTest::addColumn<QByteArray>("file");  // empty: no such file
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("box");  // how the box starts, or empty for none
    QTest::newRow("a record") << QByteArray("<label>\n<C103>ABC</C103>\n</label>\n")
                              << QStringList({"label", "C103 - Facility Code", "ABC"}) << "";
    QTest::newRow("missing") << QByteArray() << QStringList() << "Cannot open file \"";
    QTest::newRow("not XML") << QByteArray("Dear supplier,\nplease find\n") << QStringList()
                             << "Start tag expected, '<' not found";
  }

  void aFileNamedOnTheCommandLineOpensOnceTheWindowShows() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, tree);
    QFETCH(QString, box);
    const QString name = file.isEmpty() ? path("missing.xml") : fixture("given.xml", file.toStdString());
    // A fresh window is built so that the file can be named before the window is first shown.
    form.reset();
    form = std::make_unique<TForm1>();
    form->openFileWhenShown(name);
    QVERIFY(memo()->isEmptyText());  // not before the window shows
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (box.isEmpty()) {
      QTRY_COMPARE(allCaptions(*treeView()), tree);
      // The file was written with LF breaks and is shown with CR LF.
      QCOMPARE(editorBytes(), std::string("<label>\r\n<C103>ABC</C103>\r\n</label>\r\n"));
      QVERIFY2(answer->boxes.empty(), qPrintable(lastBox()));
    } else {
      QTRY_COMPARE(answer->boxes.size(), std::size_t(1));
      QCOMPARE(answer->boxes.back().icon, QMessageBox::Critical);
      QVERIFY2(lastBox().startsWith(box), qPrintable(lastBox()));
      QCOMPARE(treeView()->model()->rowCount(), 0);
      QVERIFY(form->isVisible());
    }
    // A file named on the command line opens without any dialog.
    QCOMPARE(answer->dialogs, QStringList());
    // The title takes the file name even when opening failed.
    QCOMPARE(shownTitle(), QFileInfo(name).fileName() + " - TARQ 2D Label Parser");
    // Save as offers the file given, whether or not it opened.
    saveAs("");
    QCOMPARE(answer->selected.back(), QStringList({name}));
  }

#ifdef Q_OS_LINUX
  // The name is created as raw bytes through POSIX calls, since the byte 0xE9 on its own is not
  // valid UTF-8. O_EXCL makes the call fail if the file already exists.
  void aFileNameThatIsNotUtf8OpensAndIsShownEscaped() {
    // A Linux name is bytes: caf\xE9.xml, as a Latin-1 system wrote it, is no UTF-8.
    const QByteArray folder = QFile::encodeName(dir->path());
    const QByteArray bytes = folder + "/caf\xE9.xml";
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, kRecord.data(), kRecord.size()), ssize_t(kRecord.size()));
    ::close(fd);
    QCOMPARE(::mkdir((folder + "/d\xE9").constData(), 0700), 0);
    // The byte that is not UTF-8 appears in the title as the escape \xE9.
    const QString shown = "caf\\xE9.xml - TARQ 2D Label Parser";
    struct Case {
      QByteArray argument;
      QString box;  // how the error box reads, or empty for none
    };
    // Three cases: the file opens; a name that does not exist; and a directory. Both error boxes
    // quote the name with the same escape.
    const Case cases[] = {
        {bytes, ""},
        {folder + "/gone\xE9.xml",
         "Cannot open file \"" + dir->path() + "/gone\\xE9.xml\". No such file or directory."},
        {folder + "/d\xE9", "Cannot open file \"" + dir->path() + "/d\\xE9\". file to open is a directory."},
    };
    for (const Case& c : cases) {
      // Each case gets a new window and an empty box list, so the box count is per case.
      form.reset();
      answer->boxes.clear();
      form = std::make_unique<TForm1>();
      // As the program's command line gives it.
      form->openFileWhenShown(tarq::files::fileNameOfArgument(c.argument.constData()));
      form->show();
      QVERIFY(QTest::qWaitForWindowExposed(form.get()));
      if (c.box.isEmpty()) {
        QTRY_COMPARE(allCaptions(*treeView()), QStringList({"label", "C103 - Facility Code", "ABC"}));
        QVERIFY2(answer->boxes.empty(), qPrintable(lastBox()));
        QCOMPARE(shownTitle(), shown);
      } else {
        QTRY_COMPARE(answer->boxes.size(), std::size_t(1));
        QCOMPARE(lastBox(), c.box);
      }
    }
  }
#endif

  // The star follows the file name, or follows the whole title when no file is open.
  // windowFilePath is checked alongside the title at each step.
  void theTitleNamesTheRecordAndMarksUnsavedChanges() {
    QCOMPARE(shownTitle(), QString("TARQ 2D Label Parser"));
    QTest::keyClicks(memo(), "<a/>");
    QCOMPARE(shownTitle(), QString("TARQ 2D Label Parser*"));
    struct Step {
      const char* name;
      std::function<void()> run;
      QString title;
      QString filePath;
    };
    // The steps run in order and each builds on the one before. For example, the undo only clears
    // the star because it returns to the text that was opened.
    const Step steps[] = {
        {"Open, its question answered Discard",
         [&] {
           answer->replies = {QMessageBox::Discard};
           open(fixture("a.xml", kRecord));
         },
         "a.xml - TARQ 2D Label Parser", path("a.xml")},
        {"typed into", [&] { QTest::keyClicks(memo(), "x"); }, "a.xml* - TARQ 2D Label Parser", path("a.xml")},
        {"undone to what was opened", [&] { memo()->undo(); }, "a.xml - TARQ 2D Label Parser", path("a.xml")},
        {"typed into again", [&] { QTest::keyClicks(memo(), "x"); }, "a.xml* - TARQ 2D Label Parser", path("a.xml")},
        {"Save as", [&] { saveAs(path("b.xml")); }, "b.xml - TARQ 2D Label Parser", path("b.xml")},
        {"a drop", [&] { dropFile(fixture("c.xml", kOther)); }, "c.xml - TARQ 2D Label Parser", path("c.xml")},
        {"a parse", [&] { clickButton("buttonParse"); }, "c.xml - TARQ 2D Label Parser", path("c.xml")},
        {"a file that cannot be read", [&] { open(path("gone.xml")); }, "gone.xml - TARQ 2D Label Parser",
         path("gone.xml")},
        {"Clear", [&] { clickButton("buttonClear"); }, "TARQ 2D Label Parser", ""},
    };
    for (const Step& s : steps) {
      s.run();
      // The message names the step and shows the title actually seen.
      QVERIFY2(shownTitle() == s.title, qPrintable(QString(s.name) + ": " + shownTitle()));
      QVERIFY2(form->windowFilePath() == s.filePath, qPrintable(QString(s.name) + ": " + form->windowFilePath()));
    }
  }

  // `folders.back()` is the folder the last dialog started in, and `selected.back()` is the name
  // it offered.
  void dialogsStartInTheFolderLastUsedAndOfferTheNameLastOpened() {
    QDir(dir->path()).mkpath("in");
    QDir(dir->path()).mkpath("out");
    QDir(dir->path()).mkpath("dropped");
    const QString in = dir->filePath("in");
    const QString out = dir->filePath("out");
    open(fixture("in/first.xml", kRecord));
    QCOMPARE(answer->folders.back(), QDir::currentPath());  // at first, the folder the program started in
    // The cancelled open now starts in "in", where first.xml was opened, and records nothing new.
    action("MenuOpen")->trigger();                          // cancelled: remembers nothing new
    QCOMPARE(answer->folders.back(), in);
    // The save dialog starts in "in" and offers the open record, first.xml.
    saveAs(out + "/copy.xml");
    QCOMPARE(answer->folders.back(), in);
    QCOMPARE(answer->selected.back(), QStringList({in + "/first.xml"}));
    // The folder saved into is the folder last used, and the file saved is the record now.
    saveAs("");
    QCOMPARE(answer->folders.back(), out);
    QCOMPARE(answer->selected.back(), QStringList({out + "/copy.xml"}));
    // Open and Save as share one last-used folder, so Open now starts in "out".
    action("MenuOpen")->trigger();
    QCOMPARE(answer->folders.back(), out);
    // A dropped file is the one last opened.
    dropFile(fixture("dropped/second.xml", kOther));
    saveAs("");
    QCOMPARE(answer->selected.back(), QStringList({dir->filePath("dropped/second.xml")}));
    // After Clear there is no record: no name is offered, in the folder last used.
    clickButton("buttonClear");
    saveAs("");
    QCOMPARE(answer->folders.back(), dir->filePath("dropped"));
    // After Clear, any entry offered must be a folder, never a file.
    for (const QString& offered : answer->selected.back()) QVERIFY2(QFileInfo(offered).isDir(), qPrintable(offered));
    // Nothing is kept between runs: a new window starts afresh.
    form.reset();
    // A new window starts again from the current folder and remembers nothing of second.xml.
    form = showActiveForm();
    QVERIFY(form);
    action("MenuOpen")->trigger();
    QCOMPARE(answer->folders.back(), QDir::currentPath());
    saveAs("");
    QVERIFY2(answer->selected.back().isEmpty() || !answer->selected.back().first().contains("second.xml"),
             qPrintable(answer->selected.back().join(", ")));
  }
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot in turn.
QTEST_MAIN(TestDesk)
#include "test_desk.moc"
