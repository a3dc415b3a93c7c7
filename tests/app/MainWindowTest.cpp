// MainWindow on the offscreen platform: tabs and their pages, TabSelect restored and stored,
// drops routed to the current page with the point mapped into it, store-and-close by the close
// box and Exit (never Escape), the pages' jobs holding the close, Enter that opens nothing, the
// title, keys (Ctrl+O, Ctrl+S, F7, Shift+F7, Tab), tooltips, the pages' widths at the smallest
// size, the maker's pages and the question boxes' safe defaults.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include "AppFakes.h"
#include "app/CAboutDialog.h"
#include "app/CGameConfigDialog.h"
#include "app/MainWindow.h"
#include "app/QtPrompts.h"
#include "app/WindowEndSignals.h"
#include "common/SettingsKeys.h"
#include "materials/ui/MaterialCompilePage.h"
#include "modelcompile/ui/compilepage/CompileModelPage.h"
#include "modelcompile/ui/container/ModelCompileTab.h"
#include "qccompile/ui/QcCompilePage.h"
#include "support/ProcessWatch.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempDir.h"
#include "tools/Job.h"
#include "tools/JobToolRun.h"
#include "uikit/ImageButton.h"
#include "uikit/OpenLink.h"

namespace kw {

using test::AppFixture;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  static QTabWidget* Tabs(MainWindow& window) { return window.findChild<QTabWidget*>("tabs"); }
  static void Drop(QWidget* target, const QPoint& point, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    // As a real drag does: the entering drag picks the target, the drop then goes to it.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  int StoredTab(AppFixture& app) {
    return app.settings.GetProfileInt(settings::kKilnworks, settings::kTabSelect, -1);
  }

 private slots:
  void ShowsTitleTabsAndGameDirectory() {
    AppFixture app;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory,
                                    "C:\\games\\mod\\");
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    QCOMPARE(window.windowTitle(), QString("Tallowmere's Kilnworks"));
    QTabWidget* tabs = Tabs(window);
    QVERIFY(tabs);
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    QCOMPARE(texts,
             (QStringList{"Model Compile", "Material Compile", "Model Decompile", "VTF Export"}));
    QCOMPARE(window.findChild<QLabel*>("gameDirectoryLabel")->text(), QString("C:\\games\\mod\\"));
    auto* help = window.findChild<ImageButton*>("gameDirectoryHelpButton");
    QVERIFY(help && help->picturesLoaded());
    QVERIFY(!help->toolTip().isEmpty());
  }

  // The title names the project file the model page holds, and only the program without one.
  void TitleNamesTheProject() {
    AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "Kilnworks");
    emit window.Page(0)->projectNameChanged("pipe.sc");
    QCOMPARE(window.windowTitle(), QString("pipe.sc - Tallowmere's Kilnworks"));
    emit window.Page(0)->projectNameChanged("");
    QCOMPARE(window.windowTitle(), QString("Tallowmere's Kilnworks"));
  }

  // Escape pressed anywhere leaves the window open with nothing stored; Enter in a field of a page
  // opens no box (the About box was the window's default button).
  void EscapeKeepsTheWindowAndEnterInAFieldOpensNothing() {
    AppFixture app;
    MainWindowPages pages = app.RecordingPages();
    pages[0].make = [&app](AppObjects&, QWidget* parent) -> TabPage* {
      auto* page = new test::RecordingPage(parent);
      auto* field = new QLineEdit(page);
      field->setObjectName("field");
      app.pages.push_back(page);
      return page;
    };
    MainWindow window(app.context, pages, "Kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* field = window.Page(0)->findChild<QLineEdit*>("field");
    field->setFocus();
    QStringList opened;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget(); box && box != &window) {
        opened << box->objectName();
        box->close();
      }
    });
    closer.start(10);
    for (QWidget* target : {static_cast<QWidget*>(field), static_cast<QWidget*>(&window)}) {
      QTest::keyClick(target, Qt::Key_Escape);
      QVERIFY(window.isVisible());
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(target, key);
    }
    QTest::qWait(50);  // a box opened by Enter would have been seen by the closer
    QCOMPARE(opened, QStringList());
    QVERIFY(app.shell.urls.empty());  // nor a button's page (Help was made the default)
    QVERIFY(window.isVisible());
    QCOMPARE(app.pages[0]->stores, 0);
    for (QPushButton* button : window.findChildren<QPushButton*>())
      QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
  }

  void RestoresTheStoredTab_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("decompile") << 2 << 2;
    QTest::newRow("vtf") << 3 << 3;
    QTest::newRow("out of range") << 7 << 0;
    QTest::newRow("negative") << -1 << 0;
  }
  void RestoresTheStoredTab() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    AppFixture app;
    app.settings.WriteProfileInt(settings::kKilnworks, settings::kTabSelect, stored);
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.CurrentTab(), shown);
    for (int i = 0; i < window.PageCount(); ++i) QCOMPARE(window.Page(i)->isVisible(), i == shown);
  }

  void TabChangeShowsOnlyThatPage() {
    AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Tabs(window)->setCurrentIndex(1);
    for (int i = 0; i < window.PageCount(); ++i) QCOMPARE(window.Page(i)->isVisible(), i == 1);
  }

  void DropsReachTheCurrentPageWithThePointInIt_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("target");
    QTest::newRow("vtf page, on the window") << 3 << "MainWindow";
    QTest::newRow("decompile page, on the page") << 2 << "page2";
    QTest::newRow("model page, on the header label") << 0 << "gameDirectoryLabel";
    QTest::newRow("material page, on the tab bar") << 1 << "tabs";
  }
  void DropsReachTheCurrentPageWithThePointInIt() {
    QFETCH(int, tab);
    QFETCH(QString, target);
    AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Tabs(window)->setCurrentIndex(tab);
    QWidget* receiver = target == "MainWindow" ? static_cast<QWidget*>(&window)
                                               : window.findChild<QWidget*>(target);
    QVERIFY(receiver);
    const QPoint at(7, 5);
    Drop(receiver, at, {"/models/a.mdl", "/models/b.smd"});
    for (int i = 0; i < window.PageCount(); ++i)
      QCOMPARE(static_cast<int>(app.pages[static_cast<size_t>(i)]->drops.size()), i == tab ? 1 : 0);
    const test::Drop& got = app.pages[static_cast<size_t>(tab)]->drops[0];
    QCOMPARE(got.files, (QStringList{"/models/a.mdl", "/models/b.smd"}));
    QWidget* page = window.Page(tab);
    QCOMPARE(got.point, page->mapFrom(&window, receiver->mapTo(&window, at)));
  }

  void DropOnATextFieldGoesToThePageNotIntoTheField() {
    AppFixture app;
    MainWindowPages pages = app.RecordingPages();
    pages[0].make = [&app](AppObjects&, QWidget* parent) -> TabPage* {
      auto* page = new test::RecordingPage(parent);
      new QLineEdit(page);
      app.pages.push_back(page);
      return page;
    };
    MainWindow window(app.context, pages, "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* field = window.Page(0)->findChild<QLineEdit*>();
    Drop(field, QPoint(2, 2), {"/m/ref.smd"});
    QCOMPARE(static_cast<int>(app.pages[0]->drops.size()), 1);
    QCOMPARE(app.pages[0]->drops[0].point, field->mapTo(window.Page(0), QPoint(2, 2)));
    QCOMPARE(field->text(), QString());
  }

  void EveryWayOutStoresTheSameSettings_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Exit") << "exit";
    QTest::newRow("close box") << "close";
  }
  void EveryWayOutStoresTheSameSettings() {
    QFETCH(QString, way);
    AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Tabs(window)->setCurrentIndex(2);
    if (way == "exit")
      window.findChild<QPushButton*>("exitButton")->click();
    else
      window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(StoredTab(app), 2);
    // Every page is asked once (the decompile page writes nothing then: it stores its own
    // settings when it runs).
    for (const test::RecordingPage* page : app.pages) QCOMPARE(page->stores, 1);
  }

  // Closing while a job of a page runs asks first: No keeps the window and the job, Yes stops the
  // job's tool and closes. The page answers for its job wherever the job is parented: under the
  // page, or under nothing of the window (it was missed when the window looked for its children).
  void ClosingWhileAJobRunsAsksToStopIt_data() {
    QTest::addColumn<bool>("childOfThePage");
    QTest::newRow("a child of the page") << true;
    QTest::newRow("not a child of the window") << false;
  }
  void ClosingWhileAJobRunsAsksToStopIt() {
    QFETCH(bool, childOfThePage);
    QByteArray tools = qgetenv("KW_FAKE_TOOLS");
    if (tools.isEmpty()) QSKIP("KW_FAKE_TOOLS is not set: run through ctest");
    AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::TempDir scratch;
    qputenv("KW_FAKE_SCRIPT", "sleep:120000");
    qputenv("KW_FAKE_RECORD", QByteArray::fromStdString(scratch.File("record.txt")));
    std::unique_ptr<Job> unparented;
    Job* job = childOfThePage ? new Job(app.prompts, window.Page(1))
                              : (unparented = std::make_unique<Job>(app.prompts)).get();
    app.pages[1]->job = job;
    ToolCommand command(QString::fromLocal8Bit(tools).toStdString() + "/vtex.exe");
    QVERIFY(job->Start([command](JobControl& control) {
      JobToolRun run = RunToolInJob(control, command, {}, false);
      return VerdictOfRun("vtex", run, command).value_or(JobVerdict::Success("ran"));
    }));

    app.prompts.answers = {PromptAnswer::No};
    window.close();
    QVERIFY(window.isVisible());
    QVERIFY(job->IsRunning());
    QCOMPARE(app.pages[0]->stores, 0);
    QCOMPARE(app.prompts.prompts.back().text,
             std::string("A job is still running.\r\nStop it and close the window?"));

    app.prompts.answers = {PromptAnswer::Yes};
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(app.pages[0]->stores, 1);
    QSignalSpy finished(job, &Job::Finished);
    QVERIFY(finished.wait(10000));
    qunsetenv("KW_FAKE_SCRIPT");
    QCOMPARE(job->LastVerdict().outcome, JobOutcome::Stopped);
  }

  // Every job of the real pages, the sub-pages' of the Model Compile tab and the whole-game
  // panel's among them, holds the close: the window asks, and on Yes the job is stopped.
  void EveryJobOfTheRealPagesHoldsTheClose() {
    AppFixture app;
    MainWindow window(app.context, StandardPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto untilStopped = [](JobControl& control) {
      while (!control.StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return JobVerdict::Stop("stopped");
    };
    int jobs = 0;
    for (int i = 0; i < window.PageCount(); ++i) {
      for (Job* job : window.Page(i)->findChildren<Job*>()) {
        ++jobs;
        QVERIFY(job->Start(untilStopped));
        app.prompts.answers = {PromptAnswer::No};
        window.close();
        QVERIFY2(window.isVisible(), qPrintable(window.Page(i)->objectName()));
        QCOMPARE(app.prompts.prompts.size(), size_t(jobs));
        QVERIFY(job->IsRunning());
        job->Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!job->IsRunning(), 10000);
      }
    }
    QCOMPARE(jobs, 6);  // model, QC, material, decompile, whole-game, VTF export
    app.prompts.answers = {};
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(app.prompts.prompts.size(), size_t(jobs));
  }

  // SIGTERM and SIGINT end the window as a close does, without asking: the job's tool and the
  // process it started are stopped, and the settings stored.
  void ASignalStopsTheToolsTreeAndClosesWithoutAsking() {
    QByteArray tools = qgetenv("KW_FAKE_TOOLS");
    if (tools.isEmpty()) QSKIP("KW_FAKE_TOOLS is not set: run through ctest");
    for (int signal : {SIGTERM, SIGINT}) {
      AppFixture app;
      MainWindow window(app.context, app.RecordingPages(), "kilnworks");
      WindowEndSignals ends([&window] { window.EndWithoutAsking(); });
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      test::TempDir scratch;
      const std::string pids = scratch.File("pids.txt");
      qputenv("KW_FAKE_SCRIPT", "spawn:120000;sleep:120000");
      qputenv("KW_FAKE_PIDS", QByteArray::fromStdString(pids));
      auto* job = new Job(app.prompts, window.Page(1));
      app.pages[1]->job = job;
      ToolCommand command(QString::fromLocal8Bit(tools).toStdString() + "/vtex.exe");
      QVERIFY(job->Start([command](JobControl& control) {
        JobToolRun run = RunToolInJob(control, command, {}, false);
        return VerdictOfRun("vtex", run, command).value_or(JobVerdict::Success("ran"));
      }));
      QSignalSpy finished(job, &Job::Finished);
      QTRY_VERIFY_WITH_TIMEOUT(test::FakeToolPids(pids).size() == 2, 10000);
      qunsetenv("KW_FAKE_SCRIPT");
      qunsetenv("KW_FAKE_PIDS");

      ::raise(signal);
      QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
      QCOMPARE(ends.Received(), signal);
      QVERIFY(app.prompts.prompts.empty());
      QCOMPARE(app.pages[0]->stores, 1);
      QVERIFY(finished.wait(10000));
      QCOMPARE(job->LastVerdict().outcome, JobOutcome::Stopped);
      for (int64_t pid : test::FakeToolPids(pids))
        QVERIFY2(!test::ProcessAlive(pid), "left running");
    }
  }

  void MakerPagesOpenInTheBrowser() {
    AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.findChild<QPushButton*>("helpButton")->click();
    window.findChild<QPushButton*>("updatesButton")->click();
    QCOMPARE(app.shell.urls.size(), size_t(2));
    QCOMPARE(QString::fromStdString(app.shell.urls[0]),
             QString("https://kilnworks.example.org/ravelkit.php?program=Kilnworks_help"));
    QCOMPARE(QString::fromStdString(app.shell.urls[1]),
             QString("https://kilnworks.example.org/"
                     "ravelkit.php?program=checkversion&name=kilnworks&version=0.3.1a/"));
    QVERIFY(app.prompts.prompts.empty());
  }

  // No browser: the message names the page and what this system uses to open it, titled with
  // the program's name as people write it.
  void NoBrowserSaysWhichPageAndWhy() {
    AppFixture app;
    app.shell.opens = false;
    MainWindow window(app.context, app.RecordingPages(), "Kilnworks");
    window.findChild<QPushButton*>("updatesButton")->click();
    QCOMPARE(app.prompts.prompts.size(), size_t(1));
    const std::string url = app.shell.urls.at(0);
    QCOMPARE(app.prompts.prompts[0].text, LinkNotOpenedText(url));
    QVERIFY(app.prompts.prompts[0].text.find(url) != std::string::npos);
    QVERIFY(app.prompts.prompts[0].text.find("xdg-open") != std::string::npos);
    QVERIFY(app.prompts.prompts[0].text.find("Explorer") == std::string::npos);
    QCOMPARE(QString::fromStdString(app.prompts.prompts[0].title), QString("Kilnworks"));
  }

  void AboutBoxShowsVersionAndHandsLinksToTheShell() {
    AppFixture app;
    CAboutDialog about(app.shell, app.prompts);
    QCOMPARE(about.windowTitle(), QString("About Kilnworks"));
    QCOMPARE(about.findChild<QLabel*>("versionText")->text(), QString("Version 0.4a"));
    for (const char* name : {"toolsPageLink", "mailLink"}) {
      auto* link = about.findChild<QLabel*>(name);
      QVERIFY(link);
      QVERIFY(!link->openExternalLinks());  // the shell opens them, not the label
    }
    QVERIFY(about.findChild<QLabel*>("mailLink")->text().contains("mailto:kilnworks@example.org"));
    emit about.findChild<QLabel*>("toolsPageLink")
        ->linkActivated("https://kilnworks.example.org/ravelkit.htm");
    emit about.findChild<QLabel*>("mailLink")->linkActivated("mailto:kilnworks@example.org");
    QCOMPARE(app.shell.urls, (std::vector<std::string>{"https://kilnworks.example.org/ravelkit.htm",
                                                       "mailto:kilnworks@example.org"}));
    QVERIFY(app.prompts.prompts.empty());
    // A link nothing opens says so instead of going nowhere.
    app.shell.opens = false;
    emit about.findChild<QLabel*>("mailLink")->linkActivated("mailto:kilnworks@example.org");
    QCOMPARE(app.prompts.Texts(),
             std::vector<std::string>{LinkNotOpenedText("mailto:kilnworks@example.org")});
  }

  // A box that asks defaults to, and escapes to, the answer that changes nothing.
  void QuestionsDefaultToTheAnswerThatChangesNothing_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("safe");
    QTest::newRow("ok cancel") << int(PromptButtons::OkCancel) << int(QMessageBox::Cancel);
    QTest::newRow("yes no") << int(PromptButtons::YesNo) << int(QMessageBox::No);
    QTest::newRow("yes no cancel") << int(PromptButtons::YesNoCancel) << int(QMessageBox::Cancel);
    QTest::newRow("ok") << int(PromptButtons::Ok) << int(QMessageBox::Ok);
  }
  void QuestionsDefaultToTheAnswerThatChangesNothing() {
    QFETCH(int, buttons);
    QFETCH(int, safe);
    QtPrompts prompts;
    int defaultButton = -1, escapeButton = -1;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      defaultButton = box->standardButton(box->defaultButton());
      escapeButton = box->standardButton(qobject_cast<QAbstractButton*>(box->escapeButton()));
      QTest::keyClick(box, Qt::Key_Return);
    });
    answerer.start(10);
    PromptAnswer answer =
        prompts.Show("Replace?", "Replace Material", PromptIcon::None, PromptButtons(buttons));
    QCOMPARE(defaultButton, safe);
    QCOMPARE(escapeButton, safe);
    const PromptAnswer expected = safe == QMessageBox::Cancel ? PromptAnswer::Cancel
                                  : safe == QMessageBox::No   ? PromptAnswer::No
                                                              : PromptAnswer::Ok;
    QCOMPARE(answer, expected);
  }

  // Show is called on a worker thread and must not return there until the box, which lives on the
  // window thread, has been answered. Meanwhile the window thread has to keep its event loop
  // running.
  void PromptFromAWorkerThreadIsShownOnTheWindowThread() {
    QtPrompts prompts;
    // The box runs its own loop on this thread; a timer there reads it and answers No.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onWindowThread = false;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The timer repeats every 20 ms, so ticks that come before the box is up, or after it has
      // closed, simply do nothing.
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      onWindowThread = box->thread() == QApplication::instance()->thread();
      box->button(QMessageBox::No)->click();
    });
    answerer.start(20);
    // Atomic because the worker writes it while this thread polls it. The plain answer variable
    // needs no such care: it is read only after join().
    std::atomic<bool> done = false;
    // Starts as a value other than the expected No, so an answer that is never assigned cannot
    // pass.
    PromptAnswer answer = PromptAnswer::Ok;
    std::thread worker([&] {
      answer = prompts.Show("Command /sdk/vtex.exe not found.\r\nPlease set it", "VTEX ERROR",
                            PromptIcon::Error, PromptButtons::YesNo);
      done = true;
    });
    // This wait runs the event loop, which the box needs. Going straight to join() would block the
    // window thread: the box could not appear, Show would not return, and both threads would wait
    // for each other.
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
    worker.join();
    QCOMPARE(answer, PromptAnswer::No);
    QVERIFY(onWindowThread);
    QCOMPARE(title, QString("VTEX ERROR"));
    // The line break was passed as \r\n and must reach the box as a plain \n.
    QCOMPARE(text, QString("Command /sdk/vtex.exe not found.\nPlease set it"));
    QCOMPARE(icon, QMessageBox::Critical);
  }

  void RealPagesFillTheTabs() {
    AppFixture app;
    MainWindow window(app.context, StandardPages(), "kilnworks");
    QCOMPARE(window.Page(0)->objectName(), QString("ModelCompileTab"));
    QCOMPARE(window.Page(1)->objectName(), QString("MaterialCompilePage"));
    QCOMPARE(window.Page(2)->objectName(), QString("DecompilePage"));
    QCOMPARE(window.Page(3)->objectName(), QString("VtfExportPage"));
  }

  // On a 1280 x 720 screen the window opens at its smallest size; every page fits its width there
  // (the Material tab was wider and cut its Compile button), scrolling down where it must.
  void EveryPageFitsTheSmallestWindowsWidth() {
    AppFixture app;
    MainWindow window(app.context, StandardPages(), "Kilnworks");
    window.resize(kMinimumWindowSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < window.PageCount(); ++i) {
      Tabs(window)->setCurrentIndex(i);
      QCoreApplication::processEvents();
      auto* area = qobject_cast<QScrollArea*>(Tabs(window)->currentWidget());
      QVERIFY(area);
      QVERIFY2(window.Page(i)->minimumSizeHint().width() <= area->viewport()->width(),
               qPrintable(QString("%1: %2 > %3")
                              .arg(window.Page(i)->objectName())
                              .arg(window.Page(i)->minimumSizeHint().width())
                              .arg(area->viewport()->width())));
    }
  }

  // The real model page's project reaches the title: at start (restored from the session) and
  // after a save.
  void TheModelPagesProjectNamesTheWindow() {
    test::TempDir temp;
    {
      AppFixture app;
      app.context.sessionFile = temp.File("session.sc");
      MainWindow window(app.context, StandardPages(), "Kilnworks");
      QCOMPARE(window.windowTitle(), QString("Tallowmere's Kilnworks"));
      window.Page(kModelCompilePage)
          ->findChild<QLineEdit*>("modelFileEdit")
          ->setText("props/a.mdl");
      app.project.configFile = temp.File("pipe.sc");
      window.Page(kModelCompilePage)->StoreSettings();
      app.settings.WriteProfileString(settings::kKilnworks, settings::kConfigFile,
                                      temp.File("pipe.sc"));
      MainWindow again(app.context, StandardPages(), "Kilnworks");
      QCOMPARE(again.windowTitle(), QString("pipe.sc - Tallowmere's Kilnworks"));
      // A save on the model page (inside its container) renames the window.
      test::ScriptedFileDialogs dialogs;
      dialogs.answers = {QString::fromStdString(temp.File("valve"))};
      qobject_cast<ModelCompileTab*>(again.Page(kModelCompilePage))->SetFileDialogs(dialogs);
      again.Page(kModelCompilePage)->findChild<QAbstractButton*>("saveButton")->click();
      QCOMPARE(again.windowTitle(), QString("valve.sc - Tallowmere's Kilnworks"));
    }
  }

  // A picture alone says nothing to someone new: every image button of the window, its pages and
  // the game configuration has a tooltip.
  void EveryImageButtonHasATooltip() {
    AppFixture app;
    MainWindow window(app.context, StandardPages(), "Kilnworks");
    CGameConfigDialog config(app.settings, app.prompts, &window);
    QList<ImageButton*> buttons = window.findChildren<ImageButton*>();
    QVERIFY(buttons.size() > 10);
    for (ImageButton* button : buttons)
      QVERIFY2(!button->toolTip().isEmpty(),
               qPrintable(button->objectName() + " " + button->resourceName()));
  }

  // Ctrl+O opens the shown page's own file dialog: the project on the model page, the QC on the
  // QC page, images on the material page; Ctrl+S saves the project.
  void CtrlOOpensTheShownPagesDialog() {
    AppFixture app;
    MainWindow window(app.context, StandardPages(), "Kilnworks");
    test::ScriptedFileDialogs dialogs;  // every dialog cancelled
    auto* models = qobject_cast<ModelCompileTab*>(window.Page(kModelCompilePage));
    models->SetFileDialogs(dialogs);
    qobject_cast<MaterialCompilePage*>(window.Page(kMaterialPage))->SetFileDialogs(dialogs);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(dialogs.asked.size(), size_t(1));  // a button's shortcut clicks it shortly after
    models->SelectCompileMode(ModelCompileTab::kCompileExistingQc);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(dialogs.asked.size(), size_t(2));  // a button's shortcut clicks it shortly after
    models->SelectCompileMode(ModelCompileTab::kCompileModel);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(dialogs.asked.size(), size_t(3));  // a button's shortcut clicks it shortly after
    Tabs(window)->setCurrentIndex(kMaterialPage);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(dialogs.asked.size(), size_t(4));  // a button's shortcut clicks it shortly after
    QStringList titles;
    for (const auto& asked : dialogs.asked)
      titles << asked.request.title + (asked.save ? " (save)" : "") +
                    (asked.several ? " (several)" : "");
    QCOMPARE(titles, (QStringList{"Name of Config File", "Name of QC File",
                                  "Name of Config File (save)", "Images to Compile (several)"}));
  }

  // F7 starts the shown page's job, here the QC compile sub-page's inside the Model Compile tab,
  // and Shift+F7 stops it; the hidden pages' jobs stay as they are.
  void F7StartsAndShiftF7StopsTheShownPagesJob() {
    QByteArray tools = qgetenv("KW_FAKE_TOOLS");
    if (tools.isEmpty()) QSKIP("KW_FAKE_TOOLS is not set: run through ctest");
    AppFixture app;
    test::TempDir temp;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory,
                                    tools.toStdString());
    app.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory,
                                    temp.File("game"));
    app.settings.WriteProfileString(settings::kKilnworks, settings::kQcFile,
                                    temp.Write("box.qc", "$modelname \"props/box.mdl\"\r\n"));
    MainWindow window(app.context, StandardPages(), "Kilnworks");
    auto* models = qobject_cast<ModelCompileTab*>(window.Page(kModelCompilePage));
    models->SelectCompileMode(ModelCompileTab::kCompileExistingQc);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    qputenv("KW_FAKE_SCRIPT", "sleep:120000");
    QTest::keyClick(&window, Qt::Key_F7);
    QTRY_VERIFY_WITH_TIMEOUT(models->qcPage()->JobRunning(), 10000);
    qunsetenv("KW_FAKE_SCRIPT");
    for (int i = 1; i < window.PageCount(); ++i) QVERIFY(!window.Page(i)->JobRunning());
    QVERIFY(!models->modelPage()->JobRunning());
    QTest::keyClick(&window, Qt::Key_F7, Qt::ShiftModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!models->qcPage()->JobRunning(), 10000);
    QVERIFY(app.prompts.prompts.empty());
  }

  // Tab reaches every control of the shown page that takes the focus, and none of a hidden page.
  void TabWalksTheShownPageOnly() {
    AppFixture app;
    MainWindow window(app.context, StandardPages(), "Kilnworks");
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (int shown = 0; shown < window.PageCount(); ++shown) {
      Tabs(window)->setCurrentIndex(shown);
      Tabs(window)->tabBar()->setFocus();
      QList<QWidget*> reached;
      const QList<QWidget*> all = window.findChildren<QWidget*>();
      for (qsizetype press = 0; press < all.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
        if (!reached.contains(focus)) reached.append(focus);
      }
      int controls = 0;
      for (QWidget* control : window.Page(shown)->findChildren<QWidget*>()) {
        const bool takesTab = (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
                              control->isVisible() && control->isEnabled() &&
                              !control->focusProxy() && control->window() == &window;
        if (!takesTab) continue;
        ++controls;
        QVERIFY2(reached.contains(control),
                 qPrintable(window.Page(shown)->objectName() + ": " + control->objectName() + " " +
                            control->metaObject()->className()));
      }
      QVERIFY(controls > 3);  // the page's fields and buttons were looked at
    }
  }

  void MaterialDirectoryReachesTheModelPage() {
    AppFixture app;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kMaterialsDir, "props");
    MainWindow window(app.context, StandardPages(), "kilnworks");
    auto* field = window.Page(0)->findChild<QLineEdit*>("materialDirectoryEdit");
    QVERIFY(field);
    QCOMPARE(field->text(), QString("props"));
    auto* materials = window.Page(1)->findChild<QLineEdit*>("materialsDirEdit");
    QVERIFY(materials);
    materials->setText("props/wood");
    QCOMPARE(field->text(), QString("props/wood"));
  }
};

}  // namespace kw

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kw::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"
