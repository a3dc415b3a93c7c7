// CRefSmdInfoDialog on the offscreen platform, driven through its controls by object name.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "smdtools/ui/CRefSmdInfoDialog.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace kw {

class CRefSmdInfoDialogTest : public QObject {
  Q_OBJECT

 private:
  template <class T>
  static T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(name);
    if (!child) qFatal("no control %s", name);
    return child;
  }
  std::string CopyOfReference(const test::TempDir& dir) {
    return dir.Write("ref.smd", test::ReadFile(KW_SMD_FIXTURES "/reference.smd"));
  }

 private slots:
  void ShowsCountsAndPreselectsTheFirstMaterial() {
    test::RecordingPrompts prompts;
    CRefSmdInfoDialog dialog(KW_SMD_FIXTURES "/reference.smd", prompts);
    QCOMPARE(dialog.windowTitle(), QString("Reference SMD Info"));
    QCOMPARE(Child<QPlainTextEdit>(dialog, "infoEdit")->toPlainText(),
             QString("Bones:\t3\nTriangles:\t12\nMaterial \"skin\"\tfaces: 5\n"
                     "Material \"metal\"\tfaces: 4\nMaterial \"metal_grate\"\tfaces: 3\n"));
    QVERIFY(Child<QPlainTextEdit>(dialog, "infoEdit")->isReadOnly());
    // The box shows the five lines of this file and more without scrolling.
    auto* info = Child<QPlainTextEdit>(dialog, "infoEdit");
    QVERIFY2(info->height() >= 10 * info->fontMetrics().lineSpacing(),
             qPrintable(QString::number(info->height())));
    auto* combo = Child<QComboBox>(dialog, "materialCombo");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QString("metal_grate"));
    QCOMPARE(combo->currentText(), QString("skin"));
    QVERIFY(Child<QPushButton>(dialog, "okButton")->isDefault());
    QVERIFY(prompts.prompts.empty());
  }

  // "Replace With:" was cut to "Replace Wit": each label shows its whole text, left of its field
  // and clear of it, with the default font and a larger one.
  void LabelsShowTheirWholeTextBesideTheirFields() {
    const QFont original = QApplication::font();
    for (int pointSize : {original.pointSize(), 2 * original.pointSize()}) {
      QFont font = original;
      font.setPointSize(pointSize);
      QApplication::setFont(font);
      test::RecordingPrompts prompts;
      CRefSmdInfoDialog dialog("", prompts);
      const struct {
        const char* label;
        const char* field;
      } pairs[] = {{"materialLabel", "materialCombo"}, {"replaceWithLabel", "replaceWithEdit"}};
      for (const auto& pair : pairs) {
        auto* label = Child<QLabel>(dialog, pair.label);
        const QRect field = Child<QWidget>(dialog, pair.field)->geometry();
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 pair.label);
        QVERIFY2(label->geometry().right() < field.left(), pair.label);
      }
      QVERIFY(Child<QWidget>(dialog, "materialCombo")->geometry().right() <
              Child<QWidget>(dialog, "replaceAllButton")->geometry().left());
      for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    QApplication::setFont(original);
  }

  void EmptyPathSaysSoAndRefusesToReplace() {
    test::RecordingPrompts prompts;
    CRefSmdInfoDialog dialog("", prompts);
    QCOMPARE(dialog.InfoText(), std::string("No Reference SMD File Specified\r\n"));
    QCOMPARE(Child<QComboBox>(dialog, "materialCombo")->count(), 0);
    QTest::mouseClick(Child<QPushButton>(dialog, "replaceAllButton"), Qt::LeftButton);
    QCOMPARE(prompts.Texts(), std::vector<std::string>{"No Reference SMD File Specified"});
    QCOMPARE(prompts.prompts[0].title, std::string("SMD ERROR"));
  }

  void ReplaceAllRewritesTheChosenMaterial() {
    test::TempDir dir;
    const std::string path = CopyOfReference(dir);
    test::RecordingPrompts prompts;
    CRefSmdInfoDialog dialog(path, prompts);
    const std::string shownBefore = dialog.InfoText();
    Child<QComboBox>(dialog, "materialCombo")->setCurrentIndex(1);
    QTest::keyClicks(Child<QLineEdit>(dialog, "replaceWithEdit"), "wood");
    QTest::mouseClick(Child<QPushButton>(dialog, "replaceAllButton"), Qt::LeftButton);

    QCOMPARE(prompts.Texts(),
             (std::vector<std::string>{"Replace \"metal\" with \"wood\" in \r\n\"" + path + "\" ?",
                                       "Replaced \"metal\" with \"wood\" on 4 material lines"}));
    // Only the four material lines of "metal" change: the bone and metal_grate keep their names.
    const std::string before = test::ReadFile(KW_SMD_FIXTURES "/reference.smd");
    std::string expected = before;
    for (size_t at = 0; (at = expected.find("\nmetal\r\n", at)) != std::string::npos;)
      expected.replace(at, 8, "\nwood\r\n");
    QVERIFY(expected != before);
    QCOMPARE(test::ReadFile(path), expected);
    // The dialog keeps showing the file as it was opened.
    QCOMPARE(dialog.InfoText(), shownBefore);
  }

  // Closing the dialog never changes the file: with a replacement typed, Escape and the close box
  // close it as Cancel without a question, and the SMD stays byte for byte.
  void EscapeAndTheCloseBoxCancelWithoutReplacing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
  }
  void EscapeAndTheCloseBoxCancelWithoutReplacing() {
    QFETCH(QString, way);
    test::TempDir dir;
    const std::string path = CopyOfReference(dir);
    const std::string original = test::ReadFile(path);
    test::RecordingPrompts prompts;  // would answer OK to the question
    CRefSmdInfoDialog dialog(path, prompts);
    Child<QComboBox>(dialog, "materialCombo")->setEditText("skin");
    Child<QLineEdit>(dialog, "replaceWithEdit")->setText("hide");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (way == "escape")
      QTest::keyClick(Child<QLineEdit>(dialog, "replaceWithEdit"), Qt::Key_Escape);
    else
      dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(prompts.prompts.empty());
    QVERIFY(test::ReadFile(path) == original);
  }

  void ATypedMaterialNeedsAReplacement() {
    test::TempDir dir;
    const std::string path = CopyOfReference(dir);
    test::RecordingPrompts prompts;
    CRefSmdInfoDialog dialog(path, prompts);
    auto* combo = Child<QComboBox>(dialog, "materialCombo");
    combo->clearEditText();
    QTest::keyClicks(combo, "gun");
    QTest::mouseClick(Child<QPushButton>(dialog, "replaceAllButton"), Qt::LeftButton);
    QCOMPARE(prompts.Texts(), std::vector<std::string>{"No New Material Specified"});
    combo->clearEditText();
    QTest::mouseClick(Child<QPushButton>(dialog, "replaceAllButton"), Qt::LeftButton);
    QCOMPARE(prompts.Texts().back(), std::string("No Old Material Specified"));
  }
};

}  // namespace kw

QTEST_MAIN(kw::CRefSmdInfoDialogTest)
#include "CRefSmdInfoDialogTest.moc"
