// The material list's pictures on the offscreen platform: a row gets its image's picture as
// its icon once the worker made it, a compiled .vtf too, an unreadable file keeps its icon, and
// an image written anew gets a new picture.
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "materials/ImageFiles.h"
#include "materials/ui/MaterialThumbnails.h"
#include "support/TempDir.h"
#include "textures/VtfBytes.h"

namespace kw {

class MaterialThumbnailsTest : public QObject {
  Q_OBJECT
 private slots:
  void rowsGetPicturesOfTheirImages();
};

namespace {

QRgb IconPixel(const QTreeWidgetItem* item) {
  QImage image = item->icon(0).pixmap(32, 32).toImage();
  return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

bool WaitForIcons(const MaterialThumbnails& thumbnails) {
  return QTest::qWaitFor([&] { return thumbnails.pending() == 0; }, 5000);
}

}  // namespace

void MaterialThumbnailsTest::rowsGetPicturesOfTheirImages() {
  test::TempDir dir;
  std::string png = dir.File("red.png");
  QVERIFY(test::WriteImage(png, 64, 32, 24,
                           [](unsigned, unsigned) { return test::Uniform(250, 10, 10); }));
  test::VtfFileParts s;
  s.format = 3;  // BGR888, 4x4 of blue
  for (int i = 0; i < 16; ++i) s.images.insert(s.images.end(), {240, 20, 20});
  std::vector<uint8_t> vtf = test::MakeVtf(s);
  std::string texture = dir.Write("blue.vtf", std::string(vtf.begin(), vtf.end()));
  std::string bad = dir.Write("bad.png", "not a picture");

  QTreeWidget list;
  list.setColumnCount(1);
  MaterialThumbnails thumbnails(&list, 0);
  QIcon fileIcon = list.style()->standardIcon(QStyle::SP_FileIcon);
  for (const std::string& path : {png, texture, bad}) {
    auto* row = new QTreeWidgetItem(&list);
    row->setText(0, QString::fromStdString(path));
    row->setIcon(0, fileIcon);
  }
  list.show();
  QVERIFY(WaitForIcons(thumbnails));
  QCOMPARE(qRed(IconPixel(list.topLevelItem(0))), 250);
  QCOMPARE(qBlue(IconPixel(list.topLevelItem(1))), 240);
  QCOMPARE(list.topLevelItem(2)->icon(0).cacheKey(), fileIcon.cacheKey());

  QTest::qWait(20);  // a later modification time
  QVERIFY(test::WriteImage(png, 64, 64, 24,
                           [](unsigned, unsigned) { return test::Uniform(10, 250, 10); }));
  auto* again = new QTreeWidgetItem(&list);
  again->setText(0, QString::fromStdString(png));
  QVERIFY(WaitForIcons(thumbnails));
  QCOMPARE(qGreen(IconPixel(again)), 250);
  QCOMPARE(qGreen(IconPixel(list.topLevelItem(0))), 250);  // the row of the same file too
}

}  // namespace kw

QTEST_MAIN(kw::MaterialThumbnailsTest)
#include "MaterialThumbnailsTest.moc"
