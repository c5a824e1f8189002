# brisel_update_key(<key var> <secret file var>): the public key the program trusts and the
# secret key file the sample server signs with (empty unless the build made its own pair).
#
# BRISEL_UPDATE_PUBLIC_KEY set: that key, nothing else. Unset: only a development build
# (BRISEL_UPDATE_OWN_KEY, on by default unless CMAKE_BUILD_TYPE is Release, RelWithDebInfo or
# MinSizeRel) makes a pair of its own; a release build stops with an error, and so does one that
# asks for its own pair while being of a release type. A tree built only to measure
# (BRISEL_MEASURE_ONLY, the bench preset) is optimised but never shipped: it makes its own pair.
set(BRISEL_UPDATE_PUBLIC_KEY "" CACHE STRING "Minisign public key (base64) that update archives are checked against")
option(BRISEL_MEASURE_ONLY "An optimised tree that is only measured, never shipped (benchmarks)" OFF)

function(brisel_update_key key_var secret_var)
    set(release_types Release RelWithDebInfo MinSizeRel)
    set(is_release FALSE)
    if(CMAKE_BUILD_TYPE IN_LIST release_types AND NOT BRISEL_MEASURE_ONLY)
        set(is_release TRUE)
    endif()
    if(is_release)
        set(own_default OFF)
    else()
        set(own_default ON)
    endif()
    set(BRISEL_UPDATE_OWN_KEY ${own_default} CACHE BOOL
        "Without BRISEL_UPDATE_PUBLIC_KEY, make and trust a key pair of the build tree's own (development builds only)")

    set(key "${BRISEL_UPDATE_PUBLIC_KEY}")
    set(secret "")
    if(NOT key STREQUAL "")
        set(${key_var} "${key}" PARENT_SCOPE)
        set(${secret_var} "" PARENT_SCOPE)
        return()
    endif()
    if(is_release OR NOT BRISEL_UPDATE_OWN_KEY)
        message(FATAL_ERROR
            "A ${CMAKE_BUILD_TYPE} build needs the update key: set BRISEL_UPDATE_PUBLIC_KEY to the "
            "minisign public key (base64) that signs the released updates. Only development builds "
            "(BRISEL_UPDATE_OWN_KEY=ON, not of a release type) make a key pair of their own.")
    endif()
    find_program(BRISEL_MINISIGN minisign)
    set(key_dir ${CMAKE_BINARY_DIR}/update-key)
    if(BRISEL_MINISIGN AND NOT EXISTS ${key_dir}/brisel-update.pub)
        file(MAKE_DIRECTORY ${key_dir})
        execute_process(COMMAND ${BRISEL_MINISIGN} -G -W -p ${key_dir}/brisel-update.pub
                                -s ${key_dir}/brisel-update.key
                        RESULT_VARIABLE key_result OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(EXISTS ${key_dir}/brisel-update.pub)
        file(STRINGS ${key_dir}/brisel-update.pub key_lines)
        list(GET key_lines 1 key)
        set(secret ${key_dir}/brisel-update.key)
    else()
        message(WARNING "minisign not found: the build trusts no update key (updates are refused)")
    endif()
    set(${key_var} "${key}" PARENT_SCOPE)
    set(${secret_var} "${secret}" PARENT_SCOPE)
endfunction()
