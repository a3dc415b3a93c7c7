// JobLogView: the read-only log box of a job. Text with "\r\n" line ends is appended as it
// arrives, and the view follows the end unless the person has scrolled up to read; lines of
// errors and warnings, and the verdict line the log ends with, are shown in colours of their own.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace kw {

struct JobVerdict;

class JobLogView : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit JobLogView(QWidget* parent = nullptr);

  // Replaces the whole text.
  void SetLogText(std::string_view text);
  void AppendLogText(std::string_view text);
  // The verdict's line on a line of its own, after a line end if the text has none.
  void AppendVerdict(const JobVerdict& verdict);

  // The whole text exactly as given ("\r\n" line ends).
  const std::string& LogText() const { return text_; }

 private:
  std::string text_;
};

// The kind of a log line, by how it begins: the tools' "ERROR"/"WARNING" lines and our verdicts.
enum class LogLineKind { Plain, Error, Warning, Success };
LogLineKind KindOfLogLine(std::string_view line);

}  // namespace kw
