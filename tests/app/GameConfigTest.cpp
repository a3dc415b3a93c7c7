// CGameConfigDialog on the offscreen platform: the stored folders, browse buttons that write at
// once, OK as typed after saying which folder looks wrong, and the main window's header after it.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "AppFakes.h"
#include "app/CGameConfigDialog.h"
#include "app/MainWindow.h"
#include "common/SettingsKeys.h"
#include "support/TempDir.h"

namespace kw {

using test::AppFixture;

// The game configuration with a folder picker that answers from a script.
class GameConfigTest : public QObject {
  Q_OBJECT

 private:
  struct ScriptedPicker {
    std::vector<std::string> initialFolders;
    std::vector<std::string> answers;  // empty text: Cancel
    FolderPicker Picker() {
      return [this](const std::string& initial, const std::string& title, std::string& result) {
        initialFolders.push_back(initial);
        if (!title.empty()) return false;  // the configuration keeps the standard title
        std::string answer = answers.empty() ? std::string() : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        if (answer.empty()) return false;
        result = answer;
        return true;
      };
    }
  };
  static QLineEdit* Edit(QWidget& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name);
  }
  static void Click(QWidget& dialog, const char* name) {
    dialog.findChild<QAbstractButton*>(name)->click();
  }
  static std::string Stored(AppFixture& app, std::string_view key) {
    return app.settings.GetProfileString(settings::kKilnworks, key, "(none)");
  }

 private slots:
  void ShowsTheStoredDirectories() {
    AppFixture app;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, "C:\\sdk\\bin");
    app.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, "/games/mod/");
    CGameConfigDialog dialog(app.settings, app.prompts, nullptr, ScriptedPicker().Picker());
    QCOMPARE(dialog.windowTitle(), QString("Configure Game Directory"));
    QCOMPARE(Edit(dialog, "sdkDirectoryEdit")->text(), QString("C:\\sdk\\bin"));
    QCOMPARE(Edit(dialog, "gameDirectoryEdit")->text(), QString("/games/mod/"));
  }

  void BrowseThenCancelKeepsTheBrowsedFolders() {
    AppFixture app;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, "/old/game");
    ScriptedPicker picker;
    picker.answers = {"/new/sdk", "/new/game"};
    {
      CGameConfigDialog dialog(app.settings, app.prompts, nullptr, picker.Picker());
      Click(dialog, "sdkDirectoryBrowseButton");
      Click(dialog, "gameDirectoryBrowseButton");
      QCOMPARE(Edit(dialog, "sdkDirectoryEdit")->text(), QString("/new/sdk"));
      Edit(dialog, "gameDirectoryEdit")->setText("/typed/but/cancelled");
      Click(dialog, "cancelButton");
    }
    // The SDK browse proposes no folder; the game browse starts at the stored game directory.
    QCOMPARE(picker.initialFolders, (std::vector<std::string>{"", "/old/game"}));
    QCOMPARE(Stored(app, settings::kSdkDirectory), std::string("/new/sdk"));
    QCOMPARE(Stored(app, settings::kGameDirectory), std::string("/new/game"));
    CGameConfigDialog reopened(app.settings, app.prompts, nullptr, ScriptedPicker().Picker());
    QCOMPARE(Edit(reopened, "sdkDirectoryEdit")->text(), QString("/new/sdk"));
  }

  void CancelledBrowseChangesNothing() {
    AppFixture app;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kSdkDirectory, "/sdk");
    ScriptedPicker picker;  // answers Cancel
    CGameConfigDialog dialog(app.settings, app.prompts, nullptr, picker.Picker());
    Click(dialog, "sdkDirectoryBrowseButton");
    Click(dialog, "gameDirectoryBrowseButton");
    QCOMPARE(Edit(dialog, "sdkDirectoryEdit")->text(), QString("/sdk"));
    QCOMPARE(Stored(app, settings::kSdkDirectory), std::string("/sdk"));
    QCOMPARE(Stored(app, settings::kGameDirectory), std::string("(none)"));
  }

  void OkStoresWhatWasTypedUnchanged() {
    AppFixture app;
    CGameConfigDialog dialog(app.settings, app.prompts, nullptr, ScriptedPicker().Picker());
    Edit(dialog, "gameDirectoryEdit")->setText("C:\\games\\mod\\");
    Edit(dialog, "sdkDirectoryEdit")->setText("");
    Click(dialog, "okButton");
    QCOMPARE(Stored(app, settings::kGameDirectory), std::string("C:\\games\\mod\\"));
    QCOMPARE(Stored(app, settings::kSdkDirectory), std::string(""));
  }

  // OK says which folder looks wrong; Yes keeps the folders as typed, No goes back to the dialog
  // with nothing stored.
  void OkSaysWhichFolderLooksWrongAndLetsThemKeepIt() {
    test::TempDir temp;
    const std::string sdk = temp.File("sdk"), game = temp.File("game"), bare = temp.File("bare");
    std::filesystem::create_directories(sdk);
    std::filesystem::create_directories(bare);
    temp.Write("game/gameinfo.txt", "\"GameInfo\" {}\n");
    struct Case {
      std::string game, sdk;
      std::vector<std::string> named;  // in the question; none: no question
      PromptAnswer answer;
      bool stored;
    };
    const Case cases[] = {
        {game, sdk, {}, PromptAnswer::Yes, true},
        {game, temp.File("nosdk"), {temp.File("nosdk"), "does not exist"}, PromptAnswer::No, false},
        {bare, sdk, {bare, "gameinfo.txt"}, PromptAnswer::Yes, true},
        {bare, "", {"gameinfo.txt", "No SDK tools folder"}, PromptAnswer::No, false},
    };
    for (const Case& c : cases) {
      AppFixture app;
      app.prompts.answers = {c.answer};
      CGameConfigDialog dialog(app.settings, app.prompts, nullptr, ScriptedPicker().Picker());
      dialog.show();
      Edit(dialog, "gameDirectoryEdit")->setText(QString::fromStdString(c.game));
      Edit(dialog, "sdkDirectoryEdit")->setText(QString::fromStdString(c.sdk));
      Click(dialog, "okButton");
      QCOMPARE(app.prompts.prompts.size(), size_t(c.named.empty() ? 0 : 1));
      for (const std::string& word : c.named)
        QVERIFY2(app.prompts.prompts[0].text.find(word) != std::string::npos, word.c_str());
      QCOMPARE(Stored(app, settings::kGameDirectory), c.stored ? c.game : std::string("(none)"));
      QCOMPARE(dialog.isVisible(), !c.stored);
    }
  }

  void MainWindowHeaderShowsTheStoredGameAfterCancel() {
    AppFixture app;
    app.settings.WriteProfileString(settings::kKilnworks, settings::kGameDirectory, "/before");
    MainWindow window(app.context, app.RecordingPages(), "kilnworks");
    ScriptedPicker picker;
    picker.answers = {"/browsed"};
    window.SetFolderPicker(picker.Picker());
    // The dialog is modal: drive it from a timer once it is up.
    QTimer::singleShot(0, [] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CGameConfigDialog*>(top)) {
          dialog->findChild<QAbstractButton*>("gameDirectoryBrowseButton")->click();
          dialog->reject();
        }
    });
    window.findChild<QPushButton*>("configureButton")->click();
    QCOMPARE(window.findChild<QLabel*>("gameDirectoryLabel")->text(), QString("/browsed"));
  }
};

}  // namespace kw

QTEST_MAIN(kw::GameConfigTest)
#include "GameConfigTest.moc"
