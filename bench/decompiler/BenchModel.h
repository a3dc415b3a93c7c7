// The large model of the decompile benchmark: about 60,000 triangles over two levels of detail,
// 100 bones, 150 animations of 60 frames with every bone animated, and a few flexes.
#pragma once

#include "support/modelwriter/ModelDescription.h"

namespace kw::bench {

test::ModelDescription LargeModel();

// The large model with sequences that share their animations, as character models do: besides
// one sequence per animation, twice as many blends of two of them and gestures that name an
// animation again, so that the same animation is met by several sequences.
test::ModelDescription SharedAnimationModel();

}  // namespace kw::bench
