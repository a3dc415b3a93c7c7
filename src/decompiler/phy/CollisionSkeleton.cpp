#include "decompiler/phy/CollisionSkeleton.h"

#include "common/Paths.h"
#include "decompiler/loader/LoadedModel.h"

namespace kw {

Result<std::vector<CollisionBone>> CollisionSkeletonOf(const LoadedModel& model) {
  Result<RecordArray<BoneRecord>> records = model.Bones();
  if (!records) return records.failure();
  std::vector<CollisionBone> bones;
  for (int64_t i = 0; i < records->size(); ++i) {
    Rec<BoneRecord> r = (*records)[i];
    CollisionBone b;
    b.name = std::string(model.NameOf(r, r->nameOffset));
    b.parent = r->parent;
    b.position = {r->position.x, r->position.y, r->position.z};
    b.rotation = {r->rotation.x, r->rotation.y, r->rotation.z};
    bones.push_back(std::move(b));
  }
  return bones;
}

std::vector<Matrix3x4> BoneToModelTransforms(const std::vector<CollisionBone>& bones) {
  std::vector<Matrix3x4> world(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    Matrix3x4 local =
        QuaternionToMatrix(EulerRadiansToQuaternion(bones[i].rotation), bones[i].position);
    int parent = bones[i].parent;
    // The parent's transform must already be filled in, which holds only for a lower number: bone
    // 2 with parent 5 is placed as a root.
    world[i] = parent >= 0 && static_cast<size_t>(parent) < i
                   ? MultiplyTransforms(world[static_cast<size_t>(parent)], local)
                   : local;
  }
  return world;
}

int FindSolidBone(const std::vector<CollisionBone>& bones, const std::string& solidName,
                  int clientData) {
  for (size_t i = 0; i < bones.size(); ++i)
    if (EqualsIgnoringCase(bones[i].name, solidName)) return static_cast<int>(i);
  // The mark is the bone number plus one: with 10 bones, 10 gives bone 9, while 0 and 11 give -1.
  if (clientData > 0 && static_cast<size_t>(clientData) <= bones.size()) return clientData - 1;
  return -1;
}

}  // namespace kw
