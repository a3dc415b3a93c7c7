// Materials (in order: skins and meshes refer to them by number), the $cdmaterials folders and
// the skin families, each family as the material of every skin reference.
#include <algorithm>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

std::vector<std::string> Materials(const LoadedModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.Header().textureCount; ++i) out.push_back(NormalName(m.TextureName(i)));
  return out;
}

std::vector<std::string> Folders(const LoadedModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.Header().cdTextureCount; ++i) {
    std::string f = NormalName(m.CdTextureName(i));
    if (!f.empty() && f.back() != '/') f += '/';
    out.push_back(f);
  }
  return out;
}

std::vector<std::vector<std::string>> Families(const LoadedModel& m) {
  std::vector<std::vector<std::string>> out;
  for (int f = 0; f < m.Header().skinFamilyCount; ++f) {
    std::vector<std::string> family;
    for (int r = 0; r < m.Header().skinReferenceCount; ++r) {
      Result<int16_t> t = m.SkinTexture(f, r);
      family.push_back(t ? NormalName(m.TextureName(*t)) : std::string("?"));
    }
    out.push_back(std::move(family));
  }
  return out;
}

std::string List(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + Quoted(n);
  return text.empty() ? "none" : text;
}

// Two ordered lists of names: what is missing, what is extra, or else where the order differs.
void DiffNameList(const std::vector<std::string>& a, const std::vector<std::string>& b,
                  const std::string& what, PropertyCheck& check) {
  check.Items(static_cast<int64_t>(a.size()));
  for (const std::string& n : a)
    if (std::find(b.begin(), b.end(), n) == b.end())
      check.Differs(what + " " + Quoted(n) + " is missing");
  for (const std::string& n : b)
    if (std::find(a.begin(), a.end(), n) == a.end())
      check.Differs("extra " + what + " " + Quoted(n));
  if (!check.Found() && a != b) check.Differs("in the order " + List(b) + ", not " + List(a));
}

}  // namespace

void DiffMaterials(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  const std::vector<std::string> ma = Materials(a), mb = Materials(b);
  report.Compared("materials", static_cast<int64_t>(ma.size()));
  PropertyCheck materials("materials"), folders("$cdmaterials"), skins("skin families");
  DiffNameList(ma, mb, "material", materials);
  DiffNameList(Folders(a), Folders(b), "folder", folders);
  const auto fa = Families(a), fb = Families(b);
  skins.Items(static_cast<int64_t>(fa.size()));
  if (fa.size() != fb.size())
    skins.Differs(std::to_string(fb.size()) + " skin families, not " + std::to_string(fa.size()));
  for (size_t f = 0; f < std::min(fa.size(), fb.size()); ++f)
    if (fa[f] != fb[f])
      skins.Differs("family " + std::to_string(f) + " is " + List(fb[f]) + ", not " + List(fa[f]));
  for (const PropertyCheck* c : {&materials, &folders, &skins}) c->Into(report);
}

}  // namespace kw::diff
