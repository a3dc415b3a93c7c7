# Cross-compiles the standard-C++ half (KW_PORTABLE_ONLY) for 64-bit Windows with Debian's
# mingw-w64, posix thread model (std::thread and std::mutex need it):
#   cmake -S . -B build-mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The tests run under wine (scripts/build-and-test.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KW_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KW_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The runtime DLLs (libstdc++, winpthread, libgcc) are linked in, so that a test runs under wine
# without a PATH to the compiler's folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Test programs run under wine (gtest_discover_tests lists each one's tests with it, ctest runs
# them), in a wine prefix of the build folder's own, made on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all wine)
