#pragma once
// Marks a built building that its venue scans for further construction sites once it is completed.
#include "platform/runtime/Component.h"

class Extension : public engine::Component {};
