// CQcPreviewDialog: modal dialog of the Compile Model page ("Preview QC").
// Shows the QC a compile would write now, read-only, with the path it would get and the
// warnings the generation gave, so that a person can check the script before studiomdl runs.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

namespace kw {

class CQcPreviewDialog : public QDialog {
  Q_OBJECT
 public:
  CQcPreviewDialog(const std::string& qcPath, const std::string& text,
                   const std::vector<std::string>& warnings, QWidget* parent = nullptr);
};

}  // namespace kw
