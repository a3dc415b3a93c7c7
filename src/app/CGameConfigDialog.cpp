// CGameConfigDialog: two folder fields with browse buttons, OK and Cancel.
#include "app/CGameConfigDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/SettingsKeys.h"
#include "common/SettingsStore.h"
#include "uikit/ImageButton.h"

namespace kw {
namespace {

// A group box holding a text field and an IDB_OPEN browse button beside it.
QGroupBox* FolderRow(const QString& title, QLineEdit* edit, ImageButton* browse, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* row = new QHBoxLayout(group);
  row->addWidget(edit, 1);
  row->addWidget(browse);
  return group;
}

}  // namespace

CGameConfigDialog::CGameConfigDialog(SettingsStore& settings, QWidget* parent, FolderPicker picker)
    : QDialog(parent),
      settings_(settings),
      picker_(picker ? std::move(picker) : PlatformFolderPicker(this)) {
  setObjectName("CGameConfigDialog");
  setWindowTitle("Configure Game Directory");

  gameEdit_ = new QLineEdit(this);
  gameEdit_->setObjectName("gameDirectoryEdit");
  gameEdit_->setMinimumWidth(360);
  auto* gameBrowse = new ImageButton("IDB_OPEN", this);
  gameBrowse->setObjectName("gameDirectoryBrowseButton");
  sdkEdit_ = new QLineEdit(this);
  sdkEdit_->setObjectName("sdkDirectoryEdit");
  auto* sdkBrowse = new ImageButton("IDB_OPEN", this);
  sdkBrowse->setObjectName("sdkDirectoryBrowseButton");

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

void CGameConfigDialog::accept() {
  SettingsSave save(settings_);
  settings_.Set(settings::kGameDirectory, gameEdit_->text().toStdString());
  settings_.Set(settings::kSdkDirectory, sdkEdit_->text().toStdString());
  QDialog::accept();
}

}  // namespace kw
