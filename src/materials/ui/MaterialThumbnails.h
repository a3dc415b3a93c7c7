// MaterialThumbnails: gives each row of the material list a picture of its image as an icon.
// Pictures are made on the thread pool and kept by path, size and modification time; the list
// shows a row at once and its icon when the picture is ready.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace kw {

class MaterialThumbnails : public QObject {
  Q_OBJECT
 public:
  // Watches the list (its parent) for new rows; `column` holds each row's path.
  MaterialThumbnails(QTreeWidget* list, int column);
  // Rows waiting for their picture (for tests).
  int pending() const { return pending_; }
  // A second picture in `column`: the row's compiled texture, where compiledPath names one that
  // is there.
  using CompiledPath = std::function<QString(const QString& row)>;
  void SetCompiledTexture(int column, CompiledPath compiledPath);
  // Looks at every row again (after a compile).
  void Refresh();

 signals:
  void IconsChanged();

 private:
  void ShowPicture(QTreeWidgetItem* item, int column, const QString& path);
  void Deliver(const QString& key, const QIcon& icon);

  QTreeWidget* list_;
  int column_;
  int compiledColumn_ = -1;
  CompiledPath compiledPath_;
  int pending_ = 0;
  QHash<QString, QIcon> icons_;  // by the file's identity key
  QHash<QString, bool> asked_;
};

}  // namespace kw
