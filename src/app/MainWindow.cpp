// MainWindow: controls, tabs and pages, the drop routing and store-and-close.
#include "app/MainWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppObjects.h"
#include "app/CAboutDialog.h"
#include "app/CGameConfigDialog.h"
#include "app/CGameDirectoryHelpDialog.h"
#include "app/MakerSite.h"
#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "modelview/ui/ModelViewWindow.h"
#include "uikit/ElidedLabel.h"
#include "uikit/FixedWidthTabWidget.h"
#include "uikit/ImageButton.h"
#include "uikit/OpenLink.h"
#include "uikit/PageScrollArea.h"
#include "uikit/PageWidgets.h"
#include "uikit/TabPage.h"

namespace kw {
namespace {

QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

MainWindow::MainWindow(AppObjects& context, const MainWindowPages& pages, QString applicationTitle,
                       QWidget* parent)
    : QDialog(parent),
      context_(context),
      applicationTitle_(std::move(applicationTitle)),
      entries_(pages) {
  setObjectName("MainWindow");
  ShowProjectName({});
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAcceptDrops(true);
  BuildControls();
  ShowGameDirectory();
  CreatePages();
  int tab = context_.settings.Get(settings::kTabSelect);
  if (tab >= 0 && tab < PageCount()) tabs_->setCurrentIndex(tab);
  // Drops on any control of this window (a text field takes file drops itself otherwise) come
  // through here first.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
}

void MainWindow::BuildControls() {
  auto* gameGroup = new QGroupBox("Steam Game Directory (gamedir)", this);
  gameGroup->setObjectName("gameDirectoryGroup");
  gameDirectoryLabel_ = new ElidedLabel(gameGroup);
  gameDirectoryLabel_->setObjectName("gameDirectoryLabel");
  gameDirectoryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* configure = Button("Configure", "configureButton", gameGroup);
  configure->setAutoDefault(false);
  auto* help = new ImageButton("IDB_HELP", gameGroup);
  help->setObjectName("gameDirectoryHelpButton");
  help->setToolTip("About the game directory");
  auto* gameRow = new QHBoxLayout(gameGroup);
  gameRow->addWidget(gameDirectoryLabel_, 1);
  gameRow->addWidget(configure);
  gameRow->addWidget(help);

  tabs_ = new FixedWidthTabWidget(static_cast<int>(entries_.size()), this);
  tabs_->setObjectName("tabs");
  tabs_->setMinimumSize(320, 240);

  auto* helpButton = Button("Help", "helpButton", this);
  auto* updates = Button("Check For Updates", "updatesButton", this);
  // No default button: Enter in a field does what the field does, or nothing, never About.
  auto* about = Button("About", "aboutButton", this);
  auto* exit = Button("Exit", "exitButton", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(helpButton);
  buttons->addWidget(updates);
  buttons->addStretch(1);
  buttons->addWidget(about);
  buttons->addWidget(exit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(gameGroup);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons);

  connect(configure, &QPushButton::clicked, this, &MainWindow::Configure);
  connect(help, &QAbstractButton::clicked, this, &MainWindow::ShowGameDirectoryHelp);
  connect(helpButton, &QPushButton::clicked, this, [this] { OpenMakerPage(maker::kHelpPath); });
  connect(updates, &QPushButton::clicked, this, [this] { OpenMakerPage(maker::kUpdatePath); });
  connect(about, &QPushButton::clicked, this, &MainWindow::ShowAbout);
  connect(exit, &QPushButton::clicked, this, [this] { StoreAndClose(); });
}

void MainWindow::CreatePages() {
  for (const PageEntry& entry : entries_) {
    TabPage* page = entry.make ? entry.make(context_, tabs_) : nullptr;
    if (!page) page = new TabPage(tabs_);  // a tab whose page is not built shows an empty page
    pages_.push_back(page);
    // A page larger than the window scrolls instead of making the window larger than a screen.
    tabs_->addTab(new PageScrollArea(page, tabs_), entry.tabText);
    connect(page, &TabPage::projectNameChanged, this, &MainWindow::ShowProjectName);
    // A project the page restored as it was made was announced before anyone listened.
    if (!page->ProjectName().isEmpty()) ShowProjectName(page->ProjectName());
  }
  ConnectPages(pages_);
  FitWindowToLargestPage();
}

void MainWindow::FitWindowToLargestPage() {
  // The window opens with room for the largest page (each page's frame asks for its page's
  // size), but no larger than the screen; it can be made smaller down to a size that fits a
  // 1280 x 720 screen, and pages scroll then.
  setMinimumSize(kMinimumWindowSize);
  QSize wanted = sizeHint();
  if (QScreen* screen = this->screen())
    wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
  resize(wanted.expandedTo(kMinimumWindowSize));
}

TabPage* MainWindow::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int MainWindow::CurrentTab() const {
  return tabs_->currentIndex();
}

void MainWindow::ShowProjectName(const QString& name) {
  static const QString title = QStringLiteral("Tallowmere's Kilnworks");
  setWindowTitle(name.isEmpty() ? title : name + QStringLiteral(" - ") + title);
}

void MainWindow::ShowGameDirectory() {
  gameDirectoryLabel_->setText(
      QString::fromStdString(context_.settings.Get(settings::kGameDirectory)));
}

void MainWindow::Configure() {
  CGameConfigDialog dialog(context_.settings, context_.prompts, this, folderPicker_);
  dialog.exec();
  ShowGameDirectory();
}

void MainWindow::ShowGameDirectoryHelp() {
  CGameDirectoryHelpDialog dialog(this);
  dialog.exec();
}

void MainWindow::OpenMakerPage(std::string_view path) {
  std::string url = std::string(maker::kSite) + std::string(path);
  OpenLinkOrSay(context_.shell, context_.prompts, url, applicationTitle_.toStdString());
}

void MainWindow::ShowAbout() {
  CAboutDialog dialog(context_.shell, context_.prompts, this);
  dialog.exec();
}

void MainWindow::RouteDrop(const QStringList& files, const QPoint& pointInWindow) {
  const int index = tabs_->currentIndex();
  TabPage* page = Page(index);
  if (files.isEmpty() || !page) return;
  // One compiled model opens the view, except on a page whose own field takes it.
  if (entries_[static_cast<size_t>(index)].droppedModelOpensView && files.size() == 1 &&
      files.first().endsWith(".mdl", Qt::CaseInsensitive)) {
    OpenModelView(files.first(), this, context_.settings.Get(settings::kGameDirectory));
    return;
  }
  page->HandleDrop(files, page->mapFrom(this, pointInWindow));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QDialog::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  if (!drop->mimeData() || !drop->mimeData()->hasUrls()) return false;
  if (type == QEvent::Drop)
    RouteDrop(DroppedFiles(drop->mimeData()), widget->mapTo(this, drop->position().toPoint()));
  drop->acceptProposedAction();
  return true;
}

void MainWindow::reject() {
  StoreAndClose();
}

void MainWindow::setVisible(bool visible) {
  // A dialog being shown makes the first button it finds its default, so that Enter in any field
  // would press it. While the window is shown no button can be found; afterwards each button is
  // again pressed by Enter while it has the focus, and none otherwise.
  QList<QPushButton*> autoDefaults;
  for (QPushButton* button : findChildren<QPushButton*>())
    if (button->autoDefault()) autoDefaults.append(button);
  for (QPushButton* button : autoDefaults) button->setAutoDefault(false);
  QDialog::setVisible(visible);
  for (QPushButton* button : autoDefaults) button->setAutoDefault(true);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes dialogs, not the program: one stray key press would end the session.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool MainWindow::StopRunningJobs(bool ask) {
  QList<TabPage*> running;
  for (TabPage* page : pages_)
    if (page->JobRunning()) running.append(page);
  if (running.isEmpty()) return true;
  if (ask && context_.prompts.Show("A job is still running.\r\nStop it and close the window?",
                                   applicationTitle_.toStdString(), PromptIcon::Question,
                                   PromptButtons::YesNo) != PromptAnswer::Yes)
    return false;
  // Each job ends its tool at once; its worker is waited for when its page goes.
  for (TabPage* page : running) page->StopJobs();
  return true;
}

void MainWindow::EndWithoutAsking() {
  // A box open over the window runs an event loop of its own: it goes first, so that the
  // window's own loop can end.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QDialog*>(widget); box && box != this && box->isVisible())
      box->done(QDialog::Rejected);
  StoreAndClose(false);
}

void MainWindow::StoreAndClose(bool ask) {
  if (!StopRunningJobs(ask)) return;
  SettingsSave save(context_.settings);  // the settings file is written once, at the end
  for (TabPage* page : pages_) page->StoreSettings();
  context_.settings.Set(settings::kTabSelect, tabs_->currentIndex());
  done(QDialog::Rejected);
}

}  // namespace kw
