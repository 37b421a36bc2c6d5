# The libraries stand in tiers and depend only downwards; each is declared with its tier and the
# libraries of ours it uses, and configuring stops on a dependency that points up or sideways.
#
#   tier 1  core/text, core/link   Qt Core only (the link: nothing else of ours)
#   tier 2  core/session, sim      the module's operations; the simulator (link and text only)
#   tier 3  core/files             configuration files, reports, settings
#   tier 4  core/journal           the service journal
#   tier 5  core/commission        commissioning rounds
#   tier 6  widgets                widget helpers shared by several views
#   tier 7  views/<view>           one view each; never another view, never the window
#   tier 8  app/window, app/cli    the main window, the command line, the entry points
#
# kvt_add_library(NAME TIER n [GLOB folder] [SOURCES ...] [DEPENDS ours...] [LINKS others...]
#                 [PRIVATE_LINKS others...])
# GLOB takes every .cpp and .h of a folder (the calling folder by default). Every library takes
# src/ (and the repository's root, for sim/) as its include folder: includes are written by path.

# The only dependency between two views: the archives show the consumption chart.
set(KVT_VIEW_USES_VIEW "kvt_view_archives>kvt_view_charts")

function(kvt_add_library name)
    cmake_parse_arguments(L "NO_GLOB" "TIER" "SOURCES;DEPENDS;LINKS;PRIVATE_LINKS" ${ARGN})
    if(NOT L_TIER MATCHES "^[1-8]$")
        message(FATAL_ERROR "${name}: TIER must be 1 to 8")
    endif()
    set(sources ${L_SOURCES})
    if(NOT L_NO_GLOB AND NOT L_SOURCES)
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    foreach(dep IN LISTS L_DEPENDS)
        get_property(dep_tier GLOBAL PROPERTY KVT_TIER_${dep})
        if("${dep_tier}" STREQUAL "")
            message(FATAL_ERROR "${name} depends on ${dep}, which is not declared before it "
                                "(declare the lower tiers first)")
        endif()
        if(dep_tier GREATER L_TIER)
            message(FATAL_ERROR "${name} (tier ${L_TIER}) must not depend on ${dep} "
                                "(tier ${dep_tier}): libraries depend only downwards")
        endif()
        if(dep_tier EQUAL L_TIER AND NOT "${name}>${dep}" IN_LIST KVT_VIEW_USES_VIEW)
            message(FATAL_ERROR "${name} must not depend on ${dep}: both are tier ${L_TIER}; "
                                "a library uses only the tiers below its own")
        endif()
    endforeach()
    add_library(${name} STATIC ${sources})
    set_property(GLOBAL PROPERTY KVT_TIER_${name} ${L_TIER})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPENDS} ${L_LINKS})
    if(L_PRIVATE_LINKS)
        target_link_libraries(${name} PRIVATE ${L_PRIVATE_LINKS})
    endif()
endfunction()
