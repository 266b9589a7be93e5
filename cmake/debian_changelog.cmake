# Run by CPack once the files are staged, before they are packed: the package's Debian
# changelog, one entry for this version (the project's, as CPack has it), signed by the
# maintainer and dated by the source: SOURCE_DATE_EPOCH where it is set, else the time of the
# source's last commit, else now. Written compressed (gzip -9n) beside the copyright file.
file(GLOB copyright "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/${CPACK_PACKAGE_NAME}/copyright")
if(NOT copyright)
  message(FATAL_ERROR "no share/doc/${CPACK_PACKAGE_NAME}/copyright under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
get_filename_component(doc "${copyright}" DIRECTORY)

# The commit time is the source's own only where the source is the top of a git work tree
# (a copy of it inside another repository is not that repository's last commit). Once set,
# SOURCE_DATE_EPOCH dates the package's files too, so that one commit packs into the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_QUORVEL_SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  file(REAL_PATH "${CPACK_QUORVEL_SOURCE_DIR}" source)
  if(status EQUAL 0 AND top)
    file(REAL_PATH "${top}" top)
  endif()
  if(status EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND git -C "${source}" log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
    endif()
  endif()
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)  # SOURCE_DATE_EPOCH, or now

file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n"
  "\n"
  "  * Version ${CPACK_PACKAGE_VERSION} of quorvel, quorvel-check and quorvel-design.\n"
  "\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
execute_process(COMMAND gzip -9nf "${doc}/changelog" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${doc}/changelog: ${status}")
endif()
