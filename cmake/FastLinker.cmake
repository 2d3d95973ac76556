# Links with lld when the compiler can use it: the test programs with their
# debug information link several times faster than with the BFD linker.
# The Windows DLLs stay with GNU ld, whose .def and --kill-at handling makes
# their export tables and import libraries.
option(ZAL_LLD "Link with lld when it is installed" ON)
if(ZAL_LLD AND NOT MSVC AND NOT WIN32)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZAL_HAVE_LLD)
  if(ZAL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
