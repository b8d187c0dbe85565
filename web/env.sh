# Sourced by the web scripts: what Debian's emscripten needs to run.
# emcc's JavaScript passes load Debian's packaged node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's emscripten output fetches its .wasm with node's own fetch when it is there, which
# cannot read local paths.
web_node=(node --no-experimental-fetch)
