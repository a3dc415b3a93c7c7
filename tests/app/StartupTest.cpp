// Start-up: the registration switches, the application name, and the executable's command line
// (run as a child with no display, so that any attempt to open a window would fail).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>

#include "app/ApplicationName.h"
#include "app/RegistrationSwitch.h"
#include "app/cli/Command.h"

namespace kw {
namespace {

struct SwitchCase {
  const char* argument;
  bool isSwitch;
};

// The quotes keep the empty argument visible in a failure message.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << '"' << c.argument << '"';
}

class RegistrationSwitchTable : public testing::TestWithParam<SwitchCase> {};

TEST_P(RegistrationSwitchTable, RecognisesTheSwitchAfterDashOrSlashInAnyCase) {
  EXPECT_EQ(IsRegistrationSwitch(GetParam().argument), GetParam().isSwitch) << GetParam().argument;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationSwitchTable,
    testing::Values(SwitchCase{"/RegServer", true}, SwitchCase{"-regserver", true},
                    SwitchCase{"/UNREGSERVER", true}, SwitchCase{"-UnregServer", true},
                    SwitchCase{"RegServer", false}, SwitchCase{"--RegServer", false},
                    SwitchCase{"/RegServer2", false}, SwitchCase{"/Reg", false},
                    SwitchCase{"/", false}, SwitchCase{"", false}),
    [](const testing::TestParamInfo<SwitchCase>& item) { return std::to_string(item.index); });

TEST(RegistrationSwitch, FoundAnywhereOnTheCommandLine) {
  EXPECT_TRUE(HasRegistrationSwitch({"-style", "fusion", "/regserver"}));
  EXPECT_FALSE(HasRegistrationSwitch({"-style", "fusion"}));
  EXPECT_FALSE(HasRegistrationSwitch({}));
}

// The folder and the extension are both dropped, and a name without an extension stays whole.
TEST(ApplicationName, IsTheExecutablesNameWithoutExtension) {
  EXPECT_EQ(ApplicationNameFromPath("/usr/bin/kilnworks").toStdString(), "kilnworks");
  EXPECT_EQ(ApplicationNameFromPath("/apps/k/kiln.bin").toStdString(), "kiln");
  EXPECT_EQ(ApplicationNameFromPath("C:/tools/ashford.exe").toStdString(), "ashford");
}

class ExecutableTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("KW_KILNWORKS");
    // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test's body, so Run is not
    // called with an empty program_.
    if (!path) GTEST_SKIP() << "KW_KILNWORKS is not set: run through ctest";
    program_ = QString::fromLocal8Bit(path);
  }

  // Runs kilnworks with no display at all: a window could not open.
  int Run(const QStringList& arguments, QString* out = nullptr, QString* err = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // This goes too, because a value such as offscreen would let a GUI application start without a
    // display, and a child that opens a window would no longer fail.
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(program_, arguments);
    // A child still running after 30 seconds fails the test, but the function goes on and reads
    // what output there is.
    EXPECT_TRUE(process.waitForFinished(30000));
    if (out) *out = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (err) *err = QString::fromLocal8Bit(process.readAllStandardError());
    // A crash gives -1, which cannot be mistaken for the exit codes 0 and 2 that the tests expect.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  QString program_;
};

TEST_F(ExecutableTest, RegistrationSwitchesEndAtOnceWithoutAWindow) {
  for (const QStringList& arguments : {QStringList{"/RegServer"}, QStringList{"-unregserver"},
                                       QStringList{"-style", "fusion", "/REGSERVER"}}) {
    QString err;
    EXPECT_EQ(Run(arguments, nullptr, &err), 0) << arguments.join(' ').toStdString();
    // Qt reports a missing display on stderr, so silence there backs up what the exit code says.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
  }
}

TEST_F(ExecutableTest, VersionAndHelp) {
  QString out;
  EXPECT_EQ(Run({"--version"}, &out), 0);
  EXPECT_EQ(out.toStdString(), "Kilnworks Version 0.4a\n");
  EXPECT_EQ(Run({"--help"}, &out), 0);
  EXPECT_TRUE(out.startsWith("Usage: kilnworks")) << out.toStdString();
}

// Every sub-command called without arguments refuses with exit status 2, naming where its options
// are explained; its --help starts with the usage line of the command table, the same line the
// program's --help lists: the usage of a command is written in one place.
TEST_F(ExecutableTest, EverySubCommandSaysTheUsageOfTheTable) {
  QString help;
  ASSERT_EQ(Run({"--help"}, &help), 0);
  for (const cli::Command& command : cli::Commands()) {
    QString err;
    EXPECT_EQ(Run({command.name}, nullptr, &err), 2) << command.name;
    const std::string name = command.name;
    EXPECT_TRUE(err.toStdString().rfind(name + ": ", 0) == 0) << name << ": " << err.toStdString();
    EXPECT_TRUE(err.toStdString().find("\"kilnworks " + name + " --help\"") != std::string::npos)
        << name << ": " << err.toStdString();
    QString own;
    EXPECT_EQ(Run({command.name, "--help"}, &own), 0) << name;
    const std::string usage = cli::UsageOfSyntax(command.syntax);
    if (command.syntax.actions.empty())
      EXPECT_TRUE(own.toStdString().rfind("Usage: " + cli::UsageOf(name) + "\n", 0) == 0)
          << name << ": " << own.toStdString();
    else
      for (const cli::ActionSyntax& action : command.syntax.actions)
        EXPECT_TRUE(own.contains(QString::fromStdString("kilnworks " + name + " " + action.name)))
            << name << ": " << own.toStdString();
    EXPECT_TRUE(help.contains(QString::fromStdString(usage))) << name;
  }
}

// The window without a display: a message naming what needs one and what does not, exit 1, no
// abort from Qt's platform plugin. A sub-command still runs.
TEST_F(ExecutableTest, NoDisplaySaysTheWindowNeedsOneAndTheSubCommandsDoNot) {
  for (const QStringList& arguments : {QStringList{}, QStringList{"-style", "fusion"}}) {
    QString err;
    EXPECT_EQ(Run(arguments, nullptr, &err), 1) << arguments.join(' ').toStdString();
    EXPECT_TRUE(err.contains("the window needs a display")) << err.toStdString();
    EXPECT_TRUE(err.contains("sub-commands need none")) << err.toStdString();
    EXPECT_FALSE(err.contains("qt.qpa")) << err.toStdString();
  }
  EXPECT_EQ(Run({"--version"}), 0);
}

TEST_F(ExecutableTest, UnknownCommandIsAUsageError) {
  QString err;
  EXPECT_EQ(Run({"no-such-command"}, nullptr, &err), 2);
  EXPECT_TRUE(err.contains("unknown command \"no-such-command\"")) << err.toStdString();
}

}  // namespace
}  // namespace kw
