#include "app/cli/ModelProjectSession.h"

#include "app/cli/ArgSyntax.h"
#include "app/cli/CommandSettings.h"
#include "common/SettingsKeys.h"
#include "modelcompile/ProjectStore.h"

namespace kw::cli {

bool OpenModelProject(const ParsedArgs& args, ModelProjectSession& session) {
  session.settings = OpenCommandSettings(args);
  const SettingsStore& settings = *session.settings;
  session.options = ReadModelOptionsSettings(settings);
  session.project = ReadModelProjectSettings(settings);
  session.project.materialDirectory = settings.Get(settings::kMaterialsDir);
  return LoadProjectFile(args.Operands().front(), session.project, session.options, session.lists,
                         session.document, session.prompts);
}

}  // namespace kw::cli
