# Included by the top-level CMakeLists.txt before any target exists when
# ZAL_FUZZ is on: everything built from here on carries libFuzzer's coverage
# hooks and the address and undefined-behaviour sanitizers. Only clang has
# libFuzzer; with any other compiler the option is switched off again, so the
# normal build stays as it is.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "ZAL_FUZZ needs clang (CC=clang CXX=clang++); the fuzz targets are not built")
  set(ZAL_FUZZ OFF)
  return()
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=all)
add_link_options(-fsanitize=address,undefined)
