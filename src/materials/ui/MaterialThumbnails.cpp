// A row's key is its path with the file's size and time: a changed file gets a new picture.
#include "materials/ui/MaterialThumbnails.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QTreeWidget>
#include <cstring>

#include "materials/ImageThumbnail.h"

namespace kw {

namespace {

constexpr int kIconSize = 32;

QString KeyOf(const QString& path) {
  QFileInfo info(path);
  return path + '|' + QString::number(info.size()) + '|' +
         QString::number(info.lastModified().toMSecsSinceEpoch());
}

}  // namespace

MaterialThumbnails::MaterialThumbnails(QTreeWidget* list, int column)
    : QObject(list), list_(list), column_(column) {
  list_->setIconSize(QSize(kIconSize, kIconSize));
  connect(list_->model(), &QAbstractItemModel::rowsInserted, this, &MaterialThumbnails::Refresh);
  connect(list_->model(), &QAbstractItemModel::dataChanged, this, &MaterialThumbnails::Refresh);
  Refresh();
}

void MaterialThumbnails::SetCompiledTexture(int column, CompiledPath compiledPath) {
  compiledColumn_ = column;
  compiledPath_ = std::move(compiledPath);
  Refresh();
}

void MaterialThumbnails::Refresh() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    ShowPicture(item, column_, item->text(column_));
    if (!compiledPath_) continue;
    const QString compiled = compiledPath_(item->text(column_));
    if (!compiled.isEmpty() && QFileInfo::exists(compiled)) {
      ShowPicture(item, compiledColumn_, compiled);
    }
  }
}

void MaterialThumbnails::ShowPicture(QTreeWidgetItem* item, int column, const QString& path) {
  const QString key = KeyOf(path);
  if (icons_.contains(key)) {
    // An image that cannot be read keeps the file icon the list gave it.
    if (!icons_[key].isNull() && item->icon(column).cacheKey() != icons_[key].cacheKey()) {
      item->setIcon(column, icons_[key]);
    }
    return;
  }
  if (asked_.contains(key)) return;
  asked_.insert(key, true);
  ++pending_;
  QPointer<MaterialThumbnails> self(this);
  QThreadPool::globalInstance()->start([self, key, path] {
    Result<vtf::RgbaImage> picture = ImageThumbnail(path.toStdString(), kIconSize);
    QImage image;
    if (picture) {
      image = QImage(static_cast<int>(picture->width), static_cast<int>(picture->height),
                     QImage::Format_RGBA8888);
      for (uint32_t y = 0; y < picture->height; ++y) {
        std::memcpy(image.scanLine(static_cast<int>(y)),
                    picture->pixels.data() + uint64_t{y} * picture->width * 4,
                    uint64_t{picture->width} * 4);
      }
    }
    QMetaObject::invokeMethod(qApp, [self, key, image] {
      if (!self) return;
      self->Deliver(key, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    });
  });
}

void MaterialThumbnails::Deliver(const QString& key, const QIcon& icon) {
  --pending_;
  icons_.insert(key, icon);
  Refresh();
  emit IconsChanged();
}

}  // namespace kw
