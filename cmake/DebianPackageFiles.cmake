# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once every component is installed
# in its folder, before the Debian packages are made of them. Adds what each
# package carries beyond the install rules, for the version it is built as:
#   /usr/share/doc/<package>/copyright and changelog.gz (one entry);
#   debian/shlibs.local in the folder of each package that holds programs or
#   libraries: the sonames that the packages built here provide, found by
#   dpkg-shlibdeps there (and in their library folders, its -l), which
#   cpack then removes.
set(version ${CPACK_PACKAGE_VERSION})
if(CPACK_DEBIAN_PACKAGE_VERSION)
  set(version ${CPACK_DEBIAN_PACKAGE_VERSION})
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(CPACK_DEBIAN_PACKAGE_VERSION ${version})
set(ZAL_CHANGELOG_DATE "${date}")
configure_file(${CPACK_ZAL_DEBIAN_FILES}/changelog.in ${CPACK_TEMPORARY_DIRECTORY}/changelog @ONLY)
execute_process(COMMAND gzip -9n ${CPACK_TEMPORARY_DIRECTORY}/changelog COMMAND_ERROR_IS_FATAL ANY)

set(shlibs "")
set(library_dirs "")
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${component})
  set(doc ${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package})
  # COPY, not INSTALL: cpack's DESTDIR names a component's folder here.
  file(COPY ${CPACK_ZAL_DEBIAN_FILES}/copyright ${CPACK_TEMPORARY_DIRECTORY}/changelog.gz
       DESTINATION ${doc} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(GLOB_RECURSE libraries LIST_DIRECTORIES false ${root}/*.so.*)
  foreach(library IN LISTS libraries)
    if(IS_SYMLINK ${library})
      continue()
    endif()
    execute_process(COMMAND objdump -p ${library} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
    if(headers MATCHES "SONAME +([^\n]+)\\.so\\.([0-9]+)\n")
      string(APPEND shlibs "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${package} (>= ${version})\n")
      get_filename_component(dir ${library} DIRECTORY)
      list(APPEND library_dirs ${dir})
    endif()
  endforeach()
endforeach()
file(REMOVE ${CPACK_TEMPORARY_DIRECTORY}/changelog.gz)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/${component}/*)
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK ${file})
      file(READ ${file} magic LIMIT 4 HEX)
      if(magic STREQUAL "7f454c46")
        file(WRITE ${CPACK_TEMPORARY_DIRECTORY}/${component}/debian/shlibs.local "${shlibs}")
        break()
      endif()
    endif()
  endforeach()
endforeach()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${library_dirs})
