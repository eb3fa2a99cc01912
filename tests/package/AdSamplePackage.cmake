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

# Each line of expected (a file of log lines) appears in output, in that order.
function(expect_lines output expected)
  file(STRINGS ${expected} lines)
  set(rest "${output}")
  foreach(line IN LISTS lines)
    string(FIND "${rest}" "${line}\n" at)
    if(at LESS 0)
      message(FATAL_ERROR "Expected, after what came before it of ${expected}:\n${line}\nin:\n${output}")
    endif()
    string(LENGTH "${line}" n)
    math(EXPR at "${at} + ${n}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()
function(play what)
  string(MAKE_C_IDENTIFIER "${what}" data)
  file(MAKE_DIRECTORY ${WORK_DIR}/${data})
  run("${what}" ${sample} --data-dir ${WORK_DIR}/${data} ${ARGN})
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(sample_dir ${SOURCE_DIR}/examples/ad-sample)
set(guide_dir ${SOURCE_DIR}/docs/guide)

# The sample's own script and outcomes: consent, one video watched to its end, then the
# interstitial and the next scene; the log the guide shows (scripts/Play.log).
play("The sample's script" --script ${sample_dir}/scripts/Play.json --ads ${sample_dir}/scripts/ads.json --frames 400)
expect_lines("${output}" ${sample_dir}/scripts/Play.log)
string(REGEX MATCHALL "Sample: reward granted" rewards "${output}")
list(LENGTH rewards reward_count)
if(NOT reward_count EQUAL 1)
  message(FATAL_ERROR "Expected one reward, saw ${reward_count}:\n${output}")
endif()

# Scripted otherwise (the guide's OtherOutcomes.json): the video is skipped and pays nothing,
# consent cannot be had, no interstitial fills: the scene still changes after the retry.
play("The sample, other outcomes" --script ${sample_dir}/scripts/Play.json --ads ${guide_dir}/OtherOutcomes.json --frames 500)
if(output MATCHES "Sample: reward granted" OR NOT output MATCHES "Sample: video skipped, no reward")
  message(FATAL_ERROR "A skipped video must pay nothing:\n${output}")
endif()
expect_lines("${output}" ${guide_dir}/OtherOutcomes.log)

# The guide's own scenes: the empty scene plays without an error; the rewarded button, tapped
# twice, pays once.
play("The guide's empty scene" --scene ${guide_dir}/Empty.scene.json --frames 50)
play("The guide's rewarded button" --scene ${guide_dir}/RewardedButton.scene.json
     --script ${guide_dir}/RewardedButton.clicks.json --frames 300)
expect_lines("${output}" ${guide_dir}/RewardedButton.log)
string(REGEX MATCHALL "Sample: reward granted" rewards "${output}")
list(LENGTH rewards reward_count)
if(NOT reward_count EQUAL 1)
  message(FATAL_ERROR "The guide's button must pay once, it paid ${reward_count} times:\n${output}")
endif()
