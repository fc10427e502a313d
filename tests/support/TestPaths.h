#pragma once
// Where tests and benchmarks find the shipped assets and their own fixtures. Force-included into every
// test and benchmark source; the paths come from the game library, so no source tree path is compiled in
// here (build trees of different checkouts then share compiler-cache entries).
#include <string>

#include "platform/runtime/Resources.h"

#define GORVENNA_ASSETS_DIR (::engine::Resources::BuiltInAssetsDir())
#define GORVENNA_TEST_FIXTURES (std::string(::engine::Resources::BuiltInAssetsDir()) + "/../tests/fixtures")
