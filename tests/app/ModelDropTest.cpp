// One compiled model dropped on the main window opens it in the model view, except on the
// Decompiler page, whose model field takes it; other drops reach the page as before.
#include <QApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include "AppFakes.h"
#include "app/MainWindow.h"

namespace kw {

class ModelDropTest : public QObject {
  Q_OBJECT

  static void Drop(QWidget* target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  static QList<QWidget*> ViewWindows() {
    QList<QWidget*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "ModelViewWindow" && w->isVisible()) views.append(w);
    return views;
  }

 private slots:
  void DroppedModelOpensTheViewOrReachesThePage_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("view");
    QTest::newRow("one model on the model page") << 0 << QStringList{"/m/crate.mdl"} << true;
    QTest::newRow("one model, capitals, on the vtf page")
        << 3 << QStringList{"/m/CRATE.MDL"} << true;
    QTest::newRow("one model on the decompile page") << 2 << QStringList{"/m/crate.mdl"} << false;
    QTest::newRow("a model and an smd") << 0 << QStringList{"/m/a.mdl", "/m/b.smd"} << false;
    QTest::newRow("an smd") << 0 << QStringList{"/m/b.smd"} << false;
  }
  void DroppedModelOpensTheViewOrReachesThePage() {
    QFETCH(int, tab);
    QFETCH(QStringList, files);
    QFETCH(bool, view);
    test::AppFixture app;
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QTabWidget*>("tabs")->setCurrentIndex(tab);
    Drop(&window, files);
    const QList<QWidget*> views = ViewWindows();
    QCOMPARE(views.size(), view ? 1 : 0);
    QCOMPARE(static_cast<int>(app.pages[static_cast<size_t>(tab)]->drops.size()), view ? 0 : 1);
    if (view) QVERIFY(views[0]->windowTitle().startsWith(QFileInfo(files[0]).fileName()));
    for (QWidget* w : views) w->close();
    QApplication::processEvents();
  }
};

}  // namespace kw

QTEST_MAIN(kw::ModelDropTest)
#include "ModelDropTest.moc"
