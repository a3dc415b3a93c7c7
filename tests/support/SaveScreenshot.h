// The picture of a widget into a folder, for the screenshot programs of the docs: the path it was
// saved to on stdout, or why not on stderr. The programs work in a scratch folder that
// scripts/screenshots.sh names in KW_SCREENSHOT_SCRATCH; its name is shown as "/games" in the
// picture (fields, logs, lists and labels), so that no machine's temporary folder is published.
#pragma once

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <vector>

namespace kw::test {

inline constexpr char kShownScratch[] = "/games";

// Puts `to` for `from` in every text under root that shows one; the returned calls put each text
// back. Signals are blocked, so that no page acts on the change.
inline std::vector<std::function<void()>> ShowScratchAs(QWidget* root, const QString& from,
                                                        const QString& to) {
  std::vector<std::function<void()>> undo;
  if (from.isEmpty()) return undo;
  for (auto* edit : root->findChildren<QLineEdit*>()) {
    if (!edit->text().contains(from)) continue;
    const QSignalBlocker quiet(edit);
    undo.push_back([edit, text = edit->text()] {
      const QSignalBlocker again(edit);
      edit->setText(text);
    });
    edit->setText(QString(edit->text()).replace(from, to));
  }
  for (auto* label : root->findChildren<QLabel*>()) {
    if (!label->text().contains(from)) continue;
    undo.push_back([label, text = label->text()] { label->setText(text); });
    label->setText(QString(label->text()).replace(from, to));
  }
  for (auto* box : root->findChildren<QPlainTextEdit*>()) {
    if (!box->toPlainText().contains(from)) continue;
    // The box's own signals are blocked, not its document's: a log's highlighter colours the
    // lines again as they change.
    const QSignalBlocker quiet(box);
    undo.push_back([box, text = box->toPlainText(), down = box->verticalScrollBar()->value(),
                    across = box->horizontalScrollBar()->value()] {
      const QSignalBlocker again(box);
      box->setPlainText(text);
      box->verticalScrollBar()->setValue(down);
      box->horizontalScrollBar()->setValue(across);
    });
    QTextDocument* document = box->document();
    for (QTextCursor at = document->find(from); !at.isNull(); at = document->find(from, at))
      at.insertText(to);  // in place, so that the box stays scrolled where it was
  }
  for (auto* list : root->findChildren<QTreeWidget*>()) {
    const QSignalBlocker quiet(list);
    for (QTreeWidgetItemIterator it(list); *it; ++it)
      for (int column = 0; column < (*it)->columnCount(); ++column) {
        const QString text = (*it)->text(column);
        if (!text.contains(from)) continue;
        undo.push_back([list, item = *it, column, text] {
          const QSignalBlocker again(list);
          item->setText(column, text);
        });
        (*it)->setText(column, QString(text).replace(from, to));
      }
  }
  return undo;
}

inline void SaveScreenshot(QWidget* widget, const QDir& dir, const QString& name) {
  QString path = dir.filePath(name);
  const std::vector<std::function<void()>> undo =
      ShowScratchAs(widget, qEnvironmentVariable("KW_SCREENSHOT_SCRATCH"), kShownScratch);
  const bool saved = widget->grab().save(path);
  for (const auto& putBack : undo) putBack();
  if (saved)
    std::printf("%s\n", qPrintable(path));
  else
    std::fprintf(stderr, "could not save %s\n", qPrintable(path));
}

}  // namespace kw::test
