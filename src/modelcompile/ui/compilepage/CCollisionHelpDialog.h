// CCollisionHelpDialog: modal help dialog of the Compile Model page.
// "Collision Model Help": what the collision field takes, with a link to a page on making
// physics models.
#pragma once

#include "uikit/HelpDialog.h"

namespace kw {

class Prompts;
class Shell;

class CCollisionHelpDialog : public HelpDialog {
  Q_OBJECT
 public:
  // The link's address; a click hands it to the shell.
  static constexpr const char* kPhysicsModelsPage =
      "https://developer.valvesoftware.com/wiki/Collision_mesh";

  CCollisionHelpDialog(Shell& shell, Prompts& prompts, QWidget* parent = nullptr);
};

}  // namespace kw
