# What the areas' link folders let through, proved on the real list files:
#  1. configuring the program with a peer cycle added fails, naming both areas, and peers that
#     two areas name in their own area.cmake files in a cycle fail the same way;
#  2. in a small project laid out like app/, a file of one area builds against another area's
#     face (and the public parts the face names) and does not build against any other header
#     of it.
# cmake -DSOURCE=<checkout> -DWORK=<empty folder> -DCXX=<compiler> -P areas_check.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE WORK CXX)
    if(NOT ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# 1. A cycle: requests building on approvals, which builds on requests.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/cycle -G Ninja
            -DCMAKE_CXX_COMPILER=${CXX} -DBRISEL_BUILD_TESTS=OFF
            "-DBRISEL_EXTRA_PEERS=screens/requests=screens/approvals"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "A peer cycle was accepted:\n${output}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(NOT flat MATCHES "Peer cycle between screens/(approvals|requests) and screens/(approvals|requests)"
   OR CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "The configuration failed without naming the two areas:\n${output}")
endif()
message(STATUS "cycle refused: ${CMAKE_MATCH_0}")

# The same cycle declared where areas declare their peers: each one's own area.cmake.
set(declared ${WORK}/declared)
file(WRITE ${declared}/app/screens/a/area.cmake "brisel_area_peers(screens/b)\n")
file(WRITE ${declared}/app/screens/b/area.cmake "brisel_area_peers(screens/c)\n")
file(WRITE ${declared}/app/screens/c/area.cmake "brisel_area_peers(screens/a)\n")
file(WRITE ${declared}/app/screens/d/area.cmake "brisel_area_peers(screens/a)\n")
file(WRITE ${declared}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(declared LANGUAGES NONE)
set(BRISEL_AREAS_ROOT \${CMAKE_SOURCE_DIR}/app)
include(${SOURCE}/cmake/BriselAreas.cmake)
brisel_read_area_peers(screens/a screens/b screens/c screens/d)
brisel_area_peers_of(screens/d peers)
message(STATUS \"peers of d: \${peers}\")
brisel_check_peer_cycles(screens/d screens/a screens/b screens/c)
")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${declared} -B ${declared}/build -G Ninja
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${output}")
if(result EQUAL 0 OR NOT flat MATCHES "peers of d: screens/a"
   OR NOT flat MATCHES "Peer cycle between screens/a and screens/b \\(screens/a -> screens/b -> screens/c -> screens/a\\)")
    message(FATAL_ERROR "A cycle of the areas' own area.cmake files was not refused by name:\n${output}")
endif()
message(STATUS "declared cycle refused")

# 2. Faces. Area "screens/b" shows its face b.h, which names a public part of its own (part.h,
# which names another, deep/part2.h); "screens/a" includes the face, and once an inner header
# the face does not name.
set(tiny ${WORK}/tiny)
file(WRITE ${tiny}/app/screens/b/b.h "#pragma once\ninline int faceValue() { return 1; }\n#include \"screens/b/part.h\"\n")
file(WRITE ${tiny}/app/screens/b/part.h "#pragma once\n#include \"screens/b/deep/part2.h\"\ninline int partValue() { return part2Value(); }\n")
file(WRITE ${tiny}/app/screens/b/deep/part2.h "#pragma once\ninline int part2Value() { return 3; }\n")
file(WRITE ${tiny}/app/screens/b/inner.h "#pragma once\ninline int innerValue() { return 2; }\n")
file(WRITE ${tiny}/app/screens/a/good.cpp "#include \"screens/b/b.h\"\nint good() { return faceValue() + partValue(); }\n")
file(WRITE ${tiny}/app/screens/a/bad.cpp "#include \"screens/b/inner.h\"\nint bad() { return innerValue(); }\n")
file(WRITE ${tiny}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(tiny LANGUAGES CXX)
set(BRISEL_AREAS_ROOT \${CMAKE_SOURCE_DIR}/app)
include(${SOURCE}/cmake/BriselAreas.cmake)
brisel_exposed_entries(screens/b screens/a shown)
set(root \${CMAKE_BINARY_DIR}/layers/a)
brisel_link_farm(\${root} screens/a \${shown})
add_library(good OBJECT app/screens/a/good.cpp)
target_include_directories(good PRIVATE \${root})
add_library(bad OBJECT app/screens/a/bad.cpp)
target_include_directories(bad PRIVATE \${root})
")
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${tiny} -B ${tiny}/build -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The small project did not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${tiny}/build --target good
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Including another area's face did not build:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${tiny}/build --target bad
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "screens/b/inner.h' file not found")
    message(FATAL_ERROR "Another area's inner header was reachable:\n${output}")
endif()
message(STATUS "face and its named parts build, inner header refused")
