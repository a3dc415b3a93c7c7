// MainWindow: the program's only top-level window (a QDialog that runs modally). It shows the game
// directory and the model project's name in its title, holds the tab pages of its page table,
// routes files dropped anywhere on it to the current page, opens the maker's help and update pages,
// shows the About box, and on closing asks the pages whether a job runs and then to store their
// settings.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <vector>

#include "app/MainWindowPages.h"
#include "uikit/CFolderDialog.h"

class QLabel;
class QPushButton;

namespace kw {

class FixedWidthTabWidget;
class ImageButton;
class TabPage;

// Small enough for a 1280 x 720 screen with a title bar and a panel.
inline constexpr QSize kMinimumWindowSize(1000, 600);

class MainWindow : public QDialog {
  Q_OBJECT
 public:
  // applicationTitle titles the boxes that have no title of their own.
  MainWindow(AppObjects& context, const MainWindowPages& pages, QString applicationTitle,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The page of a row of the table, in tab order; null past the last.
  TabPage* Page(int index) const;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int CurrentTab() const;
  // The folder chooser of the game configuration (the platform's by default).
  void SetFolderPicker(FolderPicker picker) { folderPicker_ = std::move(picker); }

  // Hands dropped files to the current tab's page, the point given in this window's coordinates.
  void RouteDrop(const QStringList& files, const QPoint& pointInWindow);

  // The close box and Exit come here: store and close. Escape does not close the window.
  void reject() override;
  void setVisible(bool visible) override;
  // Told to end (a signal): the running jobs are stopped without asking, the settings stored,
  // and the window closed with any box open over it.
  void EndWithoutAsking();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void CreatePages();
  void FitWindowToLargestPage();
  // Asks whether to stop the jobs the pages run (unless `ask` is false); false when the person
  // wants them to go on.
  bool StopRunningJobs(bool ask = true);
  // The title names the model project the page holds (its file's name), when it has one.
  void ShowProjectName(const QString& name);
  void ShowGameDirectory();
  void Configure();
  void ShowGameDirectoryHelp();
  void OpenMakerPage(std::string_view path);
  void ShowAbout();
  void StoreAndClose(bool ask = true);

  AppObjects& context_;
  QString applicationTitle_;
  FolderPicker folderPicker_;
  QLabel* gameDirectoryLabel_ = nullptr;
  FixedWidthTabWidget* tabs_ = nullptr;
  std::vector<PageEntry> entries_;
  std::vector<TabPage*> pages_;  // one for each entry, owned by the tabs
};

}  // namespace kw
