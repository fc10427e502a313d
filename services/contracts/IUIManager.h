#pragma once
// The UI service contract; it has no operations of its own.
#include "services/contracts/IManager.h"

namespace pelk {

class IUIManager : public IManager {};

}  // namespace pelk
