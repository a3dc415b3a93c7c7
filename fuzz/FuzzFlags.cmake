# Included by the top-level CMakeLists when KW_FUZZ is on, before any target is made: every
# library is compiled with libFuzzer's coverage hooks and the address and undefined-behaviour
# sanitizers; only the fuzz targets link the fuzzer's main (see fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KW_FUZZ needs clang: configure a separate build folder with CC=clang CXX=clang++")
endif()
if(KW_SANITIZE)
  message(FATAL_ERROR "KW_FUZZ already builds with the sanitizers: leave KW_SANITIZE off")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# The fuzz tests run through CTest (label "fuzz") even in a build without the test suite.
enable_testing()
