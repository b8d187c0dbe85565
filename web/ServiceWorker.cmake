# Writes the service worker with a cache name taken from the page's files: cmake -DPAGE=DIR -DSOURCE=FILE -P
set(hashes "")
foreach(file swarmclimb.js swarmclimb.wasm swarmclimb.data index.html)
  file(MD5 "${PAGE}/${file}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(MD5 BUILD_ID "${hashes}")
string(SUBSTRING "${BUILD_ID}" 0 12 BUILD_ID)
configure_file("${SOURCE}" "${PAGE}/sw.js" @ONLY)
