# SPDX-License-Identifier: MIT
# The Debian package (make deb): the program in /usr/games, the manuals
# (rtconf(6) and the pack format, rtconf-phrases(5), each in English and
# Japanese) compressed, the message catalogue, the bash completion, the
# copyright in the machine-readable form, a changelog, and the libraries it
# needs found by dpkg-shlibdeps.
set(RTCONF_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rtconf)
set(RTCONF_GZ_DIR ${CMAKE_BINARY_DIR}/compressed)

# gzip -n: no name or time stamp inside, so the package builds the same twice.
function(rtconf_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RTCONF_GZ_DIR}/ja
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

rtconf_gzip(${CMAKE_SOURCE_DIR}/doc/rtconf.6 ${RTCONF_GZ_DIR}/rtconf.6.gz)
rtconf_gzip(${CMAKE_SOURCE_DIR}/doc/ja/rtconf.6 ${RTCONF_GZ_DIR}/ja/rtconf.6.gz)
rtconf_gzip(${CMAKE_SOURCE_DIR}/doc/rtconf-phrases.5 ${RTCONF_GZ_DIR}/rtconf-phrases.5.gz)
rtconf_gzip(${CMAKE_SOURCE_DIR}/doc/ja/rtconf-phrases.5 ${RTCONF_GZ_DIR}/ja/rtconf-phrases.5.gz)
rtconf_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${RTCONF_GZ_DIR}/changelog.gz)
add_custom_target(rtconf_compressed_docs ALL
  DEPENDS ${RTCONF_GZ_DIR}/rtconf.6.gz ${RTCONF_GZ_DIR}/ja/rtconf.6.gz ${RTCONF_GZ_DIR}/rtconf-phrases.5.gz
          ${RTCONF_GZ_DIR}/ja/rtconf-phrases.5.gz ${RTCONF_GZ_DIR}/changelog.gz)

install(FILES ${RTCONF_GZ_DIR}/rtconf.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${RTCONF_GZ_DIR}/ja/rtconf.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man6)
install(FILES ${RTCONF_GZ_DIR}/rtconf-phrases.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${RTCONF_GZ_DIR}/ja/rtconf-phrases.5.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man5)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${RTCONF_GZ_DIR}/changelog.gz DESTINATION ${RTCONF_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rtconf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "rtconf developers <rtconf@localhost.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "staged real-time chat conference of a fan forum, in Japanese
rtconf puts you into the weekly real-time conference of a fan forum of
the PC-communication days: forty simulated members chat in Japanese
around you, typed out live on an 80x24 terminal, about this week's
episode of an invented anime. It runs in a UTF-8, Shift_JIS or EUC-JP
locale.")
include(CPack)
