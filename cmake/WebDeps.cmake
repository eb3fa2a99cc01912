# The libraries of the browser build, compiled for WebAssembly by scripts/install-web-deps.sh into
# a folder outside the clone (THRONE_WEB_DEPS, default: the cache link it maintains). The targets
# carry the names the native build gets from find_package, so the layers link the same way.
set(_default_deps "$ENV{THRONE_WEB_DEPS}")
if(NOT _default_deps)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_default_deps "$ENV{XDG_CACHE_HOME}/throne-web/current")
  else()
    set(_default_deps "$ENV{HOME}/.cache/throne-web/current")
  endif()
endif()
set(THRONE_WEB_DEPS "${_default_deps}" CACHE PATH "WebAssembly libraries (scripts/install-web-deps.sh)")
if(NOT EXISTS "${THRONE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No WebAssembly libraries in ${THRONE_WEB_DEPS}: run scripts/install-web-deps.sh")
endif()
get_filename_component(_deps "${THRONE_WEB_DEPS}" REALPATH)
message(STATUS "WebAssembly libraries: ${_deps}")

function(_throne_web_static name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${_deps}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
function(_throne_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()

_throne_web_static(SQLite::SQLite3 libsqlite3.a "${_deps}/include")
_throne_web_headers(nlohmann_json::nlohmann_json "${_deps}/include")
_throne_web_headers(glm::glm "${_deps}/include")
_throne_web_headers(PkgConfig::BULLET "${_deps}/include/bullet")
set_property(TARGET PkgConfig::BULLET PROPERTY INTERFACE_LINK_LIBRARIES
  "${_deps}/lib/libBulletDynamics.a;${_deps}/lib/libBulletCollision.a;${_deps}/lib/libLinearMath.a")
_throne_web_static(throne_web_imgui libimgui.a "${_deps}/include/imgui")

# Recast/Detour, with the names its installed package gives its targets.
set(_recast_include "${_deps}/include/recastnavigation")
foreach(_lib Recast Detour DetourCrowd)
  if(NOT EXISTS "${_deps}/lib/lib${_lib}.a")
    message(FATAL_ERROR "No WebAssembly ${_lib} in ${THRONE_WEB_DEPS}: run scripts/install-web-deps.sh")
  endif()
  _throne_web_static(RecastNavigation::${_lib} lib${_lib}.a "${_recast_include}")
endforeach()
set_property(TARGET RecastNavigation::DetourCrowd PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
set_property(TARGET RecastNavigation::Detour PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Recast)
_throne_web_headers(throne_web_stb "${_deps}/include/stb")
