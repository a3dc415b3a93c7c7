// The header: flags, the eye and illumination positions, the hull and view boxes, the surface
// property, contents, mass, the constant directional light and the model's key values. The
// flags the compiler derives from the materials it finds (environment map, bump map, frame
// buffer texture) depend on the game folder, so a change of those alone is recomputed.
#include <algorithm>
#include <cstdio>

#include "modeldiff/DiffSections.h"
#include "modeldiff/PropertyCheck.h"

namespace kw::diff {
namespace {

constexpr int32_t kUsesEnvCubemap = 0x2;
constexpr int32_t kUsesFrameBufferTexture = 0x20;
constexpr int32_t kUsesBumpMapping = 0x80;
constexpr int32_t kFlexesConverted = 0x4000;  // set by the engine once it has loaded the model
constexpr int32_t kMaterialFlags =
    kUsesEnvCubemap | kUsesFrameBufferTexture | kUsesBumpMapping | kFlexesConverted;
constexpr int32_t kConstantDirectionalLightDot = 0x2000;

std::string Hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}

// The words of a key-value text, so that line ends and indents play no part.
void DiffBox(const float* a, const float* b, const char* name, float tolerance,
             PropertyCheck& check) {
  check.Item();
  const Vector3 minA{a[0], a[1], a[2]}, maxA{a[3], a[4], a[5]};
  const Vector3 minB{b[0], b[1], b[2]}, maxB{b[3], b[4], b[5]};
  const float off = std::max(Distance(minA, minB), Distance(maxA, maxB));
  if (off > tolerance)
    check.Off(off, std::string(name) + " " + Point(minB) + "-" + Point(maxB) + ", not " +
                       Point(minA) + "-" + Point(maxA) + " (off by " + Num(off) + " units)");
}

}  // namespace

void DiffHeader(const DiffPair& pair, DiffReport& report) {
  const LoadedModel &a = pair.a.model, &b = pair.b.model;
  const StudioHeader &x = a.Header(), &y = b.Header();
  PropertyCheck flags("header flags"),
      materialFlags("header flags from the materials", DiffKind::Recomputed), boxes("header boxes"),
      places("eye and illumination positions"), surface("surface property"),
      keyValues("key values"), light("constant directional light"),
      bodiless("mass without a collision model", DiffKind::Recomputed);
  flags.Item();
  const int32_t stated = ~kMaterialFlags;
  if ((x.flags & stated) != (y.flags & stated))
    flags.Differs(Hex(y.flags & stated) + ", not " + Hex(x.flags & stated));
  if ((x.flags & kMaterialFlags) != (y.flags & kMaterialFlags))
    materialFlags.Differs(Hex(y.flags & kMaterialFlags) + ", not " + Hex(x.flags & kMaterialFlags));
  DiffBox(x.hullAndViewBounds, y.hullAndViewBounds, "hull box", pair.options.position, boxes);
  DiffBox(x.hullAndViewBounds + 6, y.hullAndViewBounds + 6, "view box", pair.options.position,
          boxes);
  places.Items(2);
  const float eye = Distance(ToVec(x.eyePosition), ToVec(y.eyePosition));
  if (eye > pair.options.position)
    places.Off(eye, "eye position " + Point(ToVec(y.eyePosition)) + ", not " +
                        Point(ToVec(x.eyePosition)));
  const float illum = Distance(ToVec(x.illumPosition), ToVec(y.illumPosition));
  if (illum > pair.options.position)
    places.Off(illum, "illumination position " + Point(ToVec(y.illumPosition)) + ", not " +
                          Point(ToVec(x.illumPosition)));
  surface.Item();
  if (Lower(a.SurfaceProp()) != Lower(b.SurfaceProp()) || x.contents != y.contents)
    surface.Differs(Quoted(b.SurfaceProp()) + " contents " + Hex(y.contents) + ", not " +
                    Quoted(a.SurfaceProp()) + " contents " + Hex(x.contents));
  // The compiler takes the mass from the collision model, and writes 1 without one: where
  // neither side has its collision file, the mass of the one it was built from is not there.
  PropertyCheck& massCheck = (pair.a.collision || pair.b.collision) ? surface : bodiless;
  if (!ValueNear(x.mass, y.mass, 0.01))
    massCheck.Off(std::fabs(x.mass - y.mass), "mass " + Num(y.mass) + ", not " + Num(x.mass));
  if ((x.flags & kConstantDirectionalLightDot) &&
      x.constDirectionalLightDot != y.constDirectionalLightDot)
    light.Differs(std::to_string(y.constDirectionalLightDot) + ", not " +
                  std::to_string(x.constDirectionalLightDot));
  Result<std::optional<std::string_view>> ka = a.KeyValueText(), kb = b.KeyValueText();
  const std::string wa = ka && ka->has_value() ? KeyValueTokens(**ka) : std::string();
  const std::string wb = kb && kb->has_value() ? KeyValueTokens(**kb) : std::string();
  keyValues.Item();
  if (wa != wb) keyValues.Differs("\"" + wb + "\", not \"" + wa + "\"");
  for (const PropertyCheck* c :
       {&flags, &materialFlags, &boxes, &places, &surface, &bodiless, &light, &keyValues})
    c->Into(report);
}

}  // namespace kw::diff
