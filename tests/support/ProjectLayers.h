#pragma once
// Names the layers as the game does at launch: from the shipped layer table.
#include <string>

namespace testsupport {

// Loads assets/layers.json; a broken table fails the calling test.
void UseProjectLayers();
// The number the shipped table gives a layer name (loads the table first); -1 when it has none.
int ProjectLayer(const std::string& name);

}  // namespace testsupport
