# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the POSIX thread model,
# which std::thread and std::mutex need). SANDKEEP_WIN_DEPS names the folder where
# scripts/win-deps.sh installed the libraries; only it and the compilers' own folder are searched.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SK_MINGW}-windres)
set(CMAKE_AR ${SK_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${SK_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT SANDKEEP_WIN_DEPS AND DEFINED ENV{SANDKEEP_WIN_DEPS})
  set(SANDKEEP_WIN_DEPS $ENV{SANDKEEP_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${SK_MINGW} ${SANDKEEP_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Try-compiles and the libraries' own builds see the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SANDKEEP_WIN_DEPS)

# pkg-config reads the .pc files of the cross-built libraries only, never the host's.
if(SANDKEEP_WIN_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${SANDKEEP_WIN_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
