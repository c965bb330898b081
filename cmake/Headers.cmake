# Each library of src/ is given an include root of its own that holds only its folder (as links
# into the source tree), so what links it reads "<folder>/..." and nothing else of src/: a header
# of a library one does not link is not found, and an include that reaches up the layers fails to
# build.
#
# gravemoor_headers(<target> <folder> [EXCLUDE <entry>...] [FILES <entry>...]): src/<folder> goes
# into the target's root, without the EXCLUDE entries (the sub-folders other libraries own) or only
# the FILES entries.
function(gravemoor_headers target folder)
  cmake_parse_arguments(H "" "" "EXCLUDE;FILES" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(source ${CMAKE_SOURCE_DIR}/src/${folder})
  file(MAKE_DIRECTORY ${root}/${folder})
  if(H_FILES)
    set(entries ${H_FILES})
  else()
    file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
  endif()
  foreach(entry IN LISTS entries)
    if(entry IN_LIST H_EXCLUDE OR entry STREQUAL "CMakeLists.txt" OR entry MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT EXISTS ${root}/${folder}/${entry})
      file(CREATE_LINK ${source}/${entry} ${root}/${folder}/${entry} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
