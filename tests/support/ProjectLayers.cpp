/*
 * Loads the shipped layer table and answers name lookups from it.
 */
#include "ProjectLayers.h"

#include <gtest/gtest.h>

#include "platform/runtime/LayerTable.h"
#include "platform/runtime/Layers.h"

namespace testsupport {

void UseProjectLayers() {
    // ADD_FAILURE is non-fatal, so the calling test runs on.
    if (auto problem = engine::LayerTable::Load(engine::LayerTable::PathIn(GORVENNA_ASSETS_DIR))) ADD_FAILURE() << *problem;
}

int ProjectLayer(const std::string& name) {
    UseProjectLayers();
    return engine::LayerMask::NameToLayer(name);
}

}  // namespace testsupport
