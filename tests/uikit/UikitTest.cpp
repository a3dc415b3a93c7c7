// The shared widgets on the offscreen platform: image buttons take their pictures and size from
// the resources, fixed-width tabs share the client width, and the folder picker starts at the
// proposed folder and returns the folder it shows.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "support/TempDir.h"
#include "uikit/CFolderDialog.h"
#include "uikit/FixedWidthTabWidget.h"
#include "uikit/ImageButton.h"
#include "uikit/PageWidgets.h"

namespace kw {

class UikitTest : public QObject {
  Q_OBJECT

 private:
  static QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    widget.render(&image);
    return image;
  }

  // Answers the next folder dialog: checks where it starts and accepts it as it is, or cancels.
  static void AnswerFolderDialog(bool accept, QString* startedIn, QString* title,
                                 QString* accept_label) {
    QTimer::singleShot(0, [=] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
          *startedIn = dialog->directory().absolutePath();
          *title = dialog->windowTitle();
          *accept_label = dialog->labelText(QFileDialog::Accept);
          QDialog* box = dialog;  // accept() is public on QDialog
          accept ? box->accept() : box->reject();
        }
    });
  }

 private slots:
  void ImageButtonsHaveBothPictures_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"IDB_OPEN", "IDB_SAVEF", "IDB_COMPILE", "IDB_EDIT", "IDB_EDITQC",
                             "IDB_HELP", "IDB_LOAD", "IDB_SAVE", "IDB_VIEW", "IDB_OPTIONS"})
      QTest::newRow(name) << name;
  }
  void ImageButtonsHaveBothPictures() {
    QFETCH(QString, name);
    ImageButton button(name);
    QVERIFY(button.picturesLoaded());
    QCOMPARE(button.size(), QSize(26, 26));
    QImage up = Render(button);
    button.setDown(true);
    QImage down = Render(button);
    QVERIFY(up != down);  // the pressed picture is drawn while the button is down
  }

  // The one drop rule of every page, on a target at (10, 20) of size 30 x 40: inside, every edge
  // (the far ones at x = 40 and y = 60 included) and one pixel beyond each edge.
  void DropRuleCountsEveryEdge_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hits");
    QTest::newRow("inside") << QPoint(25, 40) << true;
    QTest::newRow("left edge") << QPoint(10, 40) << true;
    QTest::newRow("top edge") << QPoint(25, 20) << true;
    QTest::newRow("far right edge") << QPoint(40, 40) << true;
    QTest::newRow("far bottom edge") << QPoint(25, 60) << true;
    QTest::newRow("top-left corner") << QPoint(10, 20) << true;
    QTest::newRow("far corner") << QPoint(40, 60) << true;
    QTest::newRow("left of it") << QPoint(9, 40) << false;
    QTest::newRow("above it") << QPoint(25, 19) << false;
    QTest::newRow("right of it") << QPoint(41, 40) << false;
    QTest::newRow("below it") << QPoint(25, 61) << false;
    QTest::newRow("beyond the far corner") << QPoint(41, 61) << false;
  }
  void DropRuleCountsEveryEdge() {
    QFETCH(QPoint, point);
    QFETCH(bool, hits);
    const QRect target(10, 20, 30, 40);
    QCOMPARE(DropHitsRect(target, point), hits);

    // The same target as a field inside a group inside a page, the point in the page's
    // coordinates, and the same target on the screen; a disabled field takes drops as well.
    QWidget page;
    page.resize(200, 200);
    auto* group = new QWidget(&page);
    group->setGeometry(5, 7, 100, 100);
    auto* field = new QWidget(group);
    field->setGeometry(5, 13, 30, 40);
    field->setEnabled(false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(DropHits(field, &page, point), hits);
    QCOMPARE(DropHitsOnScreen(field, page.mapToGlobal(point)), hits);
  }

  void UnknownPictureNameIsNoCrash() {
    ImageButton button("IDB_NOSUCH");
    QVERIFY(!button.picturesLoaded());
    QVERIFY(!button.size().isEmpty());
  }

  void TabsShareTheClientWidth() {
    FixedWidthTabWidget tabs(4);
    for (const char* text : {"Model Compile", "Material Compile", "Model Decompile", "VTF Export"})
      tabs.addTab(new QWidget, text);
    tabs.resize(805, 300);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    const int expected = (tabs.contentsRect().width() - 5) / 4;
    for (int i = 0; i < 4; ++i) QCOMPARE(tabs.tabBar()->tabRect(i).width(), expected);
  }

  void FolderPickerStartsAtTheProposedFolderAndReturnsIt() {
    test::TempDir temp;
    QString folder = QString::fromStdString(temp.str());
    std::string result = "unchanged";
    QString startedIn, title, label;
    AnswerFolderDialog(true, &startedIn, &title, &label);
    CFolderDialog dialog(temp.str(), result);
    dialog.SetTitle("Name of Output Directory");
    QVERIFY(dialog.Exec());
    QCOMPARE(startedIn, QDir(folder).absolutePath());
    QCOMPARE(title, QString("Name of Output Directory"));
    QCOMPARE(label, QString("Select"));
    QCOMPARE(QDir(QString::fromStdString(result)).absolutePath(), QDir(folder).absolutePath());
  }

  void CancelLeavesTheResultUnchanged() {
    test::TempDir temp;
    std::string result = "unchanged";
    QString startedIn, title, label;
    AnswerFolderDialog(false, &startedIn, &title, &label);
    CFolderDialog dialog(temp.str(), result);
    QVERIFY(!dialog.Exec());
    QCOMPARE(result, std::string("unchanged"));
  }
};

}  // namespace kw

QTEST_MAIN(kw::UikitTest)
#include "UikitTest.moc"
