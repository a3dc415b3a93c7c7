// The comparisons a model diff is made of, one area each; every one adds the properties that
// differ to the report and what it compared. Private to the model diff.
#pragma once

#include "modeldiff/DiffReport.h"
#include "modeldiff/DiffSupport.h"

namespace kw::diff {

void DiffBones(const DiffPair& pair, DiffReport& report);            // BoneDiff.cpp
void DiffProceduralBones(const DiffPair& pair, DiffReport& report);  // ProceduralBoneDiff.cpp
void DiffBodyParts(const DiffPair& pair, DiffReport& report);        // MeshDiff.cpp
void DiffTriangles(const DiffPair& pair, DiffReport& report);        // TriangleDiff.cpp
void DiffMaterials(const DiffPair& pair, DiffReport& report);        // MaterialDiff.cpp
void DiffAttachments(const DiffPair& pair, DiffReport& report);      // RiggingDiff.cpp
void DiffHitboxes(const DiffPair& pair, DiffReport& report);         // RiggingDiff.cpp
void DiffPoseParameters(const DiffPair& pair, DiffReport& report);   // RiggingDiff.cpp
void DiffIkChains(const DiffPair& pair, DiffReport& report);         // RiggingDiff.cpp
void DiffIncludeModels(const DiffPair& pair, DiffReport& report);    // RiggingDiff.cpp
void DiffHeader(const DiffPair& pair, DiffReport& report);           // HeaderDiff.cpp
void DiffSequences(const DiffPair& pair, DiffReport& report);        // SequenceDiff.cpp
void DiffSequenceDetails(const DiffPair& pair, DiffReport& report);  // SequenceDetailDiff.cpp
void DiffAnimations(const DiffPair& pair, DiffReport& report);       // AnimationDiff.cpp
void DiffMotion(const DiffPair& pair, DiffReport& report);           // MotionDiff.cpp
void DiffFlexes(const DiffPair& pair, DiffReport& report);           // FlexDiff.cpp
void DiffEyesAndMouths(const DiffPair& pair, DiffReport& report);    // FlexDiff.cpp
void DiffCollision(const DiffPair& pair, DiffReport& report);        // CollisionDiff.cpp

}  // namespace kw::diff
