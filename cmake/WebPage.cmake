# The browser page: tessaroo.html (the shell), tessaroo.js and tessaroo.wasm
# (the module, with its worker for threads) and tessaroo.data (resources/,
# packed and mounted at /resources).
set(WEB_SHELL_DIR "${CMAKE_SOURCE_DIR}/engine/backend/web")
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${WEB_SHELL_DIR}/*.cpp)
add_library(tessaroo_web STATIC ${WEB_BACKEND_SOURCES})
target_link_libraries(tessaroo_web PUBLIC tessaroo_sdl)
target_link_libraries(tessaroo PRIVATE tessaroo_web)
target_compile_definitions(tessaroo PRIVATE TESSAROO_RESOURCE_DIR="/resources")

# Fixed: memory shared with a worker slows every access from JavaScript once it may grow.
set(TESSAROO_WEB_MEMORY_MB 128)  # MiB
set(WEB_LINK_FLAGS
  -sUSE_PTHREADS=1
  # The analytics check's worker starts at once instead of after the next frame.
  -sPTHREAD_POOL_SIZE=1
  -sINITIAL_MEMORY=${TESSAROO_WEB_MEMORY_MB}MB
  # The shell stays as written (minifying it needs a tool Debian does not ship).
  -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS
  "--preload-file=${TESSAROO_RESOURCE_DIR}@/resources"
  "--shell-file=${WEB_SHELL_DIR}/shell.html"
  "--pre-js=${WEB_SHELL_DIR}/page.js")
target_link_options(tessaroo PRIVATE ${WEB_LINK_FLAGS})
# SDL's own JavaScript calls these, and emscripten adds them only when asked
# (a raw flag: the names start with '$', which the options would escape).
set_property(TARGET tessaroo APPEND_STRING PROPERTY LINK_FLAGS
  " '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall'")
set_target_properties(tessaroo PROPERTIES SUFFIX ".html"
  LINK_DEPENDS "${WEB_SHELL_DIR}/shell.html;${WEB_SHELL_DIR}/page.js")
# A changed resource packs again.
file(GLOB_RECURSE WEB_RESOURCES CONFIGURE_DEPENDS ${TESSAROO_RESOURCE_DIR}/*)
set_property(TARGET tessaroo APPEND PROPERTY LINK_DEPENDS ${WEB_RESOURCES})
