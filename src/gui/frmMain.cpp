#include "gui/frmMain.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/labeltree.h"
#include "core/messages.h"
#include "core/record.h"
#include "core/xmldocument.h"
#include "files/fileio.h"
#include "files/filenames.h"
#include "gui/appidentity.h"
#include "gui/busycursor.h"
#include "gui/comparewindow.h"
#include "gui/filedialogs.h"
#include "gui/filedrops.h"
#include "gui/gotoline.h"
#include "gui/labeltreemodel.h"
#include "gui/labeltreeview.h"
#include "gui/messageboxes.h"
#include "gui/notices.h"
#include "gui/rawtexteditor.h"
#include "gui/recordloader.h"
#include "gui/recordspane.h"
#include "gui/treefilter.h"
#include "gui/unsavedwork.h"
#include "gui/windowsettings.h"
#include "tarq/version.h"

using tarq::gui::showErrorBox;
using tarq::gui::showPlainMessage;

namespace {

constexpr const char* kCaption = "TARQ 2D Label Parser";

QFont windowFont(int pixelSize, bool bold = false) {
  QFont font("MS Sans Serif");  // Qt falls back to the nearest sans-serif font
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// Sizes and places at 96 dots per inch; Qt scales logical pixels with the screen.
constexpr int kClientWidth = 594;
constexpr int kClientHeight = 472;
constexpr int kPanelHeight = 41;
constexpr int kMemoWidth = 305;
constexpr int kStatusHeight = 19;

// Keeps the editor at least its minimum width: a drag that ends below it shuts the editor.
class MemoSplitterHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    grip_ = event->position().toPoint().x();
    QSplitterHandle::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const int position = mapToParent(event->position().toPoint()).x() - grip_;
    QSplitterHandle::mouseReleaseEvent(event);
    QWidget* memo = splitter()->widget(0);
    if (position < memo->minimumWidth() && memo->width() > 0) {
      const QList<int> sizes = splitter()->sizes();
      splitter()->setSizes({0, sizes[0] + sizes[1]});
    }
  }

 private:
  int grip_ = 0;
};

class MemoSplitter : public QSplitter {
 public:
  using QSplitter::QSplitter;

 protected:
  QSplitterHandle* createHandle() override { return new MemoSplitterHandle(orientation(), this); }
};

}  // namespace

void tarq::gui::setUpApplication() {
#ifndef Q_OS_MACOS
  // The menu bar belongs to the window. Asking the desktop for a global one costs a
  // search for its service at every start.
  QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
#endif
  QApplication::setApplicationName("TARQ Label Parser");
  QApplication::setApplicationDisplayName("TARQ Label Parser");
  // Near matches in width first, so captions fit the sizes they were laid out for.
  QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Arial", "Liberation Sans", "Helvetica"});
}

TForm1::TForm1(QWidget* parent, std::size_t parserContextBound)
    : QMainWindow(parent), parserContextBound_(parserContextBound) {
  setObjectName("Form1");
  setWindowTitle(QString(kCaption) + "[*]");
  setFont(windowFont(11));
  setBackgroundRole(QPalette::Button);  // the button face colour
  setAcceptDrops(true);
  buildMenu();
  buildFindMenu();
  buildCompareMenu();
  buildRecordsMenu();
  buildPanel();
  buildPanes();
  buildTreeMenu();
  buildStatusBar();
  setFocusOrder();
  connectCommands();
  move(197, 0);
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  restoreKeptState();
  Memo1->setFocus();
  runCommand([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::buildMenu() {
  Op = menuBar()->addMenu("F&ile");
  Op->setObjectName("Op");
  MenuOpen = Op->addAction("&Open");
  MenuOpen->setObjectName("MenuOpen");
  menuSaveAs = Op->addAction("&Save as...");
  menuSaveAs->setObjectName("menuSaveAs");
  mnuExit = Op->addAction("E&xit");
  mnuExit->setObjectName("mnuExit");
  About1 = menuBar()->addAction("About");
  About1->setObjectName("About1");
  menuBar()->setObjectName("MainMenu1");
}

void TForm1::buildFindMenu() {
  menuFind = menuBar()->addMenu("Fi&nd");
  menuFind->setObjectName("menuFind");
  auto item = [this](const char* name, const char* text, const QKeySequence& key) {
    QAction* a = menuFind->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    return a;
  };
  menuFilter = item("menuFilter", "&Filter fields...", QKeySequence(Qt::CTRL | Qt::Key_F));
  menuNextFinding = item("menuNextFinding", "&Next finding", QKeySequence(Qt::Key_F8));
  menuPreviousFinding = item("menuPreviousFinding", "&Previous finding", QKeySequence(Qt::SHIFT | Qt::Key_F8));
  menuFind->addSeparator();
  menuGoToLine = item("menuGoToLine", "&Go to line...", QKeySequence(Qt::CTRL | Qt::Key_G));
  // Parse XML's key is the window's: the button keeps its caption, no menu item has one.
  parseKey = new QAction(this);
  parseKey->setObjectName("parseKey");
  parseKey->setShortcut(QKeySequence(Qt::Key_F5));
  addAction(parseKey);
}

void TForm1::buildRecordsMenu() {
  recordsPane_ = new tarq::gui::RecordsPane(this);
  addDockWidget(Qt::LeftDockWidgetArea, recordsPane_);
  connect(recordsPane_, &tarq::gui::RecordsPane::recordChosen, this, [this](const QString& path) {
    openGivenFile(path);
    recordsPane_->showCurrentRecord();  // the record on screen, whether or not the chosen one opened
  });
  menuRecords = menuBar()->addMenu("&Records");
  menuRecords->setObjectName("menuRecords");
  auto item = [this](const char* name, const char* text, const QKeySequence& key, auto handler) {
    QAction* a = menuRecords->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, handler);  // each opens a record through openGivenFile
    return a;
  };
  menuOpenFolder = item("menuOpenFolder", "Open &folder...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
                        [this] { menuOpenFolderClick(); });
  menuNextRecord = item("menuNextRecord", "&Next record", QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                        [this] { openNextRecord(true); });
  menuPreviousRecord = item("menuPreviousRecord", "&Previous record", QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                            [this] { openNextRecord(false); });
  menuRecords->addSeparator();
  menuRecentRecords = menuRecords->addMenu("Recent &records");
  menuRecentRecords->setObjectName("menuRecentRecords");
}

void TForm1::restoreKeptState() {
  const tarq::gui::KeptState kept = tarq::gui::loadKeptState();
  if (!kept.windowGeometry.isEmpty()) restoreGeometry(kept.windowGeometry);
  if (!kept.splitterState.isEmpty()) Splitter1->restoreState(kept.splitterState);
  recordsPane_->setKeptWidth(kept.recordsPaneWidth);
  fileDialogs_.setFolder(kept.dialogFolder);
  recentRecords_ = kept.recentRecords;
  showRecentRecords();
}

void TForm1::keepState() {
  tarq::gui::saveKeptState(
      {saveGeometry(), Splitter1->saveState(), recordsPane_->keptWidth(), fileDialogs_.folder(), recentRecords_});
}

void TForm1::noteRecentRecord(const QString& path) {
  recentRecords_ = tarq::gui::withRecentRecord(recentRecords_, path);
  showRecentRecords();
}

void TForm1::showRecentRecords() {
  menuRecentRecords->clear();
  for (int i = 0; i < recentRecords_.size(); ++i) {
    const QString& path = recentRecords_[i];
    QAction* a = menuRecentRecords->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(path).fileName()));
    a->setToolTip(QDir::toNativeSeparators(path));
    a->setStatusTip(a->toolTip());
    connect(a, &QAction::triggered, this, [this, path] { openGivenFile(path); });
  }
  menuRecentRecords->setEnabled(!recentRecords_.isEmpty());
}

void TForm1::buildCompareMenu() {
  menuCompare = menuBar()->addMenu("&Compare");
  menuCompare->setObjectName("menuCompare");
  menuCompareWith = menuCompare->addAction("Compare &with...");
  menuCompareWith->setObjectName("menuCompareWith");
}

void TForm1::buildPanel() {
  Panel1 = new QFrame;
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setFixedHeight(kPanelHeight);
  auto label = [this](const char* name, const char* text, QRect geometry) {
    auto* l = new QLabel(text, Panel1);
    l->setObjectName(name);
    l->setFont(windowFont(16, true));
    l->setGeometry(geometry);
    // Labels size themselves to their caption, as laid out, wider if the font needs it.
    l->resize(std::max(geometry.width(), l->sizeHint().width()), geometry.height());
    return l;
  };
  auto button = [this](const char* name, const char* text, QRect geometry) {
    auto* b = new QPushButton(text, Panel1);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
  };
  Label2 = label("Label2", "Raw XML", {8, 8, 77, 20});
  buttonParse = button("buttonParse", "Parse XML", {112, 6, 75, 25});
  buttonClear = button("buttonClear", "Clear", {200, 6, 59, 25});
  Label1 = label("Label1", "Parsed XML", {336, 8, 98, 20});
  buttonExpandTree = button("buttonExpandTree", "Expand", {456, 6, 57, 25});
  buttonCollapse = button("buttonCollapse", "Collapse", {520, 6, 57, 25});
}

void TForm1::buildPanes() {
  Memo1 = new tarq::gui::RawTextEditor;
  Memo1->setObjectName("Memo1");
  QFont memoFont = font();
  memoFont.setPointSizeF(11 * 72.0 / 96);  // the editor sizes its fonts in points
  Memo1->setFont(memoFont);
  Memo1->setMinimumWidth(30);

  treeModel_ = new tarq::gui::LabelTreeModel(this);
  auto* view = new tarq::gui::LabelTreeView;
  TreeView = view;
  TreeView->setObjectName("TreeView");
  TreeView->setModel(treeModel_);
  TreeView->setHeaderHidden(true);
  TreeView->setIndentation(19);
  TreeView->setRootIsDecorated(true);
  TreeView->setUniformRowHeights(true);  // keeps laying out a million rows linear
  TreeView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  TreeView->setMinimumWidth(30);
  // The classic style draws the dotted lines and the boxed expand buttons.
  if (QStyle* classic = QStyleFactory::create("Windows")) {
    classic->setParent(TreeView);
    TreeView->setStyle(classic);
  }
  QPalette palette = TreeView->palette();  // no selection shown while the tree has no focus
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
  TreeView->setPalette(palette);
  treeFilter_ = new tarq::gui::TreeFilter(*view, *treeModel_, this);
  showParsedText();

  Splitter1 = new MemoSplitter(Qt::Horizontal);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(3);
  Splitter1->setOpaqueResize(false);  // the new size is applied when the drag ends
  Splitter1->addWidget(Memo1);
  Splitter1->addWidget(TreeView);
  Splitter1->setCollapsible(0, true);
  Splitter1->setCollapsible(1, false);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({kMemoWidth, kClientWidth - kMemoWidth - 3});

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Splitter1, 1);
  setCentralWidget(central);
  const int rowHeight = TreeView->fontMetrics().height();  // in the window's font: a warning mark fits its row
  TreeView->setIconSize(QSize(rowHeight, rowHeight));
}

void TForm1::showParsedText() {
  // The field F8, a filter or a records row selects stays marked in the editor, whose
  // cursor goes to it, while the tree, without the focus, hides its selection.
  Memo1->setCaretLineVisible(true);
  Memo1->setCaretLineBackgroundColor(QColor(0xE8, 0xF0, 0xFF));
  // What the tree does not keep of a field is read from the editor's text while it is still
  // the one parsed: any change (not one of the parse's own marks) makes it another.
  connect(Memo1, &QsciScintilla::textChanged, this, [this] { parsedTextChanged_ = true; });
  treeModel_->setSourceLookup([this](tarq::TextPosition at) -> std::optional<tarq::gui::LabelTreeModel::Source> {
    if (parsedTextChanged_ || at.line == 0) return std::nullopt;
    const long line = Memo1->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, long(at.line - 1));
    if (line < 0) return std::nullopt;
    const long byte = Memo1->SendScintilla(QsciScintilla::SCI_POSITIONRELATIVE, line, long(at.column - 1));
    const std::string_view text = Memo1->recordText().utf8;
    if (byte < 0 || std::size_t(byte) >= text.size()) return std::nullopt;
    return tarq::gui::LabelTreeModel::Source{text, std::size_t(byte)};
  });
}

void TForm1::buildTreeMenu() {
  auto action = [this](const char* name, const char* text) {
    auto* a = new QAction(text, TreeView);
    a->setObjectName(name);
    a->setShortcutContext(Qt::WidgetShortcut);
    TreeView->addAction(a);
    return a;
  };
  copyAction = action("copyAction", "&Copy");
  copyAction->setShortcut(QKeySequence::Copy);
  copyValueAction = action("copyValueAction", "Copy &value");
  copyTableAction = action("copyTableAction", "Copy all as &table");
  TreeView->setContextMenuPolicy(Qt::ActionsContextMenu);
  updateCopyActions();
}

void TForm1::buildStatusBar() {
  statusBar()->setObjectName("StatusBar");
  statusBar()->setFixedHeight(kStatusHeight);
  auto panel = [this](const char* name, const QString& text, int width, Qt::Alignment alignment, int stretch) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setMinimumWidth(width);
    if (stretch == 0) l->setFixedWidth(width);
    statusBar()->addWidget(l, stretch);
    return l;
  };
  StatusNotice = panel("StatusNotice", "Paste or open a label record, then Parse XML", 250, Qt::AlignLeft, 0);
  StatusVersion =
      panel("StatusVersion", QStringLiteral("Version ") + QLatin1String(tarq::kVersion), 150, Qt::AlignHCenter, 0);
  StatusCount = panel("StatusCount", "0 elements", 50, Qt::AlignLeft, 1);
}

void TForm1::setFocusOrder() {
  setTabOrder(Memo1, TreeView);
  setTabOrder(TreeView, buttonParse);
  setTabOrder(buttonParse, buttonClear);
  setTabOrder(buttonClear, buttonExpandTree);
  setTabOrder(buttonExpandTree, buttonCollapse);
}

void TForm1::connectCommands() {
  auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
    connect(sender, signal, this, [this, handler] { runWindowCommand([this, handler] { (this->*handler)(); }); });
  };
  on(buttonParse, &QPushButton::clicked, &TForm1::buttonParseClick);
  on(buttonClear, &QPushButton::clicked, &TForm1::buttonClearClick);
  on(buttonExpandTree, &QPushButton::clicked, &TForm1::buttonExpandTreeClick);
  on(buttonCollapse, &QPushButton::clicked, &TForm1::buttonCollapseClick);
  on(MenuOpen, &QAction::triggered, &TForm1::MenuOpenClick);
  on(menuSaveAs, &QAction::triggered, &TForm1::menuSaveAsClick);
  on(mnuExit, &QAction::triggered, &TForm1::mnuExitClick);
  on(About1, &QAction::triggered, &TForm1::About1Click);
  on(copyAction, &QAction::triggered, &TForm1::copyRow);
  on(copyValueAction, &QAction::triggered, &TForm1::copyValue);
  on(copyTableAction, &QAction::triggered, &TForm1::copyTable);
  on(menuFilter, &QAction::triggered, &TForm1::menuFilterClick);
  on(menuNextFinding, &QAction::triggered, &TForm1::menuNextFindingClick);
  on(menuPreviousFinding, &QAction::triggered, &TForm1::menuPreviousFindingClick);
  on(menuGoToLine, &QAction::triggered, &TForm1::menuGoToLineClick);
  on(menuCompareWith, &QAction::triggered, &TForm1::menuCompareWithClick);
  on(parseKey, &QAction::triggered, &TForm1::buttonParseClick);
  connect(TreeView->selectionModel(), &QItemSelectionModel::currentChanged, this, &TForm1::showFieldInEditor);
  // A click on the row already selected shows its field again: the cursor may have moved since.
  connect(TreeView, &QTreeView::clicked, this, &TForm1::showFieldInEditor);
  connect(TreeView->selectionModel(), &QItemSelectionModel::currentChanged, this, &TForm1::updateCopyActions);
  connect(treeModel_, &QAbstractItemModel::modelReset, this, &TForm1::updateCopyActions);
  // Queued: the drop event returns at once, and a file manager's drag is never held by a box.
  connect(Memo1, &tarq::gui::RawTextEditor::fileDropped, this, &TForm1::openGivenFile, Qt::QueuedConnection);
  connect(Memo1, &QsciScintilla::modificationChanged, this, &QWidget::setWindowModified);
}

template <typename Command>
void TForm1::runCommand(Command command) {
  {
    const tarq::gui::BusyCursor busy;
    try {
      command();
    } catch (...) {
      failureToShow_ = tarq::failureOf(std::current_exception());
    }
  }
  if (failureToShow_) showErrorBox(this, std::exchange(failureToShow_, std::nullopt)->message);
  showRecordInTitle();
}

template <typename Command>
void TForm1::runWindowCommand(Command command) {
  if (LabelDocument) runCommand(std::move(command));
}

void TForm1::setRecordFile(const QString& path) {
  recordFile_ = path;
  showRecordInTitle();
}

void TForm1::showRecordInTitle() {
  setWindowFilePath(recordFile_);
  const QString name = tarq::files::shownFileName(QFileInfo(recordFile_).fileName());
  setWindowTitle(name.isEmpty() ? QString(kCaption) + "[*]" : name + "[*] - " + kCaption);
  setWindowModified(tarq::gui::isTextEdited(*Memo1));
}

void TForm1::FormCreate() { LabelDocument = std::make_shared<tarq::XmlDocument>(parserContextBound_); }

void TForm1::FormClose() { LabelDocument.reset(); }

void TForm1::closeEvent(QCloseEvent* event) {
  // An edited text is asked about first, and a failed save keeps the window; a window
  // already closed closes again without a question.
  bool mayClose = !LabelDocument;
  runWindowCommand([&] { mayClose = mayDiscardText(); });
  if (!mayClose) return event->ignore();
  if (LabelDocument) keepState();
  FormClose();
  event->accept();
}

void TForm1::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (startUpFinished_) return;
  startUpFinished_ = true;
  QTimer::singleShot(0, this, &TForm1::finishStartUp);  // after this first frame is out
}

void TForm1::finishStartUp() {
  // What the window needs only once it is on the screen, so that it shows sooner.
  Memo1->startColouring();
  tarq::gui::completeWindowIcon();
  if (!fileToOpen_.isEmpty()) openGivenFile(std::exchange(fileToOpen_, QString()));
  if (!recordsToOpen_.isEmpty()) openRecords(std::exchange(recordsToOpen_, QStringList()));
}

void TForm1::openFileWhenShown(const QString& path) { fileToOpen_ = path; }

void TForm1::openWhenShown(const QStringList& paths) {
  if (paths.size() == 1) return openFileWhenShown(paths.front());  // a folder alone is listed when opened
  recordsToOpen_ = paths;
}

void TForm1::openRecords(const QStringList& filesAndFolders) {
  recordsPane_->showRecords(filesAndFolders);
  const QString first = recordsPane_->firstRecord();
  if (!first.isEmpty()) openGivenFile(first);
}

void TForm1::buttonParseClick() { showRecord(tarq::decodeRecord(*LabelDocument, Memo1->recordText())); }

void TForm1::showRecord(tarq::DecodedRecord record) {
  if (record.failure) return showParseFailure(*record.failure);
  BuildTree(TreeView, std::move(record.tree));
  TreeView->expandAll();
  Memo1->setFocus();
}

void TForm1::showParseFailure(const tarq::Failure& failure) {
  // The editor's marks are the last parse's: its findings (marked by BuildTree), the line it
  // failed on (marked before the error box shows), or none.
  switch (failure.kind) {
    case tarq::Failure::Kind::NothingToParse:
      Memo1->clearMarks();
      showPlainMessage(this, QString::fromStdString(failure.message));
      Memo1->setFocus();
      return;
    case tarq::Failure::Kind::NotWellFormed:
      Memo1->markFailedLine(failure.line, QString::fromStdString(failure.reason));
      if (failure.line > 0 && failure.column > 0)
        Memo1->showPosition({std::uint32_t(failure.line), std::uint32_t(failure.column)});
      break;
    case tarq::Failure::Kind::Other:
      Memo1->clearMarks();
      break;
  }
  failureToShow_ = failure;
}

void TForm1::BuildTree(QTreeView* tree, tarq::LabelTree labels) {
  auto* model = static_cast<tarq::gui::LabelTreeModel*>(tree->model());
  model->setTree(std::move(labels));
  parsedTextChanged_ = false;
  treeFilter_->reapply();
  StatusCount->setText(QString::number(qulonglong(model->tree().count())) + " elements");
  Memo1->markFindings(model->tree());
}

void TForm1::buttonClearClick() {
  if (!mayDiscardText()) return;
  Memo1->clearText();
  treeModel_->clear();
  setRecordFile(QString());
  Memo1->setFocus();
}

void TForm1::buttonExpandTreeClick() { TreeView->expandAll(); }

void TForm1::buttonCollapseClick() {
  // Every node but the first is collapsed alone. Folding all of them at once and
  // reopening the first gives the same tree; the model forgets every expanded node in
  // one step, where the view would drop them one by one.
  if (treeModel_->nodeCount() <= 1) return;
  const bool firstExpanded = TreeView->isExpanded(treeModel_->rootIndex());
  treeModel_->forgetViewState();
  if (firstExpanded) TreeView->expand(treeModel_->rootIndex());
}

void TForm1::MenuOpenClick() {
  if (!mayDiscardText()) return;
  const QString path = fileDialogs_.chooseFileToOpen(this);
  if (!path.isEmpty()) loadFile(path);
}

void TForm1::openGivenFile(const QString& path) {
  if (QFileInfo(path).isDir()) return openRecords({path});
  runWindowCommand([&] {
    if (mayDiscardText()) loadFile(path);
  });
}

void TForm1::openFile(const QString& path) {
  runWindowCommand([&] { loadFile(path); });
}

void TForm1::loadFile(const QString& path) {
  // The file is the record from here on, even one that cannot be read: Save as offers it.
  setRecordFile(path);
  fileDialogs_.noteUsed(path);
  recordsPane_->setCurrentRecord(path);
  noteRecentRecord(path);
  Memo1->clearText();
  treeModel_->clear();
  tarq::rawtext::EditorText text = tarq::files::loadEditorText(path);
  tarq::DecodedRecord record;
  {
    // The file's text is parsed on a second thread while the editor takes the same bytes:
    // what Parse XML would read once the editor has them.
    tarq::gui::RecordLoader loader(*LabelDocument, {text.utf8, text.encoding});
    Memo1->setEditorText(text);
    record = loader.result();
  }
  text = {};  // the editor holds its own copy, before the tree is shown
  showRecord(std::move(record));
}

void TForm1::menuSaveAsClick() { saveText(); }

bool TForm1::saveText() {
  const QString path = fileDialogs_.chooseFileToSave(this, recordFile_);
  if (path.isEmpty()) return false;
  const auto raw = Memo1->rawBytes();
  tarq::files::writeFileBytes(path, raw.bytes());
  tarq::gui::markTextSaved(*Memo1);
  setRecordFile(path);
  recordsPane_->recordSaved(path);
  return true;
}

bool TForm1::mayDiscardText() {
  return tarq::gui::mayDiscardText(this, *Memo1, [this] { return saveText(); });
}

void TForm1::mnuExitClick() { close(); }

void TForm1::About1Click() {}

void TForm1::copyRow() {
  const QModelIndex current = TreeView->currentIndex();
  if (current.isValid()) QGuiApplication::clipboard()->setText(current.data().toString());
}

void TForm1::copyValue() {
  const QModelIndex value = treeModel_->valueIndex(TreeView->currentIndex());
  if (value.isValid()) QGuiApplication::clipboard()->setText(treeModel_->valueToCopy(value));
}

void TForm1::copyTable() { QGuiApplication::clipboard()->setText(treeModel_->tableText()); }

void TForm1::menuFilterClick() { treeFilter_->open(); }

void TForm1::menuNextFindingClick() { selectFinding(true); }

void TForm1::menuPreviousFindingClick() { selectFinding(false); }

void TForm1::selectFinding(bool forward) {
  const QModelIndex row = treeModel_->findingRow(TreeView->currentIndex(), forward);
  if (!row.isValid()) return tarq::gui::sayWhereLooking(this, "No findings");
  if (row == TreeView->currentIndex()) showFieldInEditor(row);  // the only one: the cursor goes back to it
  TreeView->setCurrentIndex(row);
  TreeView->scrollTo(row);
}

void TForm1::menuGoToLineClick() {
  int line = 0, column = 0;
  Memo1->getCursorPosition(&line, &column);
  const std::optional<int> chosen = tarq::gui::askLineNumber(this, line + 1, Memo1->lines());
  if (!chosen) return;
  Memo1->revealLine(*chosen);
  Memo1->setFocus();
}

void TForm1::menuCompareWithClick() {
  if (!compareWindow_) compareWindow_ = new tarq::gui::CompareWindow(*Memo1, fileDialogs_, this);
  compareWindow_->compareWithChosenFile();
}

void TForm1::menuOpenFolderClick() {
  // An edited text is asked about when the list's first record opens.
  const QString folder = fileDialogs_.chooseFolder(this);
  if (!folder.isEmpty()) openRecords({folder});
}

void TForm1::openNextRecord(bool forward) {
  const QString path = recordsPane_->nextRecord(forward);
  if (path.isEmpty()) return tarq::gui::sayWhereLooking(this, forward ? "No next record" : "No previous record");
  openGivenFile(path);
}

void TForm1::showFieldInEditor(const QModelIndex& index) { Memo1->showPosition(treeModel_->positionOf(index)); }

void TForm1::updateCopyActions() {
  const QModelIndex current = TreeView->currentIndex();
  copyAction->setEnabled(current.isValid());
  copyValueAction->setEnabled(treeModel_->valueIndex(current).isValid());
  copyTableAction->setEnabled(treeModel_->tree().fieldCount() > 0);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!tarq::gui::droppedLocalFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = tarq::gui::droppedLocalFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop event: a file manager's drag is never held by a box.
  QMetaObject::invokeMethod(
      this, [this, path] { openGivenFile(path); }, Qt::QueuedConnection);
}
