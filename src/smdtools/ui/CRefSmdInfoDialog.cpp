// The "Reference SMD Info" dialog: controls laid out from the dialog's unit grid, the text from
// DescribeReferenceSmd, "Replace All" through ReplaceAll.
#include "smdtools/ui/CRefSmdInfoDialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "smdtools/SmdInfo.h"
#include "smdtools/SmdReplaceAll.h"
#include "uikit/PageWidgets.h"

namespace kw {
namespace {

// Dialog units: a quarter of the average character width across, an eighth of the line height
// down, so the layout keeps its proportions with any font.
class DialogUnits {
 public:
  explicit DialogUnits(const QFontMetrics& metrics)
      : x_(metrics.averageCharWidth()), y_(metrics.height()) {}
  QRect Rect(int x, int y, int w, int h) const {
    return QRect(x * x_ / 4, y * y_ / 8, w * x_ / 4, h * y_ / 8);
  }
  int X(int units) const { return units * x_ / 4; }

 private:
  int x_;
  int y_;
};

// The information box held four lines, so a model with a few materials scrolled at once: it
// grows by this many dialog units (about eight more lines), and the controls below move down.
constexpr int kInfoGrowth = 64;

QString FromText(const std::string& text) {
  return QString::fromStdString(text);
}

std::string ToText(const QString& text) {
  return text.toStdString();
}

}  // namespace

CRefSmdInfoDialog::CRefSmdInfoDialog(std::string smdPath, Prompts& prompts, QWidget* parent)
    : QDialog(parent), smdPath_(std::move(smdPath)), prompts_(prompts) {
  setObjectName("CRefSmdInfoDialog");
  setWindowTitle("Reference SMD Info");
  setModal(true);
  BuildControls();
  OnInitDialog();
}

void CRefSmdInfoDialog::BuildControls() {
  const DialogUnits du{QFontMetrics(font())};
  setFixedSize(du.Rect(0, 0, 253, 153 + kInfoGrowth).size());

  // Created in the order of the dialog's controls, which is also the tab order.
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("okButton");
  okButton_->setGeometry(du.Rect(195, 135 + kInfoGrowth, 50, 14));
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  replaceAllButton_ = new QPushButton("Replace All", this);
  replaceAllButton_->setObjectName("replaceAllButton");
  replaceAllButton_->setGeometry(du.Rect(180, 84 + kInfoGrowth, 55, 15));
  replaceAllButton_->setAutoDefault(false);
  connect(replaceAllButton_, &QPushButton::clicked, this, &CRefSmdInfoDialog::OnReplaceAll);

  auto* replaceGroup = new QGroupBox("Replace Material", this);
  replaceGroup->setObjectName("replaceMaterialGroup");
  replaceGroup->setGeometry(du.Rect(10, 76 + kInfoGrowth, 234, 52));
  replaceGroup->lower();

  materialCombo_ = new QComboBox(this);
  materialCombo_->setObjectName("materialCombo");
  materialCombo_->setEditable(true);
  materialCombo_->setInsertPolicy(QComboBox::NoInsert);
  materialCombo_->setGeometry(du.Rect(71, 86 + kInfoGrowth, 96, 14));

  replaceWithEdit_ = new QLineEdit(this);
  replaceWithEdit_->setObjectName("replaceWithEdit");
  replaceWithEdit_->setGeometry(du.Rect(71, 105 + kInfoGrowth, 96, 14));

  infoEdit_ = new QPlainTextEdit(this);
  infoEdit_->setObjectName("infoEdit");
  infoEdit_->setReadOnly(true);
  infoEdit_->setGeometry(du.Rect(17, 18, 219, 44 + kInfoGrowth));

  auto* infoGroup = new QGroupBox("Reference SMD Info", this);
  infoGroup->setObjectName("referenceSmdInfoGroup");
  infoGroup->setGeometry(du.Rect(11, 7, 233, 62 + kInfoGrowth));
  infoGroup->lower();

  auto* materialLabel = new QLabel("Material:", this);
  materialLabel->setObjectName("materialLabel");
  materialLabel->setGeometry(du.Rect(18, 88 + kInfoGrowth, 48, 8));
  materialLabel->setBuddy(materialCombo_);
  auto* replaceLabel = new QLabel("Replace With:", this);
  replaceLabel->setObjectName("replaceWithLabel");
  replaceLabel->setGeometry(du.Rect(19, 107 + kInfoGrowth, 46, 8));
  replaceLabel->setBuddy(replaceWithEdit_);
  FitLabels({materialLabel, replaceLabel});

  infoEdit_->setTabStopDistance(du.X(20));
}

// Dialog units follow the average character width, but "Replace With:" is wider than average
// and was cut ("Replace Wit"): each label takes its text's width, and the fields, the button and
// the dialog move right by what the labels need beyond the room they had.
void CRefSmdInfoDialog::FitLabels(std::initializer_list<QLabel*> labels) {
  const int gap = DialogUnits{QFontMetrics(font())}.X(4);
  int shift = 0;
  for (QLabel* label : labels) {
    QRect rect = label->geometry();
    rect.setWidth(std::max(rect.width(), label->sizeHint().width()));
    label->setGeometry(rect);
    shift = std::max(shift, rect.right() + gap - materialCombo_->x());
  }
  if (shift <= 0) return;
  for (QWidget* moved :
       {static_cast<QWidget*>(materialCombo_), static_cast<QWidget*>(replaceWithEdit_),
        static_cast<QWidget*>(replaceAllButton_)})
    moved->move(moved->x() + shift, moved->y());
  for (QGroupBox* group : findChildren<QGroupBox*>())
    group->resize(group->width() + shift, group->height());
  infoEdit_->resize(infoEdit_->width() + shift, infoEdit_->height());
  okButton_->move(okButton_->x() + shift, okButton_->y());
  setFixedSize(width() + shift, height());
}

void CRefSmdInfoDialog::OnInitDialog() {
  SmdInfo info = DescribeReferenceSmd(smdPath_);
  infoText_ = info.text;
  for (int i = 0; i < static_cast<int>(info.materials.size()); ++i)
    materialCombo_->insertItem(i, FromText(info.materials[i]));
  materialCombo_->setEditText(info.materials.empty() ? QString() : FromText(info.materials[0]));
  // The text keeps its "\r\n" line ends; the edit shows lines.
  infoEdit_->setPlainText(FromText(infoText_).replace("\r\n", "\n"));
}

void CRefSmdInfoDialog::OnReplaceAll() {
  ReplaceAllRequest request;
  request.path = smdPath_;
  request.oldText = ToText(materialCombo_->currentText());
  request.newText = ToText(replaceWithEdit_->text());
  request.applicationName = DefaultMessageTitle();
  // Neither the text nor the list is refreshed: they keep showing the file as it was opened.
  (void)ReplaceAll(request, prompts_);
}

}  // namespace kw
