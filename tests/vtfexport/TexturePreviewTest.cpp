// The texture picture of the VTF Export page on the offscreen platform: the picture of the
// chosen frame, face, mip level and channel, the facts beside it, a file written anew shown
// anew, and a damaged file's reason in place of a picture.
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "support/TempDir.h"
#include "textures/VtfBytes.h"
#include "vtfexport/ui/TexturePreview.h"

namespace kw {

namespace {

// Frames of 4x2 RGBA8888 (and their 2x1 mip level): red names the frame and face, green the
// mip level, alpha 64.
std::string TextureBytes(uint16_t frames, uint32_t faces, uint32_t flags) {
  test::VtfFileParts s;
  s.minor = 5;
  s.width = 4;
  s.height = 2;
  s.frames = frames;
  s.flags = flags;
  s.mips = 2;
  for (int mip = 1; mip >= 0; --mip)
    for (uint32_t i = 0; i < frames * faces; ++i)
      for (int p = 0; p < (mip ? 2 : 8); ++p)
        s.images.insert(s.images.end(), {static_cast<uint8_t>(10 * i + 10),
                                         static_cast<uint8_t>(mip ? 200 : 100), 0, 64});
  std::vector<uint8_t> bytes = test::MakeVtf(s);
  return std::string(bytes.begin(), bytes.end());
}

bool WaitForPicture(TexturePreview& preview) {
  QSignalSpy shown(&preview, &TexturePreview::PictureShown);
  return QTest::qWaitFor([&] { return !preview.Busy() && !shown.isEmpty(); }, 5000);
}

}  // namespace

class TexturePreviewTest : public QObject {
  Q_OBJECT
 private slots:
  void showsTheChosenImageAndChannel();
  void showsTheReasonForADamagedFile();
};

void TexturePreviewTest::showsTheChosenImageAndChannel() {
  test::TempDir dir;
  std::string path = dir.Write("fire.vtf", TextureBytes(3, 6, 0x4000));
  TexturePreview preview;
  preview.resize(600, 300);
  preview.show();
  preview.SetFile(QString::fromStdString(path));
  QVERIFY(WaitForPicture(preview));
  QCOMPARE(preview.picture().size(), QSize(4, 2));
  QCOMPARE(qRed(preview.picture().pixel(0, 0)), 10);
  QVERIFY2(preview.facts().contains("format: RGBA8888"), qPrintable(preview.facts()));
  QVERIFY(preview.facts().contains("faces: 6"));
  auto* frame = preview.findChild<QSpinBox*>("previewFrameSpin");
  auto* face = preview.findChild<QSpinBox*>("previewFaceSpin");
  QCOMPARE(frame->maximum(), 2);
  QCOMPARE(face->maximum(), 5);
  frame->setValue(2);
  QVERIFY(WaitForPicture(preview));
  face->setValue(1);
  QVERIFY(WaitForPicture(preview));
  QCOMPARE(qRed(preview.picture().pixel(3, 1)), 10 * (2 * 6 + 1) + 10);
  preview.SetMip(1);
  QVERIFY(WaitForPicture(preview));
  QCOMPARE(preview.picture().size(), QSize(2, 1));
  QCOMPARE(qGreen(preview.picture().pixel(0, 0)), 200);
  preview.findChild<QComboBox*>("previewChannelCombo")->setCurrentText("A");
  QVERIFY(WaitForPicture(preview));
  QCOMPARE(preview.picture().pixel(0, 0), qRgba(64, 64, 64, 255));

  // The same name written anew is read anew.
  dir.Write("fire.vtf", TextureBytes(1, 1, 0));
  preview.SetFile({});
  preview.SetFile(QString::fromStdString(path));
  QVERIFY(WaitForPicture(preview));
  QVERIFY2(!preview.facts().contains("faces:"), qPrintable(preview.facts()));
  QCOMPARE(frame->maximum(), 0);
}

void TexturePreviewTest::showsTheReasonForADamagedFile() {
  test::TempDir dir;
  std::string bytes = TextureBytes(1, 1, 0);
  std::string path = dir.Write("cut.vtf", bytes.substr(0, bytes.size() - 5));
  TexturePreview preview;
  preview.show();
  preview.SetFile(QString::fromStdString(path));
  QVERIFY(WaitForPicture(preview));
  QVERIFY(preview.picture().isNull());
  QVERIFY2(preview.facts().contains("runs past the end of the file"), qPrintable(preview.facts()));
}

}  // namespace kw

QTEST_MAIN(kw::TexturePreviewTest)
#include "TexturePreviewTest.moc"
