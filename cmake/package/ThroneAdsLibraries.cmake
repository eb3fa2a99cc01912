# The libraries the engine layer is built on, found the same way by this project's build and by
# the installed package's config: the package's libraries are static, so a game's link needs them
# again. Sets THRONE_MISSING_LIBRARIES to what could not be found (empty when all were).
#
# Bullet ships a pkg-config file on Debian (target PkgConfig::BULLET); Recast/Detour ships neither a
# CMake nor a pkg-config file there, so its three libraries become the targets
# RecastNavigation::Recast, ::Detour and ::DetourCrowd (the names of its upstream CMake package,
# which is used instead when it is installed).
set(THRONE_MISSING_LIBRARIES)

find_package(PkgConfig QUIET)
if(NOT TARGET PkgConfig::BULLET)
  if(PkgConfig_FOUND)
    pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
  endif()
  if(NOT TARGET PkgConfig::BULLET)
    list(APPEND THRONE_MISSING_LIBRARIES "Bullet (pkg-config bullet)")
  endif()
endif()

if(NOT TARGET RecastNavigation::DetourCrowd)
  find_package(recastnavigation CONFIG QUIET)
endif()
if(NOT TARGET RecastNavigation::DetourCrowd)
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
  find_library(RECAST_LIB Recast)
  find_library(DETOUR_LIB Detour)
  find_library(DETOUR_CROWD_LIB DetourCrowd)
  if(RECAST_INCLUDE_DIR AND RECAST_LIB AND DETOUR_LIB AND DETOUR_CROWD_LIB)
    foreach(part Recast Detour DetourCrowd)
      string(TOUPPER ${part} var)
      string(REPLACE "DETOURCROWD" "DETOUR_CROWD" var ${var})
      add_library(RecastNavigation::${part} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${part} PROPERTIES
        IMPORTED_LOCATION "${${var}_LIB}" INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
    endforeach()
    # Crowd steering is built on the nav mesh queries.
    set_property(TARGET RecastNavigation::DetourCrowd PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
  else()
    list(APPEND THRONE_MISSING_LIBRARIES "Recast/Detour (librecast-dev)")
  endif()
endif()
