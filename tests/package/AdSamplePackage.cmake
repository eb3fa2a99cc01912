# Installs the ThroneAds package from the build tree into a fresh prefix, checks what it holds,
# builds examples/ad-sample against it from a clean folder and plays the sample's script.
# Run by CTest (tests/CMakeLists.txt) with -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DCONFIG=
# -DCXX= -DCXX_FLAGS=.
cmake_minimum_required(VERSION 3.24)

set(prefix ${WORK_DIR}/prefix)
set(sample_build ${WORK_DIR}/ad-sample)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run("Install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${CONFIG})

# Nothing of the product's own game; every header the package holds finds what it includes of the
# project's in the package (a public header including a private one would break every game).
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
foreach(file IN LISTS installed)
  if(file MATCHES "(^|/)game/")
    message(FATAL_ERROR "The package holds a file of game/: ${file}")
  endif()
endforeach()
set(include_root ${prefix}/include/ThroneAds)
file(GLOB_RECURSE headers ${include_root}/*.h)
list(LENGTH headers header_count)
if(header_count EQUAL 0)
  message(FATAL_ERROR "The package holds no header under include/ThroneAds")
endif()
foreach(header IN LISTS headers)
  file(STRINGS ${header} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS ${include_root}/${included})
      file(RELATIVE_PATH name ${include_root} ${header})
      message(FATAL_ERROR "${name} includes ${included}, which the package does not hold")
    endif()
  endforeach()
endforeach()
foreach(expected lib/libthrone-engine.a lib/libthrone-ads.a lib/libthrone-analytics.a
                 lib/cmake/ThroneAds/ThroneAdsConfig.cmake lib/cmake/ThroneAds/ThroneAdsConfigVersion.cmake
                 share/doc/ThroneAds/CHANGELOG.md share/ThroneAds/resources/AdsManager.template.json)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "The package lacks ${expected}")
  endif()
endforeach()

# The sample, from a clean folder, with only the package to find (no registry, no source tree).
run("Configuring the sample" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/ad-sample -B ${sample_build}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run("Building the sample" ${CMAKE_COMMAND} --build ${sample_build} --config ${CONFIG})
find_program(sample ad_sample PATHS ${sample_build} ${sample_build}/${CONFIG} NO_DEFAULT_PATH REQUIRED)

function(count_lines text fragment var)
  string(REGEX MATCHALL "${fragment}" found "${text}")
  list(LENGTH found n)
  set(${var} ${n} PARENT_SCOPE)
endfunction()
function(expect_order text first second)
  string(FIND "${text}" "${first}" a)
  string(FIND "${text}" "${second}" b)
  if(a LESS 0 OR b LESS 0 OR NOT a LESS b)
    message(FATAL_ERROR "Expected '${first}' and then '${second}' in:\n${text}")
  endif()
endfunction()

# The sample's own script and outcomes: one video watched to the end, then the interstitial.
file(MAKE_DIRECTORY ${WORK_DIR}/data)
run("The sample's script" ${sample} --script ${SOURCE_DIR}/examples/ad-sample/scripts/Play.json
    --ads ${SOURCE_DIR}/examples/ad-sample/scripts/ads.json --data-dir ${WORK_DIR}/data --frames 400)
count_lines("${output}" "Sample: reward granted" rewards)
if(NOT rewards EQUAL 1 OR NOT output MATCHES "Sample: reward granted, coins 100\n")
  message(FATAL_ERROR "Expected one reward of 100 coins, saw ${rewards}:\n${output}")
endif()
expect_order("${output}" "Sample: consent answered, obtained" "Sample, frame 90: click 'Canvas/RewardBtn'")
expect_order("${output}" "Sample: interstitial closed" "Sample: scene 'AdSampleDone' loaded")
expect_order("${output}" "Sample, frame 200: click 'Canvas/InterstitialBtn'" "Sample: interstitial closed")

# Scripted otherwise: the video is skipped (no reward), consent cannot be had, and no interstitial
# fills: the scene still changes after the retry.
file(WRITE ${WORK_DIR}/other.json [=[
{"consent": {"gather": "ERROR", "message": "form unavailable", "seconds": 0.1},
 "placements": {"Rewarded_Android": {"show": "SKIPPED"}, "Interstitial_Android": {"load": "NO_FILL"}}}
]=])
file(MAKE_DIRECTORY ${WORK_DIR}/data2)
run("The sample, other outcomes" ${sample} --script ${SOURCE_DIR}/examples/ad-sample/scripts/Play.json
    --ads ${WORK_DIR}/other.json --data-dir ${WORK_DIR}/data2 --frames 500)
if(output MATCHES "Sample: reward granted" OR NOT output MATCHES "Sample: video skipped, no reward")
  message(FATAL_ERROR "A skipped video must pay nothing:\n${output}")
endif()
if(NOT output MATCHES "Sample: consent answered, error: form unavailable")
  message(FATAL_ERROR "Expected the consent error on screen:\n${output}")
endif()
expect_order("${output}" "Sample, frame 200: click 'Canvas/InterstitialBtn'" "Sample: scene 'AdSampleDone' loaded")
