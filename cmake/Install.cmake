# What `cmake --install` puts under the prefix, in three components that the Debian
# packages follow:
#   Runtime      the program, the control library, the test container, the voice packs,
#                the glyphs, the desktop entry and its icons
#   Development  the component host (static libraries and their headers), the Clock's
#                contract and proxy, and the CMake package Kronel
#   Designer     the Qt Designer plugin (installed by kronel/designer)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Hosts load the control library by file name, as a plug-in, so the unversioned link
# belongs with the library itself.
install(TARGETS kronel
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Runtime)
install(TARGETS kronel-testcon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

# The voice packs the build generates (tools/voicepack): the classic round's pack and the
# F3K rounds' packs (it/ and en/).
foreach(pack voicepack fai-voicepacks)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/${pack}/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/veltaro/${pack}
          COMPONENT Runtime
          FILES_MATCHING PATTERN "*.wav" PATTERN "*.WAV")
endforeach()

# The call-ups' render script and the sound tools it sources, beside the program in the
# build tree (copied at configure time) and under the prefix, where the program finds it.
set(VELTARO_VOICE_TOOLS ${PROJECT_SOURCE_DIR}/tools/voicepack/render-text.sh
                        ${PROJECT_SOURCE_DIR}/tools/voicepack/sound-tools.sh)
file(COPY ${VELTARO_VOICE_TOOLS} DESTINATION ${CMAKE_BINARY_DIR}/voice-tools)
install(PROGRAMS ${VELTARO_VOICE_TOOLS} DESTINATION ${CMAKE_INSTALL_DATADIR}/veltaro/voice-tools
        COMPONENT Runtime)

# The glyphs are compiled into the library; the pictures are installed for hosts
# that draw a matching face or document the control.
set(KRONEL_GLYPHS editpointer glyph01 glyph02 glyph03 glyph04 glyph05 glyph06 glyph07 glyph08
                  glyph09 glyph10 glyph11 glyph12 glyph13 glyph14)
list(TRANSFORM KRONEL_GLYPHS REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/kronel/face/glyphs/\\1.png")
install(FILES ${KRONEL_GLYPHS} DESTINATION ${CMAKE_INSTALL_DATADIR}/kronel/glyphs
        COMPONENT Runtime)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/veltaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/veltaro.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/veltaro-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME veltaro.png
        COMPONENT Runtime)

# A host creates a Clock through the component host by its programmatic identifier
# and calls it by member id; it never links the control library. So the package
# holds the host's services (component, time and ui, static libraries kept in a
# folder of their own for their generic names) with the headers their interfaces
# need, the Clock's contract and its proxy. The test doubles stay out.
set(KRONEL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/kronel)
install(FILES ${PROJECT_SOURCE_DIR}/platform/Status.h
        DESTINATION ${KRONEL_INCLUDE_DIR}/platform COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/component
        DESTINATION ${KRONEL_INCLUDE_DIR}/platform COMPONENT Development
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/platform/time/Runtime.h
              ${PROJECT_SOURCE_DIR}/platform/time/QtRuntime.h
              ${PROJECT_SOURCE_DIR}/platform/time/SimulatedRuntime.h
        DESTINATION ${KRONEL_INCLUDE_DIR}/platform/time COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/platform/ui/Dialogs.h
              ${PROJECT_SOURCE_DIR}/platform/ui/QtDialogs.h
        DESTINATION ${KRONEL_INCLUDE_DIR}/platform/ui COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/kronel/core/ClockMembers.h
        DESTINATION ${KRONEL_INCLUDE_DIR}/kronel/core COMPONENT Development)
install(FILES ${PROJECT_SOURCE_DIR}/kronel/host/ClockProxy.h
        DESTINATION ${KRONEL_INCLUDE_DIR}/kronel/host COMPONENT Development)

set(KRONEL_HOST_SERVICES platform_component platform_time platform_ui)
install(TARGETS platform_base ${KRONEL_HOST_SERVICES} EXPORT KronelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/kronel COMPONENT Development)
# A stripping install (cpack, `cmake --install --strip`) strips executables and shared
# libraries only; the archives' debug sections would make up most of kronel-dev.
foreach(service ${KRONEL_HOST_SERVICES})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/kronel/$<TARGET_FILE_NAME:${service}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT Development)
endforeach()

# Kronel::kronel: what a host links. It also names the installed control library, so
# a host can register the Clock on first use.
add_library(kronel_host INTERFACE)
set_target_properties(kronel_host PROPERTIES EXPORT_NAME kronel)
target_link_libraries(kronel_host INTERFACE ${KRONEL_HOST_SERVICES})
target_include_directories(kronel_host INTERFACE $<INSTALL_INTERFACE:${KRONEL_INCLUDE_DIR}>)
# Named by its soname, spelt out: the package does not export the library's target.
get_target_property(KRONEL_SOVERSION kronel SOVERSION)
set(KRONEL_SONAME ${CMAKE_SHARED_LIBRARY_PREFIX}kronel${CMAKE_SHARED_LIBRARY_SUFFIX}.${KRONEL_SOVERSION})
target_compile_definitions(
  kronel_host
  INTERFACE
    $<INSTALL_INTERFACE:KRONEL_CONTROL_LIBRARY="$<INSTALL_PREFIX>/${CMAKE_INSTALL_LIBDIR}/${KRONEL_SONAME}">
)
install(TARGETS kronel_host EXPORT KronelTargets COMPONENT Development)

set(KRONEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kronel)
install(EXPORT KronelTargets NAMESPACE Kronel:: DESTINATION ${KRONEL_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KronelConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/cmake/KronelConfig.cmake
                              INSTALL_DESTINATION ${KRONEL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/KronelConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/KronelConfig.cmake
              ${CMAKE_BINARY_DIR}/cmake/KronelConfigVersion.cmake
        DESTINATION ${KRONEL_CMAKE_DIR} COMPONENT Development)
