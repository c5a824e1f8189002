# Compiler and linker settings shared by every preset. `make`, CI and the presets build with
# Clang and link with lld (or mold); GCC still builds (preset "gcc") with its own linker.

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(BRISEL_LINKER "lld" CACHE STRING "Linker used with Clang: lld or mold")
    add_link_options(-fuse-ld=${BRISEL_LINKER})

    # Precompiled headers that a compiler cache can hand from one checkout to another:
    # - no build-time stamp (ccache requires it);
    # - the header is named with the driver's -include, which ccache makes relative to the
    #   checkout, instead of -Xclang -include, which it hashes as an absolute path; the ".pcx"
    #   ending keeps the driver from picking the header up by itself while it is being rebuilt;
    # - every file read is embedded, so a header made in another checkout still loads after
    #   that checkout is gone.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    set(CMAKE_PCH_EXTENSION .pcx)
    set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH
        -Xclang -emit-pch -Xclang -fmodules-embed-all-files -include <PCH_HEADER> -x c++-header)
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE> -include <PCH_HEADER>)
endif()

# Objects, debug info and __FILE__ name sources relative to the checkout, so that worktrees and
# fresh clones in other folders compile to the same objects and share one compiler cache.
# Debuggers find the sources when started from the checkout (or with `directory <checkout>`).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Unity builds: each library compiles its sources in batches of this many files.
set(BRISEL_UNITY_BATCH 12 CACHE STRING "Source files per unity batch (0: no unity build)")
function(brisel_unity target)
    if(BRISEL_UNITY_BATCH GREATER 0)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${BRISEL_UNITY_BATCH})
    endif()
endfunction()

# AUTOMOC of a target whose sources are globbed runs again when the list changes (a header
# added by a merge), not only when a header it already knows changes. With Ninja, AUTOMOC
# reruns when a file in its dependency file changes, and that file names the folder's list
# files, which include every input of configure_file: so the list of sources (rewritten only
# when it changes) is passed through configure_file.
function(brisel_autogen_follows_sources target)
    get_target_property(sources ${target} SOURCES)
    list(SORT sources)
    string(REPLACE ";" "\n" content "${sources}")
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${content}\n")
    configure_file(${list_file} ${list_file}.seen COPYONLY)
endfunction()

# The sanitizer build (preset "asan", make test-asan and make fuzz): AddressSanitizer and
# UndefinedBehaviorSanitizer, every fault fatal, and coverage for the fuzz targets.
option(BRISEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (Clang)" OFF)
if(BRISEL_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRISEL_SANITIZE needs Clang")
    endif()
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -fsanitize=fuzzer-no-link)
    add_link_options(-fsanitize=address,undefined)
endif()
