# What is installed besides the program, and the packages made of it with
# CPack: a Debian package (`make package`) and a zip for Windows (`make
# windows-package`).

if(WIN32)
  # The zip: the program, its README, the licences and a sample
  # configuration, all at the top of the archive's folder.
  install(FILES README.md DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES src/export/vga_font_8x16.LICENSE DESTINATION . RENAME FONT-LICENSE.txt)
  install(FILES packaging/CC-BY-SA-4.0.txt DESTINATION .)
  install(FILES examples/tintrove.ini DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  # The man page, compressed as Debian's policy asks (no time stamp, so
  # that the same sources give the same bytes).
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/tintrove.1.gz
    COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/tintrove.1 > ${PROJECT_BINARY_DIR}/tintrove.1.gz
    DEPENDS ${PROJECT_BINARY_DIR}/tintrove.1
    COMMENT "Compressing the man page")
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(tintrove_docs ALL
    DEPENDS ${PROJECT_BINARY_DIR}/tintrove.1.gz ${PROJECT_BINARY_DIR}/changelog.gz)

  # The changelog's newest entry names the version being built.
  file(STRINGS packaging/changelog changelog_head LIMIT_COUNT 1)
  if(NOT changelog_head MATCHES "^tintrove \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION}")
  endif()

  # The copyright file in Debian's machine-readable format, with the two
  # licences' texts taken from the files that carry them.
  function(tintrove_dep5_text file variable)
    file(READ ${file} text)
    string(STRIP "${text}" text)
    string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
    string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
    string(REPLACE "\n" "\n " text "${text}")
    set(${variable} " ${text}" PARENT_SCOPE)
  endfunction()
  tintrove_dep5_text(LICENSE EXPAT_TEXT)
  tintrove_dep5_text(packaging/CC-BY-SA-4.0.txt CC_BY_SA_TEXT)
  configure_file(packaging/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

  install(FILES ${PROJECT_BINARY_DIR}/tintrove.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/tintrove.ini DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tintrove authors <tintrove@tintrove.invalid>")
  # The libraries the program links against, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Directories the package shares with others belong to root, mode 0755.
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

set(CPACK_PACKAGE_NAME tintrove)
set(CPACK_PACKAGE_VENDOR "The Tintrove authors")
set(CPACK_PACKAGE_CONTACT "Tintrove authors <tintrove@tintrove.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for ANSI art on terminals")
set(CPACK_PACKAGE_DESCRIPTION
  "Tintrove shows ANSI art, the code page 437 pictures of 1990s BBS and DOS
scenes, on a terminal as its artists saw them: files, folders, patterns and
zip packs, with pauses or as a slideshow, in a scroll view for art taller
than the window. It reads ANSI, PCBoard, Avatar/0, BIN, XBin, ArtWorx, iCE
Draw and TundraDraw files and their SAUCE records, exports a whole picture
as UTF-8 ANSI, HTML or PNG, and renders echo text for scripts.")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
