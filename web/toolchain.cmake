# The web build: Debian's emscripten, with the libraries web/deps.sh built beside it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(SWARMCLIMB_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-web/deps" CACHE PATH "Libraries built by web/deps.sh")
# Test programs run under node, reading the real file system.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch CACHE STRING "" FORCE)
