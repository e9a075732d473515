# Project-wide warnings: applied per target so that third-party headers stay quiet.
function(advplay_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion)
endfunction()

# A library's headers are found only through its own include root in the build tree, which holds
# nothing but a link to the library's source folder, named by that folder's path under src/
# ("stage" -> src/stage). The roots travel with target_link_libraries, so a source sees the
# headers of its own library and of those it links, and an include of any other layer's header
# fails to compile. `scope` is PUBLIC, or INTERFACE for a header-only library.
function(advplay_include_root target scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# One library per source folder; dependencies are given explicitly and point down only.
function(advplay_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  advplay_include_root(${name} PUBLIC)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  advplay_warnings(${name})
endfunction()
