// The logging rule the README gives, QT_LOGGING_RULES="kilnworks.debug=true", turns the debug
// lines of deep logic on; without it, or with the rule turned off, they stay silent.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <string>
#include <vector>

#include "app/DebugCategory.h"
#include "common/DebugOutput.h"

namespace kw {
namespace {

// Checks which filter rules let a debug line reach Qt's message handler. The test installs a
// handler that copies every message into one static list, then sends the same line under each rule
// set and looks at what the list holds. Handler, rules and sink are process-wide, so the test
// resets all three at the end.
struct Logged {
  QtMsgType type;
  std::string category;
  std::string text;
};

std::vector<Logged>& Captured() {
  static std::vector<Logged> lines;
  return lines;
}

void Capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt may hand over a null category, and std::string cannot be built from a null pointer.
  Captured().push_back({type, context.category ? context.category : "", text.toStdString()});
}

TEST(DebugCategory, TheDocumentedRuleShowsTheDebugLines) {
  ASSERT_EQ(std::getenv("KILNWORKS_DEBUG"), nullptr) << "KILNWORKS_DEBUG bypasses the category";
  // In the last set the later rule wins for kilnworks, so it stays silent although *.debug is on.
  const struct {
    const char* rules;
    bool shown;
  } cases[] = {
      {"kilnworks.debug=true", true},
      {"kilnworks=true", true},
      {"", false},
      {"kilnworks.debug=false", false},
      {"*.debug=true\nkilnworks.debug=false", false},
  };
  const QtMessageHandler previous = qInstallMessageHandler(Capture);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rules);
    QLoggingCategory::setFilterRules(QString::fromUtf8(c.rules));
    SetDebugSink(nullptr);
    Captured().clear();
    InstallDebugSink();
    DebugOutput("bone 3 frame 7");
    if (c.shown) {
      ASSERT_EQ(Captured().size(), 1u);
      EXPECT_EQ(Captured()[0].type, QtDebugMsg);
      EXPECT_EQ(Captured()[0].category, "kilnworks");
      EXPECT_EQ(Captured()[0].text, "bone 3 frame 7");
    } else {
      EXPECT_TRUE(Captured().empty());
    }
  }
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  SetDebugSink(nullptr);
}

}  // namespace
}  // namespace kw
