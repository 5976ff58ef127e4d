# Debian packages, one per install component (`cpack -G DEB` in the build folder):
#   veltaro                 the program with its control library and voice pack
#   kronel-dev              the component host, headers and the CMake package Kronel
#   kronel-designer-plugin  the Clock in Qt Designer
# They install under /usr. Configure with -DCMAKE_INSTALL_PREFIX=/usr so that the
# libraries go to the multiarch folder (lib/<arch>) there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltaro)
set(CPACK_PACKAGE_VENDOR "Veltaro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "F3K glider contest round timer with voice announcements")
set(CPACK_PACKAGE_CONTACT "Veltaro maintainers <veltaro@localhost>")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
if(TARGET kronel_designer_plugin)
  list(APPEND CPACK_COMPONENTS_ALL Designer)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Libraries the binaries link come from dpkg-shlibdeps; the program's Depends below
# are what it needs at run time without linking it: the X11 platform plugin and a font
# with the accented letters (and the PulseAudio client, also found by dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  veltaro_part_missing("The Debian packages" "dpkg-shlibdeps was not found (Debian: dpkg-dev)")
endif()
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME veltaro)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libpulse0, fonts-dejavu-core")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "F3K glider contest round timer\n"
    "Veltaro runs the rounds of an F3K contest on one countdown: preparation, working\n"
    "time and the 30-second landing window, with Italian voice and beep cues, large\n"
    "digits and the minutes and seconds sent to an LED display over a serial port.\n"
    "Includes the Kronel clock control library and its test container, and\n"
    "veltaro-results, which prints and exports a scored contest's ranking.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME kronel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Host the Kronel clock control in Qt programs\n"
    "The component host that creates the Kronel.Clock control by its programmatic\n"
    "identifier, the Clock's member ids and the CMake package Kronel\n"
    "(find_package(Kronel), target Kronel::kronel).")

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME kronel-designer-plugin)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DESIGNER_DESCRIPTION
    "Kronel clock control for Qt Designer\n"
    "Places the Kronel Clock on forms in Qt Designer and edits its saved properties.")

include(CPack)
cpack_add_component(Runtime DISPLAY_NAME "Veltaro")
cpack_add_component(Development DISPLAY_NAME "Kronel development files" DEPENDS Runtime)
if(TARGET kronel_designer_plugin)
  cpack_add_component(Designer DISPLAY_NAME "Kronel Designer plugin" DEPENDS Runtime)
endif()
