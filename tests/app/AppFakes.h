// Fakes for the window tests: a shell that records, pages that record drops and stores and answer
// for a job they are given, and the shared objects every page gets.
#pragma once

#include <QPoint>
#include <QStringList>
#include <string>
#include <vector>

#include "app/MainWindowPages.h"
#include "support/SharedPageObjects.h"
#include "tools/Job.h"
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
  bool JobRunning() const override { return job && job->IsRunning(); }
  void StopJobs() override {
    if (job) job->Stop();
  }
  std::vector<Drop> drops;
  int stores = 0;
  Job* job = nullptr;  // the page's job, wherever it is parented
};

struct AppFixture : SharedPageObjects {
  std::vector<RecordingPage*> pages;  // owned by the window

  // The standard table with a recording page in each real one's place.
  MainWindowPages RecordingPages() {
    MainWindowPages made = StandardPages();
    for (int i = 0; i < static_cast<int>(made.size()); ++i)
      made[static_cast<size_t>(i)].make = [this, i](AppObjects&, QWidget* parent) -> TabPage* {
        auto* page = new RecordingPage(parent);
        page->setObjectName(QString("page%1").arg(i));
        pages.push_back(page);
        return page;
      };
    return made;
  }
};

}  // namespace kw::test
