# The libraries of the web build under the names the native build finds them by: Bullet, SDL2 and
# SQLite from web/deps.sh, the header-only ones from Debian's headers, GTest from Debian's sources.
get_filename_component(web_deps "${SWARMCLIMB_WEB_DEPS}" ABSOLUTE)
set(web_prefix "${web_deps}/prefix")
if(NOT EXISTS "${web_deps}/done")
  message(FATAL_ERROR "web libraries missing: run web/deps.sh")
endif()

# The error paths throw; emscripten leaves exceptions off unless asked. WebAssembly's own
# exceptions cost nothing until a throw; emscripten's JavaScript kind wraps every call that may throw.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
include(${CMAKE_CURRENT_LIST_DIR}/Features.cmake)

# Debian's headers, one folder each, never /usr/include itself (its libc is not emscripten's).
set(web_headers "${CMAKE_BINARY_DIR}/debian-headers")
foreach(dir glm nlohmann stb spdlog fmt)
  file(MAKE_DIRECTORY "${web_headers}")
  if(NOT EXISTS "${web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(web_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
web_header_library(glm::glm "${web_headers}")
web_header_library(nlohmann_json::nlohmann_json "${web_headers}")
web_header_library(fmt::fmt "${web_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
web_header_library(spdlog::spdlog "${web_headers}")
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)

# stb's code is compiled here (Debian ships it as a native library).
add_library(web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb.c")
target_include_directories(web_stb SYSTEM PUBLIC "${web_headers}" "${web_headers}/stb")
add_library(PkgConfig::STB ALIAS web_stb)

# The renderer's GL header: on the web it is OpenGL ES 3 (WebGL2).
web_header_library(PkgConfig::EPOXY "${CMAKE_SOURCE_DIR}/web/include")
target_link_options(PkgConfig::EPOXY INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include;${web_prefix}/include/SDL2")
# SDL's Web Audio code calls these runtime helpers, which emscripten leaves out unless named.
# (Named in a file: a "$" on the command line would meet the shell.)
target_link_options(SDL2::SDL2 INTERFACE "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-runtime-helpers.json")

add_library(SQLite::SQLite3 STATIC IMPORTED GLOBAL)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")

set(BULLET_INCLUDE_DIRS "${web_prefix}/include/bullet")
set(BULLET_LIBRARIES "${web_prefix}/lib/libBulletDynamics.a" "${web_prefix}/lib/libBulletCollision.a"
  "${web_prefix}/lib/libLinearMath.a")

# GoogleTest from the sources Debian ships with libgtest-dev.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
