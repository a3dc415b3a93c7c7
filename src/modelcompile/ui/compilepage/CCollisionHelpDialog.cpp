// "Collision Model Help".
#include "modelcompile/ui/compilepage/CCollisionHelpDialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/Shell.h"
#include "uikit/OpenLink.h"
#include "uikit/PageWidgets.h"

namespace kw {

CCollisionHelpDialog::CCollisionHelpDialog(Shell& shell, Prompts& prompts, QWidget* parent)
    : HelpDialog("Collision Model Help", "CCollisionHelpDialog", parent) {
  AddStaticText(
      "Use this to specify the collision model. For standard collision models specify the SMD "
      "to use. For jointed collision models you must specify a qci file to include, since "
      "kilnworks does not support jointed collision models directly. ",
      "collisionText");
  AddStaticText("For help in creating collision models go to:", "linkIntro");
  auto* link = new QLabel(this);
  link->setObjectName("physicsModelLink");
  link->setTextFormat(Qt::RichText);
  link->setText(QString("<a href=\"%1\"><span style=\"color:blue; text-decoration:underline\">%1"
                        "</span></a>")
                    .arg(kPhysicsModelsPage));
  link->setOpenExternalLinks(false);
  connect(link, &QLabel::linkActivated, this, [&shell, &prompts](const QString& url) {
    OpenLinkOrSay(shell, prompts, S(url), DefaultMessageTitle());
  });
  body()->addWidget(link);
}

}  // namespace kw
