#include "app/CAboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "app/MakerSite.h"
#include "common/Shell.h"
#include "uikit/ImageButton.h"
#include "uikit/OpenLink.h"

namespace kw {
namespace {

// A link line as the About box draws it: blue and underlined.
QLabel* LinkLine(const QString& target, const QString& shown, const QString& name,
                 QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::RichText);
  label->setText(QStringLiteral("<a href=\"%1\"><u><font color=\"blue\">%2</font></u></a>")
                     .arg(target.toHtmlEscaped(), shown.toHtmlEscaped()));
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

QPixmap AboutPicture() {
  QSvgRenderer renderer(PicturePath("about"));
  QPixmap pixmap(renderer.defaultSize());
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

}  // namespace

CAboutDialog::CAboutDialog(Shell& shell, Prompts& prompts, QWidget* parent)
    : QDialog(parent), shell_(shell), prompts_(prompts) {
  setObjectName("CAboutDialog");
  setWindowTitle("About Kilnworks");

  auto* picture = new QLabel(this);
  picture->setObjectName("aboutPicture");
  picture->setPixmap(AboutPicture());
  auto* version = new QLabel(QString::fromUtf8(maker::kVersionText.data()), this);
  version->setObjectName("versionText");
  auto* line = new QLabel(
      "Compiles models and materials with the HL2 SDK's tools, and decompiles models of its own.",
      this);
  line->setObjectName("aboutText");
  line->setWordWrap(true);

  QString site = QString::fromUtf8(maker::kSite.data(), maker::kSite.size());
  QString toolsPage = site + QString::fromUtf8(maker::kToolsPath.data(), maker::kToolsPath.size());
  QString mail = QStringLiteral("mailto:") +
                 QString::fromUtf8(maker::kMailName.data(), maker::kMailName.size());
  auto* toolsLink = LinkLine(toolsPage, toolsPage, "toolsPageLink", this);
  auto* mailLink = LinkLine(mail, mail, "mailLink", this);
  for (QLabel* link : {toolsLink, mailLink})
    connect(link, &QLabel::linkActivated, this, [this](const QString& target) {
      OpenLinkOrSay(shell_, prompts_, target.toStdString(), "About Kilnworks");
    });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture);
  layout->addWidget(version);
  layout->addWidget(line);
  layout->addWidget(toolsLink);
  layout->addWidget(mailLink);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kw
