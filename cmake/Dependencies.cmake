# Every library comes from a Debian package installed by scripts/setup.
find_package(PkgConfig REQUIRED)

# Bullet's CONFIG file is broken on Debian (relative paths, missing targets): use module mode.
find_package(Bullet REQUIRED MODULE)
add_library(gv_bullet INTERFACE)
target_include_directories(gv_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(gv_bullet INTERFACE ${BULLET_LIBRARIES})

find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(muparser REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# Recast/Detour ships neither a CMake package nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(gv_recast INTERFACE)
target_include_directories(gv_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(gv_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# SDL2 serves the game library's audio output as well as the desktop window.
find_package(SDL2 REQUIRED)

if(GORVENNA_DESKTOP)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  add_library(gv_gl INTERFACE)
  target_link_libraries(gv_gl INTERFACE PkgConfig::IMGUI PkgConfig::EPOXY)
endif()
