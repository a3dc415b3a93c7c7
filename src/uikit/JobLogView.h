// JobLogView: the read-only log box of a job. Text with "\r\n" line ends is appended as it
// arrives, and the view follows the end unless the person has scrolled up to read; lines of
// errors and warnings, and the verdict line the log ends with, are shown in colours of their own.
// A log past a few megabytes keeps its beginning and its end and says how much it left out
// between them, so a tool that prints gigabytes cannot fill the memory.
#pragma once

#include <QPlainTextEdit>
#include <cstdint>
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

  // The whole text exactly as given ("\r\n" line ends), or its beginning, a line saying how
  // much was left out, and its end.
  const std::string& LogText() const;
  // How many bytes were left out so far.
  uint64_t LeftOut() const { return leftOut_; }

  static constexpr size_t kKeptBeginning = 256 * 1024;
  static constexpr size_t kKeptEnd = 1024 * 1024;

 private:
  void LeaveOutTheMiddle();
  void ShowWhole();

  std::string text_;  // everything, until something is left out; then the beginning
  std::string end_;   // the end, once something is left out
  uint64_t leftOut_ = 0;
  mutable std::string shown_;  // LogText() once something is left out
};

// The kind of a log line, by how it begins: the tools' "ERROR"/"WARNING" lines and our verdicts.
enum class LogLineKind { Plain, Error, Warning, Success };
LogLineKind KindOfLogLine(std::string_view line);

}  // namespace kw
