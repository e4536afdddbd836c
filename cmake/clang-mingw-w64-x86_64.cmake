# Cross build of the Windows exe with clang and lld over the MinGW-w64 sysroot (Debian: clang, lld,
# llvm, g++-mingw-w64-x86-64-win32). The C and C++ run-time libraries, libstdc++ and libgcc are the
# MinGW-w64 ones of the win32-thread flavour, as in the GCC build (cmake/mingw-w64-x86_64.cmake): the
# program has one thread and needs no POSIX thread library. windres compiles the resources.
#
# clang finds no GCC installation of its own here (it cannot read Debian's "12-win32" as a version),
# so the include and library folders of that flavour are named outright; with the sysroot given,
# clang adds no C++ header folder of its own (none of the build machine's). MINGW_GCC_DIR names
# another one (for example a newer GCC's lib/gcc/x86_64-w64-mingw32/<version>).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(MINGW_SYSROOT /usr/${TOOLCHAIN_PREFIX})

if(NOT MINGW_GCC_DIR)
  file(GLOB MINGW_GCC_DIRS LIST_DIRECTORIES true /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-win32)
  if(MINGW_GCC_DIRS)
    list(SORT MINGW_GCC_DIRS COMPARE NATURAL ORDER DESCENDING)
    list(GET MINGW_GCC_DIRS 0 MINGW_GCC_DIR)
  endif()
endif()
if(NOT EXISTS ${MINGW_GCC_DIR}/include/c++)
  message(FATAL_ERROR "No libstdc++ of the win32-thread MinGW-w64 flavour in [${MINGW_GCC_DIR}]: "
                      "install g++-mingw-w64-x86-64-win32 or set MINGW_GCC_DIR")
endif()
set(MINGW_GCC_DIR ${MINGW_GCC_DIR} CACHE PATH "lib/gcc folder of the win32-thread MinGW-w64 GCC")

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_SYSROOT ${MINGW_SYSROOT})

set(CMAKE_CXX_FLAGS_INIT "-isystem ${MINGW_GCC_DIR}/include/c++ \
-isystem ${MINGW_GCC_DIR}/include/c++/${TOOLCHAIN_PREFIX} -isystem ${MINGW_GCC_DIR}/include/c++/backward")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${MINGW_GCC_DIR}")
endforeach()

set(CMAKE_FIND_ROOT_PATH ${MINGW_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Archives of LTO objects need an index of their bitcode symbols, which only the LLVM tools write.
find_program(CMAKE_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)
