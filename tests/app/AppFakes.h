// Fakes for the window tests: a shell that records, pages that record drops and stores, and the
// shared objects every page gets.
#pragma once

#include <QPoint>
#include <QStringList>
#include <string>
#include <vector>

#include "app/MainWindowPages.h"
#include "support/SharedPageObjects.h"
#include "uikit/TabPage.h"

namespace kw::test {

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

struct AppFixture : SharedPageObjects {
  std::vector<RecordingPage*> pages;  // owned by the window

  MainWindowPages RecordingPages() {
    MainWindowPages made;
    for (int i = 0; i < kPageCount; ++i)
      made.makers[static_cast<size_t>(i)] = [this, i](AppObjects&, QWidget* parent) -> TabPage* {
        auto* page = new RecordingPage(parent);
        page->setObjectName(QString("page%1").arg(i));
        pages.push_back(page);
        return page;
      };
    return made;
  }
};

}  // namespace kw::test
