# The installed layout on Linux, which `cmake --install` and the Debian
# package (scripts/package-linux.sh, through CPack) share: the programs in
# bin/, their desktop entry, icons, manual pages and AppStream metadata, and
# share/molvane/installed, the marker that makes the programs keep their
# register in the user's data folder rather than beside themselves.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(MOLVANE_GZIP gzip REQUIRED)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(linux_sources ${PROJECT_SOURCE_DIR}/src/main/linux)
set(linux_out ${PROJECT_BINARY_DIR}/linux)
set(metainfo io.github.molvane.Molvane.metainfo.xml)

# The icons at every size of the hicolor theme, drawn by the script that
# draws the Windows icon.
set(hicolor ${linux_out}/hicolor)
add_custom_command(OUTPUT ${hicolor}/256x256/apps/molvane.png
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/src/main/make_icon.py
                           hicolor ${hicolor}
                   DEPENDS ${PROJECT_SOURCE_DIR}/src/main/make_icon.py
                   COMMENT "Drawing the desktop's icons")

# Manual pages and the changelog, with the project's version, compressed as
# Debian wants them (gzip -9n: no name, no time stamp).
set(compressed "")
foreach(name molvane.1 molvane-vault.1 changelog)
  configure_file(${linux_sources}/${name} ${linux_out}/${name} @ONLY)
  add_custom_command(OUTPUT ${linux_out}/${name}.gz
                     COMMAND ${MOLVANE_GZIP} -9nkf ${linux_out}/${name}
                     DEPENDS ${linux_out}/${name})
  list(APPEND compressed ${linux_out}/${name}.gz)
endforeach()
configure_file(${linux_sources}/${metainfo} ${linux_out}/${metainfo} @ONLY)
add_custom_target(molvane_linux_files ALL DEPENDS ${hicolor}/256x256/apps/molvane.png ${compressed})

install(TARGETS molvane molvane-vault RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${linux_sources}/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/molvane)
install(FILES ${linux_sources}/molvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_out}/${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${hicolor} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${linux_out}/molvane.1.gz ${linux_out}/molvane-vault.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_sources}/copyright ${linux_out}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/molvane)

# The Debian package: molvane_<version>_amd64.deb, its dependencies taken
# from the programs' libraries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME molvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Molvane developers <molvane@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary on the first line; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Molvane keeps a personal register of the accounts you opened on web sites:\n"
    "site address, account, password, the e-mail, phone, place, time and IP\n"
    "address used at registration, and free remarks. Between runs the register\n"
    "is sealed under a password you choose. The companion molvane-vault opens,\n"
    "seals, lists, imports and exports it from the command line.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "register of the accounts opened on web sites")
include(CPack)
