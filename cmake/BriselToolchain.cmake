# Compiler and linker settings shared by every preset. `make`, CI and the presets build with
# Clang and link with lld (or mold); GCC still builds (preset "gcc") with its own linker.

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(BRISEL_LINKER "lld" CACHE STRING "Linker used with Clang: lld or mold")
    add_link_options(-fuse-ld=${BRISEL_LINKER})
    # Clang stamps precompiled headers with their build time unless told not to; without the
    # stamp a compiler cache can hand the same header to every checkout.
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    # A cached header may come from another checkout and name that checkout's copy of the
    # generated cmake_pch.hxx, which can be gone by now. The header holds system headers only,
    # which Clang does not check anyway, and the build rebuilds it when they change.
    add_compile_options("SHELL:-Xclang -fno-validate-pch")
endif()

# Objects, debug info and __FILE__ name sources relative to the checkout, so that worktrees and
# fresh clones in other folders compile to the same objects and share one compiler cache.
# Debuggers find the sources when started from the checkout (or with `directory <checkout>`).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
