// Fakes for the window tests: a shell that records, pages that record drops and stores, and the
// shared objects every page gets.
#pragma once

#include <QPoint>
#include <QStringList>
#include <string>
#include <vector>

#include "app/MainWindowPages.h"
#include "common/SettingsStore.h"
#include "common/Shell.h"
#include "common/ToolOutputSink.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "support/RecordingPrompts.h"
#include "uikit/PageContext.h"
#include "uikit/TabPage.h"

namespace kw::test {

class RecordingShell : public Shell {
 public:
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return opens;
  }
  ShellResult EditFile(const std::string&) override { return ShellResult::Ok; }
  bool StartDetached(const std::string&, const std::vector<std::string>&) override { return true; }
  std::vector<std::string> urls;
  bool opens = true;
};

struct Drop {
  QStringList files;
  QPoint point;
};

class RecordingPage : public TabPage {
 public:
  using TabPage::TabPage;
  void HandleDrop(const QStringList& files, const QPoint& pointInPage) override {
    drops.push_back({files, pointInPage});
  }
  void StoreSettings() override { ++stores; }
  std::vector<Drop> drops;
  int stores = 0;
};

struct AppFixture {
  MemorySettingsStore settings;
  RecordingPrompts prompts;
  RecordingShell shell;
  ToolOutputSink toolOutput;
  ModelOptions modelOptions;
  ModelProject project;
  ModelItemLists itemLists;
  IniDocument projectDocument;
  PageContext context{settings,     prompts, shell,     toolOutput,
                      modelOptions, project, itemLists, projectDocument};
  std::vector<RecordingPage*> pages;  // owned by the window

  MainWindowPages RecordingPages() {
    MainWindowPages made;
    for (int i = 0; i < kPageCount; ++i)
      made.makers[static_cast<size_t>(i)] = [this, i](PageContext&, QWidget* parent) -> TabPage* {
        auto* page = new RecordingPage(parent);
        page->setObjectName(QString("page%1").arg(i));
        pages.push_back(page);
        return page;
      };
    return made;
  }
};

}  // namespace kw::test
