// WindowProgram::Run: the start-up and exit sequence.
#include "app/WindowProgram.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <clocale>
#include <optional>

#include "app/AppObjects.h"
#include "app/ApplicationName.h"
#include "app/DebugCategory.h"
#include "app/MainWindow.h"
#include "app/QtPrompts.h"
#include "app/QtSettingsStore.h"
#include "app/QtShell.h"
#include "app/ScreenshotTour.h"
#include "app/WindowEndSignals.h"
#include "modelcompile/IniDocument.h"
#include "modelcompile/ModelOptions.h"
#include "modelcompile/ModelProject.h"
#include "uikit/ImageButton.h"
#include "uikit/PageWidgets.h"

namespace kw {

int WindowProgram::Run(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt adopts the desktop's locale; QC, SMD and project files and typed numbers (strtod, printf
  // "%f") must keep the C decimal point whatever the desktop uses.
  std::setlocale(LC_NUMERIC, "C");
  QString name = ApplicationNameFromPath(QCoreApplication::applicationFilePath());
  QCoreApplication::setOrganizationName(QStringLiteral("Brackenset"));
  QCoreApplication::setApplicationName(name);
  QApplication::setWindowIcon(QIcon(PicturePath("kilnworks")));
  InstallDebugSink();

  QtPrompts prompts;
  std::unique_ptr<SettingsStore> settings = OpenUserSettings(
      name,
      [&prompts](const std::string& text) { prompts.Tell(text, "Settings", PromptIcon::Warning); });
  QtShell shell(*settings, prompts);
  ModelProject project;
  ModelItemLists itemLists;
  IniDocument projectDocument;
  ToolOutputRelay toolOutput;
  // The shared model options are filled before the pages are made, so that a page reading them
  // as it starts sees the stored values.
  ModelOptions modelOptions = ReadModelOptionsSettings(*settings);
  AppObjects context{*settings, prompts,   shell,           modelOptions,
                     project,   itemLists, projectDocument, toolOutput};
  // The model project of the last close lives beside the settings file.
  const QFileInfo settingsFile(UserSettingsPath(name));
  QDir().mkpath(settingsFile.absolutePath());
  context.sessionFile =
      (settingsFile.absolutePath() + "/" + settingsFile.completeBaseName() + "-session.sc")
          .toStdString();
  std::optional<WindowEndSignals> endSignals;
  {
    MainWindow window(context, StandardPages(), Q(DefaultMessageTitle()));
    endSignals.emplace([&window] { window.EndWithoutAsking(); });
    StartScreenshotTourIfAsked(window);
    window.exec();
  }
  // The window's jobs have ended with it (each waits for its tool to go).
  itemLists.ClearAll();
  projectDocument.Clear();
  endSignals->EndLikeTheSignal();
  return 0;
}

}  // namespace kw
