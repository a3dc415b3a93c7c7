// The job widgets: the log box keeps everything up to its limits and then its beginning and its
// end with what it left out, whatever the pieces; lines are told apart by kind; the start button
// shows Stop while its job runs and is the job's Stop.
#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QtTest>

#include "common/JobVerdict.h"
#include "support/RecordingPrompts.h"
#include "tools/Job.h"
#include "uikit/ImageButton.h"
#include "uikit/JobButton.h"
#include "uikit/JobLogView.h"
#include "uikit/JobStatusWindow.h"

namespace kw {

class JobWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void aSmallLogIsKeptWholeAndShownAsItCame() {
    JobLogView view;
    std::string whole;
    for (int i = 0; i < 1000; ++i) {
      std::string line = "line " + std::to_string(i) + "\r\n";
      // Pieces that split lines and "\r\n" pairs.
      view.AppendLogText(line.substr(0, 3));
      view.AppendLogText(line.substr(3));
      whole += line;
    }
    view.AppendVerdict(JobVerdict::Success("Compiled models/x.mdl (3 files)"));
    whole += "Compiled models/x.mdl (3 files)\r\n";
    QCOMPARE(view.LogText(), whole);
    QCOMPARE(view.LeftOut(), uint64_t(0));
    QString shown = QString::fromStdString(whole);
    shown.remove('\r');
    QCOMPARE(view.toPlainText(), shown);
  }

  void aHugeLogKeepsItsBeginningAndItsEndAndSaysWhatItLeftOut() {
    JobLogView view;
    const std::string line(99, 'x');
    const size_t lines = 60000;  // about 6 MB
    uint64_t total = 0;
    view.AppendLogText("FIRST LINE\r\n");
    total += 12;
    for (size_t i = 0; i < lines; ++i) {
      view.AppendLogText(line + "\n");
      total += 100;
    }
    view.AppendLogText("ERROR: the last line\r\n");
    total += 22;
    const std::string& text = view.LogText();
    QVERIFY(view.LeftOut() > 0);
    QVERIFY(text.size() <= JobLogView::kKeptBeginning + 2 * JobLogView::kKeptEnd + 100);
    QVERIFY(text.rfind("FIRST LINE\r\n", 0) == 0);
    QVERIFY(text.ends_with("ERROR: the last line\r\n"));
    const std::string marker =
        "[... " + std::to_string(view.LeftOut()) + " bytes of output left out here ...]\r\n";
    QVERIFY(text.find(marker) != std::string::npos);
    // Nothing is lost from the count: what is kept and what was left out make the whole.
    QCOMPARE(uint64_t(text.size() - marker.size()) + view.LeftOut(), total);
    // The kept end starts with a whole line.
    QCOMPARE(text.substr(text.find(marker) + marker.size(), line.size() + 1), line + "\n");
    QVERIFY(view.toPlainText().endsWith("ERROR: the last line\n"));
  }

  void linesAreToldApartByHowTheyBegin() {
    const std::pair<const char*, LogLineKind> cases[] = {
        {"ERROR: c:\\m\\crate.qc(3): bad", LogLineKind::Error},
        {"  Error opening x.qc", LogLineKind::Error},
        {"FAILED: studiomdl exited with 1", LogLineKind::Error},
        {"STOPPED: vtex was stopped", LogLineKind::Error},
        {"WARNING: AppFramework : Unable to load module p4lib.dll!", LogLineKind::Warning},
        {"Compiled models/props/crate01.mdl (6 files)", LogLineKind::Success},
        {"Exported /t/wall.png", LogLineKind::Success},
        {"Decompiled a.mdl into /out", LogLineKind::Success},
        {"Compiling /m/crate.qc", LogLineKind::Plain},
        {"SMD MODEL crate.smd", LogLineKind::Plain},
    };
    for (const auto& [line, kind] : cases) QCOMPARE(KindOfLogLine(line), kind);
  }

  void theStartButtonIsTheJobsStopWhileItRuns() {
    test::RecordingPrompts prompts;
    Job job(prompts);
    ImageButton button("IDB_COMPILE");
    const QSize size = button.size();
    std::atomic<bool> release{false};
    int starts = 0;
    JobButton binding(&button, job, [&] {
      ++starts;
      job.Start([&](JobControl& control) {
        while (!control.StopRequested() && !release) QThread::msleep(5);
        return control.StopRequested() ? JobVerdict::Stop() : JobVerdict::Success("done");
      });
    });
    button.click();
    QVERIFY(job.IsRunning());
    QCOMPARE(button.resourceName(), QString("IDB_STOP"));
    QCOMPARE(button.size(), size);
    // The second half of a double click is no Stop.
    button.click();
    QVERIFY(job.IsRunning());
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    button.click();
    QSignalSpy finished(&job, &Job::Finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(job.LastVerdict().outcome, JobOutcome::Stopped);
    QCOMPARE(button.resourceName(), QString("IDB_COMPILE"));
    QCOMPARE(starts, 1);
  }

  // Each job window opens wide enough for a verdict line that holds a path and a reason.
  void statusWindowsOpenWideEnoughForAVerdictLine() {
    JobStatusWindow window("VTEX Log Dialog", nullptr);
    const QString verdict =
        "FAILED: 1 of 3 materials failed; the first: /games/modder/art/crate01/crate01_diffuse.png:"
        " vtex exited with 1";
    window.show();
    QVERIFY(window.LogView()->viewport()->width() >=
            window.LogView()->fontMetrics().horizontalAdvance(verdict));
  }

  // F7 starts and Shift+F7 stops the job of the shown button; a second F7 is no Stop, and the
  // keys of a hidden page's button do nothing.
  void keysStartAndStopTheShownButtonsJob() {
    test::RecordingPrompts prompts;
    Job job(prompts);
    QWidget window;
    auto* button = new ImageButton("IDB_COMPILE", &window);
    auto* hidden = new ImageButton("IDB_COMPILE", &window);
    hidden->hide();
    std::atomic<bool> release{false};
    int starts = 0, hiddenStarts = 0;
    auto work = [&](JobControl& control) {
      while (!control.StopRequested() && !release) QThread::msleep(5);
      return control.StopRequested() ? JobVerdict::Stop() : JobVerdict::Success("done");
    };
    JobButton binding(button, job, [&] {
      ++starts;
      job.Start(work);
    });
    Job otherJob(prompts);
    JobButton hiddenBinding(hidden, otherJob, [&] { ++hiddenStarts; });
    QVERIFY(button->toolTip().contains("F7"));
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F7);
    QVERIFY(job.IsRunning());
    QVERIFY(button->toolTip().contains("Shift+F7"));
    QTest::keyClick(&window, Qt::Key_F7);
    QVERIFY(job.IsRunning());
    QSignalSpy finished(&job, &Job::Finished);
    QTest::keyClick(&window, Qt::Key_F7, Qt::ShiftModifier);
    QVERIFY(finished.wait(10000));
    QCOMPARE(job.LastVerdict().outcome, JobOutcome::Stopped);
    QCOMPARE(starts, 1);
    QCOMPARE(hiddenStarts, 0);
  }
};

}  // namespace kw

QTEST_MAIN(kw::JobWidgetsTest)
#include "JobWidgetsTest.moc"
