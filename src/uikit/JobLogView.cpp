/*
 * Shows a growing job log and bounds its size by dropping output from the middle. Text collects in
 * text_ until both limits together would be exceeded; after that new output goes to end_, whose
 * oldest part is cut away in steps and counted in leftOut_. LogText joins the parts with a notice
 * in the gap, and the view is rebuilt from that text after a cut. A highlighter colours each line
 * by its opening words.
 */
#include "uikit/JobLogView.h"

#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include "common/JobVerdict.h"

namespace kw {
namespace {

// Only text is lowered, so prefix must be given in lower case.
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
  // Only the view loses the carriage returns; LogText keeps them.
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
  // The closing blank asks for a whole word, whereas "error" above also matches "errors".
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
  // The document becomes the highlighter's parent and deletes it.
  new LogHighlighter(document());
}

void JobLogView::SetLogText(std::string_view text) {
  text_.clear();
  end_.clear();
  // Must be zero before the append, or the text would go to end_ instead of text_.
  leftOut_ = 0;
  setPlainText(QString());
  AppendLogText(text);
}

void JobLogView::AppendLogText(std::string_view text) {
  if (text.empty()) return;
  QScrollBar* bar = verticalScrollBar();
  // Read before the insertion, which raises the maximum. A reader who has scrolled up is left in
  // place.
  const bool following = bar->value() >= bar->maximum();
  if (leftOut_ == 0 && text_.size() + text.size() <= kKeptBeginning + kKeptEnd) {
    text_.append(text);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(Displayed(text));
  } else {
    if (leftOut_ == 0 && end_.empty()) {
      // The kept beginning ends at a line end where it has one.
      size_t keep = std::min(text_.size(), kKeptBeginning);
      // For "ab\ncd" and a keep of 4, the line end at 2 makes keep 3: "ab\n" stays and "cd" moves
      // to end_. A keep of 0 is handled apart because keep - 1 would wrap around.
      size_t lineEnd = keep == 0 ? std::string::npos : text_.rfind('\n', keep - 1);
      if (lineEnd != std::string::npos) keep = lineEnd + 1;
      end_ = text_.substr(keep);
      text_.resize(keep);
    }
    end_.append(text);
    // The middle goes in steps of a whole kept end, so the view is rebuilt seldom.
    if (end_.size() >= 2 * kKeptEnd || (leftOut_ == 0 && end_.size() > kKeptEnd)) {
      // Reached at once on the first overflow: text_ keeps at most kKeptBeginning, so end_ then
      // holds more than kKeptEnd. That makes leftOut_ nonzero, and later appends stay in this
      // branch until SetLogText.
      LeaveOutTheMiddle();
      ShowWhole();
    } else {
      QTextCursor end(document());
      end.movePosition(QTextCursor::End);
      end.insertText(Displayed(text));
    }
  }
  if (following) bar->setValue(bar->maximum());
}

void JobLogView::LeaveOutTheMiddle() {
  if (end_.size() <= kKeptEnd) return;
  // Cut at a line start, so the kept end begins with a whole line.
  size_t cut = end_.size() - kKeptEnd;
  // With 10 bytes, a kKeptEnd of 4 and a line end at 7, the cut moves from 6 to 8 and 2 bytes
  // remain. Without a line end it stays at 6.
  size_t lineStart = end_.find('\n', cut);
  cut = lineStart == std::string::npos ? cut : lineStart + 1;
  leftOut_ += cut;
  end_.erase(0, cut);
}

void JobLogView::ShowWhole() {
  setPlainText(Displayed(LogText()));
}

// The reference is to text_ or to the shown_ buffer, which later calls change; copy the text to
// keep it.
const std::string& JobLogView::LogText() const {
  if (leftOut_ == 0 && end_.empty()) return text_;
  shown_ = text_;
  if (leftOut_ > 0) {
    if (!shown_.empty() && shown_.back() != '\n') shown_ += "\r\n";
    shown_ += "[... " + std::to_string(leftOut_) + " bytes of output left out here ...]\r\n";
  }
  shown_ += end_;
  return shown_;
}

void JobLogView::AppendVerdict(const JobVerdict& verdict) {
  std::string line;
  // The verdict must begin its own line, since lines are coloured by their first word.
  const std::string& last = end_.empty() ? text_ : end_;
  if (!last.empty() && last.back() != '\n') line = "\r\n";
  line += verdict.Line() + "\r\n";
  AppendLogText(line);
}

}  // namespace kw
