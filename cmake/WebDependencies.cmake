# The browser build's libraries: SDL2 and SQLite built by scripts/web-deps into
# TESSAROO_WEB_DEPS, and the header-only JSON and image libraries from the
# machine's own packages. Emscripten's toolchain searches only its own sysroot,
# so the targets the desktop build finds are declared here by hand, under the
# same names.
if(NOT TESSAROO_WEB_DEPS OR NOT EXISTS "${TESSAROO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "TESSAROO_WEB_DEPS must name the folder scripts/web-deps prints "
                      "(make web sets it)")
endif()

# Every object shares the module's memory with the worker the analytics check
# runs on, and the game catches exceptions (emscripten ships these libraries prebuilt).
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)
find_package(Threads REQUIRED)
# -O2 builds in half the time of -O3 for the same frame times; the link's
# JavaScript minifier needs Debian's node-acorn.
set(TESSAROO_WEB_OPTIMIZE "-O2" CACHE STRING "emcc's optimisation flag for the page")
set(CMAKE_C_FLAGS_RELEASE "${TESSAROO_WEB_OPTIMIZE} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${TESSAROO_WEB_OPTIMIZE} -DNDEBUG")

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  IMPORTED_LOCATION "${TESSAROO_WEB_DEPS}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TESSAROO_WEB_DEPS}/include/SDL2")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION "${TESSAROO_WEB_DEPS}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TESSAROO_WEB_DEPS}/include")

# Only these two header folders, not the host's /usr/include, whose C library
# headers would shadow emscripten's.
set(WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${WEB_HEADERS}")
foreach(folder nlohmann stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing (scripts/setup installs it)")
  endif()
  if(NOT EXISTS "${WEB_HEADERS}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${WEB_HEADERS}/${folder}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_HEADERS}")
# Debian links the desktop against its compiled libstb; here the same headers
# are compiled once, with their implementations switched on.
set(WEB_STB_SOURCE "${CMAKE_BINARY_DIR}/web-stb.c")
file(WRITE "${WEB_STB_SOURCE}.new" [=[
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
]=])
file(COPY_FILE "${WEB_STB_SOURCE}.new" "${WEB_STB_SOURCE}" ONLY_IF_DIFFERENT)
add_library(tessaroo_stb STATIC "${WEB_STB_SOURCE}")
target_include_directories(tessaroo_stb SYSTEM PUBLIC "${WEB_HEADERS}/stb")
# Not our code: its warnings are not ours to fix.
target_compile_options(tessaroo_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS tessaroo_stb)
