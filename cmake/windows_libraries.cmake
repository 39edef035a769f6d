# The libraries of the Windows game, from the prefix scripts/win-deps.sh built (SANDKEEP_WIN_DEPS),
# linked statically: the programs need no DLL beside them. They get the names the Linux build's
# pkg-config targets have, so src/ links them alike.
if(NOT SANDKEEP_WIN_DEPS OR NOT EXISTS ${SANDKEEP_WIN_DEPS}/.complete)
  message(FATAL_ERROR "The Windows build needs -DSANDKEEP_WIN_DEPS=<the folder scripts/win-deps.sh prints>")
endif()
set(SK_W ${SANDKEEP_WIN_DEPS})

find_package(PkgConfig REQUIRED)
pkg_check_modules(SK_WIN_SDL2 REQUIRED sdl2)

# SDL's own system libraries (winmm, imm32, setupapi ...), as its .pc file names them for a static
# link; SDL2main and its -Dmain=SDL_main are left out, since the programs start in a plain main().
set(SK_SDL_SYSTEM_LIBS ${SK_WIN_SDL2_STATIC_LIBRARIES})
list(REMOVE_ITEM SK_SDL_SYSTEM_LIBS mingw32 SDL2main SDL2)

# Every library in one list, each after the ones that use it, behind each of the names: a static
# link then finds every symbol in one pass whichever name a target linked first.
set(SK_WIN_LIBS
    ${SK_W}/lib/libSDL2_ttf.a ${SK_W}/lib/libfreetype.a
    ${SK_W}/lib/libSDL2_image.a ${SK_W}/lib/libpng16.a ${SK_W}/lib/libjpeg.a ${SK_W}/lib/libz.a
    ${SK_W}/lib/libSDL2_mixer.a
    ${SK_W}/lib/libvorbisfile.a ${SK_W}/lib/libvorbisenc.a ${SK_W}/lib/libvorbis.a
    ${SK_W}/lib/libogg.a
    ${SK_W}/lib/libSDL2.a ${SK_SDL_SYSTEM_LIBS})
foreach(name SDL2 SDL2_IMAGE SDL2_MIXER SDL2_TTF VORBIS)
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES
                        INTERFACE_LINK_LIBRARIES "${SK_WIN_LIBS}"
                        INTERFACE_INCLUDE_DIRECTORIES "${SK_W}/include;${SK_W}/include/SDL2"
                        INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED)
endforeach()

# Everything static, the C++ and thread runtimes too: the game folder needs no MinGW DLLs.
# Shipped without symbols.
add_link_options(-static -static-libgcc -static-libstdc++ -s)

# nlohmann/json is header-only: the host's copy serves, seen through a folder of its own so that
# the rest of the host's headers stay out of the Windows build.
set(SK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${SK_HOST_HEADERS})
if(NOT EXISTS ${SK_HOST_HEADERS}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${SK_HOST_HEADERS}/nlohmann SYMBOLIC)
endif()
include_directories(SYSTEM ${SK_HOST_HEADERS})
