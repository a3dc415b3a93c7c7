// CAshfordDlg: the main window (not a dialog box).
// The program's only top-level window. It shows the game directory, holds the four
// tab pages, routes files dropped anywhere on it to the current page, opens the maker's help and
// update pages, shows the About box, and on closing asks the pages to store their settings.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <array>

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

class CAshfordDlg : public QDialog {
  Q_OBJECT
 public:
  // applicationTitle titles the boxes that have no title of their own.
  CAshfordDlg(AppObjects& context, const MainWindowPages& pages, QString applicationTitle,
              QWidget* parent = nullptr);
  ~CAshfordDlg() override;

  TabPage* Page(int index) const { return pages_[static_cast<size_t>(index)]; }
  int CurrentTab() const;
  // The folder chooser of the game configuration (the platform's by default).
  void SetFolderPicker(FolderPicker picker) { folderPicker_ = std::move(picker); }

  // Hands dropped files to the current tab's page, the point given in this window's coordinates.
  void RouteDrop(const QStringList& files, const QPoint& pointInWindow);

  // Escape and the close box come here: store and close.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void CreatePages(const MainWindowPages& pages);
  void FitWindowToLargestPage();
  // Asks whether to stop the jobs that run; false when the person wants them to go on.
  bool StopRunningJobs();
  void ShowGameDirectory();
  void Configure();
  void ShowGameDirectoryHelp();
  void OpenMakerPage(std::string_view path);
  void ShowAbout();
  void StoreAndClose();

  AppObjects& context_;
  QString applicationTitle_;
  FolderPicker folderPicker_;
  QLabel* gameDirectoryLabel_ = nullptr;
  FixedWidthTabWidget* tabs_ = nullptr;
  std::array<TabPage*, kPageCount> pages_{};
};

}  // namespace kw
