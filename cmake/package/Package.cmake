# The installable package ThroneAds: `cmake --install build/<preset> --prefix DIR` puts the public
# headers and static libraries of the engine layer, the ad framework and analytics under DIR, with
# a CMake package config, so that another game finds them with
#   find_package(ThroneAds 1.0 CONFIG REQUIRED)
#   target_link_libraries(my_game PRIVATE Throne::ads Throne::analytics)
# Nothing of game/ (this product's own levels and menus) is in it. The libraries are made of the
# objects the layers already compiled, so installing builds nothing again.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(THRONE_PACKAGE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/ThroneAds)
set(THRONE_PACKAGE_CONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ThroneAds)
set(THRONE_PACKAGE_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/ThroneAds/resources)

# Headers of the layers that a game does not include: the engine's own use of its libraries
# (Bullet, Detour, SQLite) behind the physics, navigation and storage façades, the file readers
# behind scene and template loading, and the framework's log and record helpers. No public header
# includes one of them (tests/package checks it on the installed tree).
set(THRONE_PRIVATE_HEADERS
  engine/physics/PhysicsWorld.h engine/physics/PhysicsSystem.h engine/physics/PrimitiveSweeps.h
  engine/physics/BodyDesc.h engine/physics/RayHit.h engine/physics/ContactEvent.h
  engine/navigation/NavigationWorld.h engine/navigation/NavigationSystem.h engine/navigation/NavBuildInput.h
  engine/navigation/NavBuildSettings.h engine/navigation/NavMeshBake.h
  engine/storage/StorageDatabase.h engine/storage/WriteJournal.h
  engine/data/ObjectTreeBuilder.h engine/data/ObjectTreeReader.h engine/data/ObjectTreeWriter.h
  ads/core/LogText.h ads/core/RecordJson.h)

# Every component registers itself with the type registry from its own file, and a scene names
# components only by type: a game must link every object of the libraries, not only those it
# calls. Throne::<layer> links its archive whole; the archive itself is Throne::<layer>_archive.
function(throne_package_library layer)
  cmake_parse_arguments(arg "" "" "FOLDERS;DEPENDS" ${ARGN})
  set(archive throne_${layer}_archive)
  add_library(${archive} STATIC $<TARGET_OBJECTS:${layer}>)
  set_target_properties(${archive} PROPERTIES OUTPUT_NAME throne-${layer} EXPORT_NAME ${layer}_archive
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/package-libs)
  target_include_directories(${archive} INTERFACE $<INSTALL_INTERFACE:${THRONE_PACKAGE_INCLUDE_DIR}>)
  # The layer's own usage requirements (compile definitions, public libraries), without its
  # include path into the source tree.
  get_target_property(definitions ${layer} INTERFACE_COMPILE_DEFINITIONS)
  if(definitions)
    target_compile_definitions(${archive} INTERFACE ${definitions})
  endif()
  target_link_libraries(${archive} INTERFACE ${arg_DEPENDS})

  set(whole throne_${layer}_package)
  add_library(${whole} INTERFACE)
  set_target_properties(${whole} PROPERTIES EXPORT_NAME ${layer})
  # (The export does not rename targets inside $<LINK_LIBRARY>: the installed name is given.)
  target_link_libraries(${whole} INTERFACE "$<BUILD_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>>"
                                           "$<INSTALL_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,Throne::${layer}_archive>>")
  install(TARGETS ${archive} ${whole} EXPORT ThroneAdsTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      if(header IN_LIST THRONE_PRIVATE_HEADERS)
        continue()
      endif()
      get_filename_component(dir ${header} DIRECTORY)
      install(FILES ${header} DESTINATION ${THRONE_PACKAGE_INCLUDE_DIR}/${dir})
      set_property(GLOBAL APPEND PROPERTY THRONE_PUBLIC_HEADERS ${CMAKE_SOURCE_DIR}/${header})
    endforeach()
  endforeach()
endfunction()

# Bullet, Detour and SQLite are the engine's own (linked only, never included by a game).
throne_package_library(engine FOLDERS engine
  DEPENDS nlohmann_json::nlohmann_json glm::glm Threads::Threads
          $<LINK_ONLY:SQLite::SQLite3> $<LINK_ONLY:PkgConfig::BULLET>
          $<LINK_ONLY:RecastNavigation::DetourCrowd> $<LINK_ONLY:RecastNavigation::Detour>
          $<LINK_ONLY:RecastNavigation::Recast>)
throne_package_library(ads FOLDERS ads scenes DEPENDS throne_engine_package)
throne_package_library(analytics FOLDERS analytics DEPENDS throne_ads_package throne_engine_package)

# The framework's starter resources: the ads manager's template, the root asset, the rules, ad
# types, networks and saved-data assets, and the scene loader's template. A game adds this folder
# to its resource search folders after its own, which may override any of them.
install(FILES content/SO_MainManager.asset.json content/SO_AdTypes.asset.json
              content/AdsManager.template.json content/SceneLoader_Ads.template.json
        DESTINATION ${THRONE_PACKAGE_RESOURCE_DIR})
install(DIRECTORY content/Ads DESTINATION ${THRONE_PACKAGE_RESOURCE_DIR})

install(EXPORT ThroneAdsTargets NAMESPACE Throne:: DESTINATION ${THRONE_PACKAGE_CONFIG_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ThroneAdsConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/ThroneAdsConfig.cmake INSTALL_DESTINATION ${THRONE_PACKAGE_CONFIG_DIR}
  PATH_VARS THRONE_PACKAGE_RESOURCE_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/ThroneAdsConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/ThroneAdsConfig.cmake
              ${CMAKE_BINARY_DIR}/package/ThroneAdsConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/ThroneAdsLibraries.cmake
        DESTINATION ${THRONE_PACKAGE_CONFIG_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ThroneAds)

# The API reference of the public headers (Doxygen, when installed): the target api-reference,
# installed with the package when it has been built.
find_program(DOXYGEN_EXECUTABLE doxygen)
if(DOXYGEN_EXECUTABLE)
  get_property(public_headers GLOBAL PROPERTY THRONE_PUBLIC_HEADERS)
  list(JOIN public_headers " " THRONE_API_REFERENCE_INPUT)
  set(THRONE_API_REFERENCE_DIR ${CMAKE_BINARY_DIR}/api-reference)
  set(THRONE_API_REFERENCE_FILTER ${CMAKE_SOURCE_DIR}/docs/api-filter.pl)
  configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_BINARY_DIR}/package/Doxyfile @ONLY)
  add_custom_target(api-reference
    COMMAND ${DOXYGEN_EXECUTABLE} ${CMAKE_BINARY_DIR}/package/Doxyfile
    COMMENT "API reference: ${THRONE_API_REFERENCE_DIR}/html/index.html" VERBATIM)
  install(DIRECTORY ${THRONE_API_REFERENCE_DIR}/html/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ThroneAds/api OPTIONAL)
endif()
