// How the reader's conditions and formulas see the four variable arrays. The local ones
// belong to the interpreter, the global ones to the global save data; both sit above this
// layer, so they are reached through this narrow interface.
#pragma once

#include "script/globals.h"
#include "script/sparse_array.h"

namespace ADV::Common {

enum class VariableArray { Lflg, Lwrk, Gflg, Gwrk };

class IVariableSource {
 public:
  virtual ~IVariableSource() = default;
  virtual int Read(VariableArray array, int index) const = 0;
};

// The four arrays held together: what a tool or a test uses when no game is running.
class VariableTable : public IVariableSource {
 public:
  int Read(VariableArray array, int index) const override { return Array(array)[index]; }
  SparseArray<int>& Array(VariableArray array) {
    return const_cast<SparseArray<int>&>(static_cast<const VariableTable*>(this)->Array(array));
  }
  const SparseArray<int>& Array(VariableArray array) const {
    switch (array) {
      case VariableArray::Lflg: return locals.lflg;
      case VariableArray::Lwrk: return locals.lwrk;
      case VariableArray::Gflg: return gflg;
      case VariableArray::Gwrk: break;
    }
    return gwrk;
  }

  ADV::Manager::Globals locals;
  SparseArray<int> gflg;
  SparseArray<int> gwrk;
};

}  // namespace ADV::Common
