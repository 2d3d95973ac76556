# What `cpack` makes from the install rules: on Linux one Debian package per
# install component (scripts/package.sh configures the prefix /usr), on
# Windows one zip of the folder docs/windows.md describes.
set(CPACK_PACKAGE_NAME zalAlarmHost)
set(CPACK_PACKAGE_VENDOR "the zalAlarmHost developers")
set(CPACK_PACKAGE_CONTACT "zalAlarmHost developers <packages@zalalarmhost.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # zalAlarmHost-<version>-win64.zip (win32 for i686), everything in one
  # folder of that name.
  set(CPACK_GENERATOR ZIP)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md DESTINATION docs)
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The configuration file lives in /etc whatever the prefix: installed by DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies come from dpkg-shlibdeps; each library package declares the
# sonames it provides (shlibs). cmake/DebianPackageFiles.cmake tells those to
# the packages that link them, and adds each package's changelog and copyright.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPackageFiles.cmake)
set(CPACK_ZAL_DEBIAN_FILES ${PROJECT_SOURCE_DIR}/packaging/debian)

# component  package name  section  description (synopsis, then the long text)
set(ZAL_DEB_PACKAGES
  library libzalalarmhost1 libs
  "SDK for M360N network alarm-interface modules\nThe zalAlarmHost shared library: sessions with the modules over TCP,\ntheir parameters and commands, and the receiver of their alarm datagrams."
  development libzalalarmhost-dev libdevel
  "SDK for M360N alarm modules - development files\nThe header zalAlarmHost.h, the unversioned link, the CMake package\n(find_package(zalAlarmHost)) and the pkg-config file zalAlarmHost."
  zalctl zalctl net
  "command-line tool for M360N alarm modules\nzalctl reads and writes a module's settings, sends its commands, listens\nfor its alarms and prints the gateway's stored alarms."
  zalgate zalgate net
  "gateway from M360N alarm modules to MQTT\nzalgate keeps sessions with many modules, logs their alarms in SQLite\nbefore publishing them, and publishes states and alarms over MQTT with\nHome Assistant discovery. Edit /etc/zalgate/zalgate.toml, then\nsystemctl enable --now zalgate."
  dialog qmrconfig libs
  "configuration dialog for M360N alarm modules\nThe qmrConfig library: the Qt dialog with a module's serial, alarm host,\nnetwork, command and state pages."
  demo zalalarmhost-demo net
  "demo alarm centre for M360N alarm modules, with a module simulator\nzalalarmhost-demo logs in to a module, opens the configuration dialog and\nshows its alarms. With m360sim, which plays a module on this machine,\nthe demo runs without one.")

set(CPACK_COMPONENTS_ALL "")
while(ZAL_DEB_PACKAGES)
  list(POP_FRONT ZAL_DEB_PACKAGES component package section description)
  if(component MATCHES "^(dialog|demo)$" AND NOT ZAL_BUILD_GUI)
    continue()
  endif()
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
  set(CPACK_COMPONENT_${upper}_DESCRIPTION "${description}")
endwhile()

# The -dev package holds no program for dpkg-shlibdeps to read: it takes the
# library of its exact version, as its unversioned link points there.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)

# The packages of shared libraries have the loader's cache rebuilt once,
# after the whole installation (cpack's own scripts still call ldconfig).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CPACK_ZAL_DEBIAN_FILES}/shared-library/triggers)
set(CPACK_DEBIAN_DIALOG_PACKAGE_CONTROL_EXTRA ${CPACK_ZAL_DEBIAN_FILES}/shared-library/triggers)

# The configuration file stays as its administrator edited it; the scripts
# tell systemd of the unit without starting it (packaging/debian/zalgate/).
set(CPACK_DEBIAN_ZALGATE_PACKAGE_CONTROL_EXTRA
  ${CPACK_ZAL_DEBIAN_FILES}/zalgate/conffiles
  ${CPACK_ZAL_DEBIAN_FILES}/zalgate/postinst
  ${CPACK_ZAL_DEBIAN_FILES}/zalgate/prerm
  ${CPACK_ZAL_DEBIAN_FILES}/zalgate/postrm)
include(CPack)
