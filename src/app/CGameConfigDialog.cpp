// CGameConfigDialog: two folder fields with browse buttons, OK and Cancel.
#include "app/CGameConfigDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Prompts.h"
#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "uikit/ImageButton.h"

namespace kw {
namespace {

// A group box holding a text field and an IDB_OPEN browse button beside it.
QGroupBox* FolderRow(const QString& title, QLineEdit* edit, ImageButton* browse, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(group);
  // The stretch of 1 gives spare width to the field and leaves the button at its own size. Adding
  // both to this layout also makes the group their parent, in place of the dialog that created
  // them.
  row->addWidget(edit, 1);
  row->addWidget(browse);
  return group;
}

}  // namespace

CGameConfigDialog::CGameConfigDialog(SettingsStore& settings, Prompts& prompts, QWidget* parent,
                                     FolderPicker picker)
    : QDialog(parent),
      settings_(settings),
      prompts_(prompts),
      picker_(picker ? std::move(picker) : PlatformFolderPicker(this)) {
  setObjectName("CGameConfigDialog");
  setWindowTitle("Configure Game Directory");

  gameEdit_ = new QLineEdit(this);
  gameEdit_->setObjectName("gameDirectoryEdit");
  gameEdit_->setMinimumWidth(360);
  auto* gameBrowse = new ImageButton("IDB_OPEN", this);
  gameBrowse->setObjectName("gameDirectoryBrowseButton");
  gameBrowse->setToolTip("Browse for the game folder (the one holding gameinfo.txt)");
  sdkEdit_ = new QLineEdit(this);
  sdkEdit_->setObjectName("sdkDirectoryEdit");
  auto* sdkBrowse = new ImageButton("IDB_OPEN", this);
  sdkBrowse->setObjectName("sdkDirectoryBrowseButton");
  sdkBrowse->setToolTip("Browse for the SDK tools folder (studiomdl, vtex, vtf2tga)");

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FolderRow("Steam Game Directory", gameEdit_, gameBrowse, this));
  layout->addWidget(FolderRow("SDK Tools Directory", sdkEdit_, sdkBrowse, this));
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(sdkBrowse, &QAbstractButton::clicked, this, &CGameConfigDialog::BrowseSdkDirectory);
  connect(gameBrowse, &QAbstractButton::clicked, this, &CGameConfigDialog::BrowseGameDirectory);
  connect(buttons, &QDialogButtonBox::accepted, this, &CGameConfigDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  sdkEdit_->setText(QString::fromStdString(settings_.Get(settings::kSdkDirectory)));
  gameEdit_->setText(QString::fromStdString(settings_.Get(settings::kGameDirectory)));
}

void CGameConfigDialog::BrowseSdkDirectory() {
  std::string folder;
  if (!picker_("", "", folder)) return;
  sdkEdit_->setText(QString::fromStdString(folder));
  settings_.Set(settings::kSdkDirectory, folder);
}

void CGameConfigDialog::BrowseGameDirectory() {
  std::string initial = settings_.Get(settings::kGameDirectory);
  std::string folder;
  if (!picker_(initial, "", folder)) return;
  gameEdit_->setText(QString::fromStdString(folder));
  settings_.Set(settings::kGameDirectory, folder);
}

std::string CGameConfigDialog::FolderProblems(const std::string& gameFolder,
                                              const std::string& sdkFolder) {
  std::string problems;
  const QString sdk = QString::fromStdString(sdkFolder);
  if (sdk.isEmpty())
    problems += "No SDK tools folder is given: compiles will not find studiomdl or vtex.\r\n";
  else if (!QFileInfo(sdk).isDir())
    problems += "The SDK tools folder " + sdkFolder + " does not exist.\r\n";
  const QString game = QString::fromStdString(gameFolder);
  if (game.isEmpty())
    problems += "No game folder is given.\r\n";
  else if (!QFileInfo(QDir(game).filePath("gameinfo.txt")).isFile())
    problems += "The game folder " + gameFolder +
                " has no gameinfo.txt: studiomdl and vtex will not take it for a game.\r\n";
  return problems;
}

void CGameConfigDialog::accept() {
  const std::string problems =
      FolderProblems(gameEdit_->text().toStdString(), sdkEdit_->text().toStdString());
  if (!problems.empty() &&
      prompts_.Show(problems + "\r\nKeep these folders all the same?", "Configure Game Directory",
                    PromptIcon::Warning, PromptButtons::YesNo) != PromptAnswer::Yes)
    return;  // back to the dialog, the fields as they were typed
  SettingsSave save(settings_);
  settings_.Set(settings::kGameDirectory, gameEdit_->text().toStdString());
  settings_.Set(settings::kSdkDirectory, sdkEdit_->text().toStdString());
  QDialog::accept();
}

}  // namespace kw
