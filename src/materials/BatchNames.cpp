// SameTgaNameClash: the batch grouped by its TGA names.
#include "materials/BatchNames.h"

#include <cctype>
#include <map>

#include "materials/ImageConversion.h"

namespace kw {

std::string SameTgaNameClash(const std::vector<std::string>& images) {
  std::map<std::string, std::vector<std::string>> byName;
  std::vector<std::string> order;
  for (const std::string& image : images) {
    if (image.empty()) continue;  // an empty row converts nothing
    std::string name = TgaNameOf(image);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto& group = byName[name];
    if (group.empty()) order.push_back(name);
    group.push_back(image);
  }
  std::string message;
  for (const std::string& name : order) {
    const std::vector<std::string>& group = byName[name];
    if (group.size() < 2) continue;
    message += message.empty() ? "" : "; ";
    for (size_t i = 0; i < group.size(); ++i)
      message += (i == 0 ? "" : i + 1 == group.size() ? " and " : ", ") + group[i];
    message += " would all become " + TgaNameOf(group.front());
  }
  if (message.empty()) return message;
  return message +
         ", each replacing the one before: nothing was converted. Rename them, or "
         "convert them in runs of their own";
}

}  // namespace kw
