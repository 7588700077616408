# quillon_embed_version(<target> <description-file>)
#
# Gives the executable <target> a version block: at build time the tool
# versionblockgen turns the description (see common/version/versionwriter.h
# for its format) into the binary block, as a generated source that puts it
# into the section .rsrc_version of the program file. The block is rebuilt
# when the description or the tool changes.
function(quillon_embed_version target description)
  get_filename_component(desc "${description}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND versionblockgen "${desc}" "${out}"
    DEPENDS versionblockgen "${desc}"
    COMMENT "Generating the version block of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()
