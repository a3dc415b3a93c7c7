// The large model of the decompile benchmark: about 60,000 triangles over two levels of detail,
// 100 bones, 150 animations of 60 frames with every bone animated, and a few flexes.
#pragma once

#include "support/modelwriter/ModelDescription.h"

namespace kw::bench {

test::ModelDescription LargeModel();

}  // namespace kw::bench
