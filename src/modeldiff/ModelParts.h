// The body parts and models of one side of a diff, paired with the other side's: body parts by
// name, the models of a part by their place in it (the compiler names a model after the file
// it was read from, which a decompile may name otherwise).
#pragma once

#include <string>
#include <vector>

#include "modeldiff/DiffSupport.h"

namespace kw::diff {

struct PairedModel {
  std::string label;  // "body part \"body\" model 1" or "model \"name\"" for a part of one
  Rec<ModelRecord> a, b;
  int64_t bodyPartA = 0, modelA = 0;  // places in A, for the strip file
  int64_t bodyPartB = 0, modelB = 0;
};

// The models both sides have; what only one side has is added to `check`.
template <class Check>
std::vector<PairedModel> PairModels(const LoadedModel& a, const LoadedModel& b, Check& check);

std::string ModelLabel(const LoadedModel& m, const Rec<BodyPartRecord>& part, int64_t index,
                       int64_t modelCount);

template <class Check>
std::vector<PairedModel> PairModels(const LoadedModel& a, const LoadedModel& b, Check& check) {
  std::vector<PairedModel> out;
  auto partsA = All(a.BodyParts()), partsB = All(b.BodyParts());
  std::vector<std::pair<std::string, int64_t>> namesA, namesB;
  for (size_t i = 0; i < partsA.size(); ++i)
    namesA.emplace_back(Lower(a.BodyPartName(partsA[i])), static_cast<int64_t>(i));
  for (size_t i = 0; i < partsB.size(); ++i)
    namesB.emplace_back(Lower(b.BodyPartName(partsB[i])), static_cast<int64_t>(i));
  Matched<std::string, int64_t> m = MatchByKey(namesA, namesB);
  CountUnmatched(m, check, "body part", [](const std::string& n) { return Quoted(n); });
  for (const auto& [ia, ib] : m.both) {
    const auto& pa = partsA[static_cast<size_t>(ia)];
    const auto& pb = partsB[static_cast<size_t>(ib)];
    auto modelsA = All(a.Models(pa)), modelsB = All(b.Models(pb));
    check.Item();
    if (modelsA.size() != modelsB.size())
      check.Differs("body part " + Quoted(a.BodyPartName(pa)) + " has " +
                    std::to_string(modelsB.size()) + " models, not " +
                    std::to_string(modelsA.size()));
    for (size_t k = 0; k < std::min(modelsA.size(), modelsB.size()); ++k)
      out.push_back(
          {ModelLabel(a, pa, static_cast<int64_t>(k), static_cast<int64_t>(modelsA.size())),
           modelsA[k], modelsB[k], ia, static_cast<int64_t>(k), ib, static_cast<int64_t>(k)});
  }
  return out;
}

}  // namespace kw::diff
