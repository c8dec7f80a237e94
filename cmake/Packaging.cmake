# The Debian package of the installed tree: `cpack -G DEB` in the build folder makes
# tallimer_<version>_amd64.deb. Included last, once every install rule is known.
include_guard(GLOBAL)

# What every install carries beside the programs: the licence, the changelog and the
# manual pages (compressed the way Debian's policy wants: gzip -9, no name or time).
set(tallimer_docdir ${CMAKE_INSTALL_DATADIR}/doc/tallimer)
find_program(TALLIMER_GZIP gzip REQUIRED)
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(compressed)
foreach(pair "changelog;${tallimer_docdir}" "tallimer.1;${CMAKE_INSTALL_MANDIR}/man1"
             "tallimer-help.1;${CMAKE_INSTALL_MANDIR}/man1")
  list(GET pair 0 name)
  list(GET pair 1 destination)
  set(out ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${TALLIMER_GZIP} -9n -c ${packaging_dir}/${name} > ${out}
    DEPENDS ${packaging_dir}/${name}
    COMMENT "Compressing ${name}")
  list(APPEND compressed ${out})
  install(FILES ${out} DESTINATION ${destination})
endforeach()
add_custom_target(tallimer_packaging_files ALL DEPENDS ${compressed})
install(FILES ${packaging_dir}/copyright DESTINATION ${tallimer_docdir})

# The changelog names the version it describes; a new version needs a new entry.
file(STRINGS ${packaging_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tallimer \\(${PROJECT_VERSION}\\) ")
  message(WARNING "packaging/changelog does not start with an entry for version ${PROJECT_VERSION}")
endif()

# Packages the window needs that no library dependency names: its fonts. Every font
# package listed in scripts/debian-packages.txt (the packages the program is built and
# tested with) is a dependency, so a font is added in that one place.
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/debian-packages.txt font_packages REGEX "^fonts-")
list(TRANSFORM font_packages STRIP)
list(JOIN font_packages ", " font_depends)
# Both files are read here: a change to either configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/scripts/debian-packages.txt ${packaging_dir}/changelog)

set(CPACK_PACKAGE_NAME tallimer)
set(CPACK_PACKAGE_VENDOR "Quorvel Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retirement calculator: ordinary IRA against Roth IRA")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvel Software <tallimer@quorvel.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TALLIMER_HOMEPAGE})
# The description's first line is the summary above; CPack indents the rest.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tallimer shows how one retirement contribution fares in an ordinary IRA\n"
  "compared with a Roth IRA. Type the tax rates now and at retirement, the two\n"
  "ages, the yearly capital-gains and dividend returns and the amount, press\n"
  "Compute, and two panels show eight money values each, in the money format\n"
  "of your locale. Print prints the window; Help and F1 open the\n"
  "help viewer on the topic of the field you are in.")
# Library dependencies from the programs and the details window's module themselves
# (dpkg-shlibdeps reads every ELF file of the package: the module brings libqt6charts6),
# then the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print service's library is loaded at the first Print rather than linked, so
# dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${font_depends}, libcups2 (>= 2.4)")
# Qt's Wayland plugin, so that on a Wayland desktop both programs run natively rather
# than through XWayland; without it they still run.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
