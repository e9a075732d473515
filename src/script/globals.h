// The local flags and work values of one playthrough; they travel with its save data.
#pragma once

#include "script/sparse_array.h"

namespace ADV::Manager {

struct Globals {
  ADV::Common::SparseArray<int> lflg;
  ADV::Common::SparseArray<int> lwrk;
};

}  // namespace ADV::Manager
