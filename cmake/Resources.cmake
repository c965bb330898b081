# gravemoor_add_resource(<target> <type> <id> <file> [DEPENDS <targets>...])
#
# Links <file> into <target> as the resource (<type>, <id>). Each resource becomes one small
# assembler file: the bytes through .incbin, and a record {type, begin, end, id} in the section
# "gravemoor_resources", which media::findResource walks between the linker's __start_/__stop_
# symbols. No registration code runs at start-up and the bytes stay read-only in the image.
function(gravemoor_add_resource target type id file)
  cmake_parse_arguments(RES "" "" "DEPENDS" ${ARGN})
  if(NOT id MATCHES "^[0-9]+$")
    message(FATAL_ERROR "resource id must be decimal: ${id}")
  endif()
  if(NOT type MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "resource type must be a plain word: ${type}")
  endif()
  get_filename_component(abs "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  string(MAKE_C_IDENTIFIER "${target}_${type}_${id}" stem)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/resources/${stem}.S")
  file(CONFIGURE OUTPUT "${asm}" CONTENT [=[
    .section .rodata.gravemoor.blob,"a",@progbits
    .balign 16
.Lblob_begin:
    .incbin "@abs@"
.Lblob_end:
    .byte 0
    .section .rodata.gravemoor.type,"a",@progbits
.Ltype_name:
    .asciz "@type@"
    .section gravemoor_resources,"aw",@progbits
    .balign 8
    .dc.a .Ltype_name
    .dc.a .Lblob_begin
    .dc.a .Lblob_end
    .long @id@
    .long 0
    .section .note.GNU-stack,"",@progbits
]=] @ONLY)
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${abs}" LANGUAGE ASM)
  target_sources(${target} PRIVATE "${asm}")
  if(RES_DEPENDS)
    add_dependencies(${target} ${RES_DEPENDS})
  endif()
endfunction()
