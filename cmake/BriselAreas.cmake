# Areas and what the folders of app/ see of each other (used by app/CMakeLists.txt and by the
# check in tests/cmake/).
#
# An area is a folder under screens/ or kits/, or dadi/. Every folder outside an area sees of
# it only its face header, <area>/<name>.h (screens/requests/requests.h, dadi/dadi.h), and its
# widget-free model part <area>/model/ when it has one; the composition root (shell/) also sees
# the area's registration header <area>/area.h. The link folder of a viewer holds a link to
# those files alone, so an include of any other header of the area does not build. A face
# includes lower layers, other faces and model parts; a kit that several areas build on (the
# floor kit, dadi/) may also name its own public headers in its face, and those (with the
# headers of the area they name in turn) are linked beside the face. Peers still include the
# face alone.
#
# Folders are paths relative to BRISEL_AREAS_ROOT (app/'s source folder).

# The name of an area (its last path part) or "" when `folder` is no area.
function(brisel_area_name folder out)
    set(name "")
    if(folder MATCHES "^(screens|kits)/([^/]+)$")
        set(name ${CMAKE_MATCH_2})
    elseif(folder STREQUAL "dadi")
        set(name dadi)
    endif()
    set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Peers: the areas whose faces an area builds on. Each area names its own in <area>/area.cmake:
#     brisel_area_peers(screens/requests screens/charts)
# (folders relative to BRISEL_AREAS_ROOT). The peers are kept as global properties
# BRISEL_PEERS_<folder>, so every function of the configuration reads the same.

# Called from an area.cmake while brisel_read_area_peers reads it: adds the peers of that area.
function(brisel_area_peers)
    if(NOT BRISEL_AREA_READING)
        message(FATAL_ERROR "brisel_area_peers() belongs in an <area>/area.cmake")
    endif()
    set_property(GLOBAL APPEND PROPERTY BRISEL_PEERS_${BRISEL_AREA_READING} ${ARGN})
endfunction()

# Reads the area.cmake of every area of `folders` that has one, then the peers added for the
# cycle check's test (BRISEL_EXTRA_PEERS, "area=peer;..."; never set in a real build).
# A new area.cmake makes the next build configure again.
function(brisel_read_area_peers)
    file(GLOB declared CONFIGURE_DEPENDS ${BRISEL_AREAS_ROOT}/screens/*/area.cmake
         ${BRISEL_AREAS_ROOT}/kits/*/area.cmake ${BRISEL_AREAS_ROOT}/dadi/area.cmake)
    foreach(folder ${ARGN})
        set_property(GLOBAL PROPERTY BRISEL_PEERS_${folder})
        if(EXISTS ${BRISEL_AREAS_ROOT}/${folder}/area.cmake)
            set(BRISEL_AREA_READING ${folder})
            include(${BRISEL_AREAS_ROOT}/${folder}/area.cmake)
            unset(BRISEL_AREA_READING)
        endif()
    endforeach()
    foreach(extra ${BRISEL_EXTRA_PEERS})
        string(REPLACE "=" ";" pair "${extra}")
        list(GET pair 0 area_folder)
        list(GET pair 1 peer_folder)
        set_property(GLOBAL APPEND PROPERTY BRISEL_PEERS_${area_folder} ${peer_folder})
    endforeach()
endfunction()

# The peers `folder` names (empty for a folder that names none).
function(brisel_area_peers_of folder out)
    get_property(peers GLOBAL PROPERTY BRISEL_PEERS_${folder})
    set(${out} ${peers} PARENT_SCOPE)
endfunction()

# Fails the configuration when the peers of `folders` form a cycle: an
# area that builds on another's screens cannot be built on by it. The message names the areas.
function(brisel_check_peer_cycles)
    set(reached)
    foreach(start ${ARGN})
        # Breadth-first over peers, remembering through which folder each one was reached
        # (afresh for every start: a way found from an earlier one leads elsewhere).
        foreach(folder ${reached})
            unset(via_${folder})
        endforeach()
        set(reached)
        brisel_area_peers_of(${start} queue)
        set(seen)
        foreach(peer ${queue})
            if(NOT DEFINED via_${peer})
                set(via_${peer} ${start})
                list(APPEND reached ${peer})
            endif()
        endforeach()
        while(queue)
            list(POP_FRONT queue current)
            if(current STREQUAL start)
                # Walk back from the folder that names `start` to `start`.
                set(path ${start})
                set(step ${via_${start}})
                while(NOT step STREQUAL start)
                    list(PREPEND path ${step})
                    set(step ${via_${step}})
                endwhile()
                list(PREPEND path ${start})
                list(JOIN path " -> " chain)
                list(GET path 1 other)
                message(FATAL_ERROR
                    "Peer cycle between ${start} and ${other} (${chain}): areas may not build "
                    "on each other's screens. Move the shared piece into one of them (its face) "
                    "or into a model part, and drop one of the peers.")
            endif()
            if(current IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${current})
            brisel_area_peers_of(${current} nexts)
            foreach(next ${nexts})
                if(NOT DEFINED via_${next})
                    set(via_${next} ${current})
                    list(APPEND reached ${next})
                endif()
                list(APPEND queue ${next})
            endforeach()
        endwhile()
    endforeach()
endfunction()

# The headers of area `folder` that its face `name`.h names (directly or through one another),
# model parts left out: the public parts of a kit. Empty for a self-contained face.
function(brisel_face_parts folder name out)
    set(parts)
    set(queue ${folder}/${name}.h)
    while(queue)
        list(POP_FRONT queue current)
        file(STRINGS ${BRISEL_AREAS_ROOT}/${current} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
        foreach(line ${lines})
            if(NOT line MATCHES "#[ \t]*include[ \t]+\"([^\"]+)\"")
                continue()
            endif()
            set(included ${CMAKE_MATCH_1})
            if(NOT included MATCHES "^${folder}/" OR included MATCHES "^${folder}/model/"
               OR included STREQUAL "${folder}/${name}.h" OR included IN_LIST parts)
                continue()
            endif()
            if(EXISTS ${BRISEL_AREAS_ROOT}/${included})
                list(APPEND parts ${included})
                list(APPEND queue ${included})
            endif()
        endforeach()
    endwhile()
    set(${out} ${parts} PARENT_SCOPE)
endfunction()

# What `viewer` (a folder) sees of `other` (another folder): the whole folder, or, for an area,
# its face and model part (and its registration header when `viewer` is the shell).
function(brisel_exposed_entries other viewer out)
    brisel_area_name(${other} name)
    if("${name}" STREQUAL "")
        set(${out} ${other} PARENT_SCOPE)
        return()
    endif()
    set(entries)
    if(EXISTS ${BRISEL_AREAS_ROOT}/${other}/${name}.h)
        list(APPEND entries ${other}/${name}.h)
        brisel_face_parts(${other} ${name} parts)
        list(APPEND entries ${parts})
    endif()
    if(IS_DIRECTORY ${BRISEL_AREAS_ROOT}/${other}/model)
        list(APPEND entries ${other}/model)
    endif()
    if(viewer STREQUAL "shell" AND EXISTS ${BRISEL_AREAS_ROOT}/${other}/area.h)
        list(APPEND entries ${other}/area.h)
    endif()
    set(${out} ${entries} PARENT_SCOPE)
endfunction()

# Makes `root` hold one link per entry (a folder or a file relative to BRISEL_AREAS_ROOT) and
# nothing else. Links are only ever removed as links, never followed; a link that an entry
# below it replaces (a folder link giving way to a face link) goes first.
function(brisel_link_farm root)
    set(wanted)
    foreach(entry ${ARGN})
        list(APPEND wanted ${root}/${entry})
    endforeach()
    file(GLOB_RECURSE present LIST_DIRECTORIES true ${root}/*)
    foreach(entry ${present})
        if(IS_SYMLINK ${entry} AND NOT entry IN_LIST wanted)
            file(REMOVE ${entry})
        endif()
    endforeach()
    foreach(entry ${ARGN})
        set(link ${root}/${entry})
        set(target ${BRISEL_AREAS_ROOT}/${entry})
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} current)
            if(current STREQUAL target)
                continue()
            endif()
            file(REMOVE ${link})
        elseif(IS_DIRECTORY ${link})
            # A folder of face links before: by now it holds no links, only empty folders.
            file(REMOVE_RECURSE ${link})
        endif()
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${target} ${link} SYMBOLIC)
    endforeach()
endfunction()
