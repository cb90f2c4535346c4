#include "Arrenius.h"

namespace kv {

Comparison grafComp(const RawMatrix&) { throw ComputationError("not yet available"); }

}  // namespace kv
