// Collision files the phy tests share: a ragdoll of two solids joined by one constraint, and a
// prop of one solid, each a few boxes.
#pragma once

#include <string>

#include "support/modelwriter/PhyWriter.h"

namespace kw::test {

inline const char* kTwoSolidText =
    "solid {\n\"index\" \"0\"\n\"name\" \"pelvis\"\n\"mass\" \"17.142857\"\n"
    "\"surfaceprop\" \"flesh\"\n\"damping\" \"0.100000\"\n\"rotdamping\" \"0.500000\"\n"
    "\"inertia\" \"3.000000\"\n\"volume\" \"64.000000\"\n}\n"
    "solid {\n\"index\" \"1\"\n\"name\" \"spine\"\n\"parent\" \"pelvis\"\n\"mass\" \"12.857143\"\n"
    "\"surfaceprop\" \"metal\"\n\"damping\" \"0.100000\"\n\"rotdamping\" \"0.750000\"\n"
    "\"inertia\" \"3.000000\"\n\"volume\" \"24.000000\"\n\"massbias\" \"2.000000\"\n}\n"
    "ragdollconstraint {\n\"parent\" \"0\"\n\"child\" \"1\"\n"
    "\"xmin\" \"-10.000000\"\n\"xmax\" \"20.000000\"\n\"xfriction\" \"0.100000\"\n"
    "\"ymin\" \"-360.000000\"\n\"ymax\" \"360.000000\"\n\"yfriction\" \"0.200000\"\n"
    "\"zmin\" \"0.000000\"\n\"zmax\" \"0.000000\"\n\"zfriction\" \"0.000000\"\n}\n"
    "collisionrules {\n\"selfcollisions\" \"0\"\n}\n"
    "editparams {\n\"rootname\" \"pelvis\"\n\"totalmass\" \"30.000000\"\n}\n";

// Solid 0 on bone 0 ("pelvis"), solid 1 on bone 1 ("spine"), one box each in its bone's space;
// the 30 units of mass shared out by volume (64 and 24) times mass bias (1 and 2).
inline PhyDescription TwoSolidRagdoll() {
  PhyDescription d;
  d.checksum = 1234;
  d.solids = {PhySolid{.hulls = {BoxHull({-2, -2, -2}, {2, 2, 2}, 1)}},
              PhySolid{.hulls = {BoxHull({0, -1, -1}, {6, 1, 1}, 2)}}};
  d.text = kTwoSolidText;
  return d;
}

inline PhyDescription OneSolidProp(int hulls = 2) {
  PhyDescription d;
  PhySolid solid;
  for (int i = 0; i < hulls; ++i) {
    float x = 10.0f * static_cast<float>(i);
    solid.hulls.push_back(BoxHull({x, 0, 0}, {x + 4, 2, 3}));
  }
  d.solids = {solid};
  d.text =
      "solid {\n\"index\" \"0\"\n\"name\" \"physics\"\n\"mass\" \"37.500000\"\n"
      "\"surfaceprop\" \"metal\"\n\"damping\" \"0.000000\"\n\"rotdamping\" \"0.000000\"\n"
      "\"inertia\" \"1.000000\"\n\"volume\" \"48.000000\"\n}\n"
      "editparams {\n\"rootname\" \"\"\n\"totalmass\" \"37.500000\"\n\"concave\" \"1\"\n}\n";
  return d;
}

}  // namespace kw::test
