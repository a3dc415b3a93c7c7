#include "uikit/JobLogView.h"

#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "common/JobVerdict.h"

namespace kw {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

class LogHighlighter : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override {
    QColor colour;
    switch (KindOfLogLine(text.left(16).toStdString())) {
      case LogLineKind::Error:
        colour = QColor(0xb0, 0x10, 0x10);
        break;
      case LogLineKind::Warning:
        colour = QColor(0x9a, 0x5b, 0x00);
        break;
      case LogLineKind::Success:
        colour = QColor(0x1b, 0x6e, 0x20);
        break;
      case LogLineKind::Plain:
        return;
    }
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(QFont::Bold);
    setFormat(0, static_cast<int>(text.size()), format);
  }
};

QString Displayed(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.remove('\r');
  return shown;
}

}  // namespace

LogLineKind KindOfLogLine(std::string_view line) {
  size_t start = line.find_first_not_of(" \t");
  line = start == std::string_view::npos ? std::string_view() : line.substr(start);
  if (StartsWithIgnoringCase(line, "error") || StartsWithIgnoringCase(line, "failed:") ||
      StartsWithIgnoringCase(line, "stopped:"))
    return LogLineKind::Error;
  if (StartsWithIgnoringCase(line, "warning")) return LogLineKind::Warning;
  if (StartsWithIgnoringCase(line, "compiled ") || StartsWithIgnoringCase(line, "exported ") ||
      StartsWithIgnoringCase(line, "decompiled "))
    return LogLineKind::Success;
  return LogLineKind::Plain;
}

JobLogView::JobLogView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setAcceptDrops(false);  // drops reach the pages through the main window
  QFont fixed("Monospace");
  fixed.setStyleHint(QFont::TypeWriter);
  setFont(fixed);
  new LogHighlighter(document());
}

void JobLogView::SetLogText(std::string_view text) {
  text_.assign(text);
  setPlainText(Displayed(text));
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void JobLogView::AppendLogText(std::string_view text) {
  if (text.empty()) return;
  text_.append(text);
  QScrollBar* bar = verticalScrollBar();
  const bool following = bar->value() >= bar->maximum();
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  end.insertText(Displayed(text));
  if (following) bar->setValue(bar->maximum());
}

void JobLogView::AppendVerdict(const JobVerdict& verdict) {
  std::string line;
  if (!text_.empty() && text_.back() != '\n') line = "\r\n";
  line += verdict.Line() + "\r\n";
  AppendLogText(line);
}

}  // namespace kw
