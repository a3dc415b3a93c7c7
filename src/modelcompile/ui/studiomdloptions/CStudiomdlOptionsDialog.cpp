// The studiomdl options dialog.
#include "modelcompile/ui/studiomdloptions/CStudiomdlOptionsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "modelcompile/ModelOptions.h"
#include "uikit/PageWidgets.h"

namespace kw {

QString CStudiomdlOptionsDialog::CheckBoxName(std::string_view caption) {
  QString name = Q(caption);
  name.remove(' ');
  if (!name.isEmpty()) name[0] = name[0].toLower();
  return name + "Check";
}

CStudiomdlOptionsDialog::CStudiomdlOptionsDialog(ModelOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName("CStudiomdlOptionsDialog");
  setWindowTitle("StudioMdl Options");
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < kStudiomdlSwitches.size(); ++i) {
    const StudiomdlSwitch& option = kStudiomdlSwitches[i];
    auto* box = new QCheckBox(Q(option.caption), this);
    box->setObjectName(CheckBoxName(option.caption));
    box->setChecked((options.studiomdlFlags & option.bit) != 0);
    grid->addWidget(box, static_cast<int>(i % 6), static_cast<int>(i / 6));
    boxes_[i] = box;
  }
  auto* warning = new QLabel(
      "Only change these options if you know what you are doing. They can cause studiomdl to "
      "crash when used incorrectly",
      this);
  warning->setObjectName("warningText");
  warning->setWordWrap(true);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(warning);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &CStudiomdlOptionsDialog::OnOk);
}

void CStudiomdlOptionsDialog::OnOk() {
  int32_t ticked = 0;
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) ticked |= kStudiomdlSwitches[i].bit;
  options_.studiomdlFlags = ReplaceStudiomdlFlags(options_.studiomdlFlags, ticked);
  accept();
}

}  // namespace kw
