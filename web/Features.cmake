# WebAssembly beyond its first version, as every browser with SIMD runs it (Chrome and Firefox
# since 2021, Safari 16.4): 128-bit vectors, float-to-int conversions without a range test around
# each one, sign extension in one instruction. The game and Bullet (web/deps.sh) both take it.
set(web_features -msimd128 -mnontrapping-fptoint -msign-ext)
add_compile_options(${web_features})
add_link_options(${web_features})

# Bullet's vector paths, written for SSE, through emscripten's SSE headers onto those 128-bit
# vectors. The defines change btVector3's layout and inline code, so Bullet and every file of the
# game that includes its headers must see the same ones: both builds take them from here. Bullet's
# headers pull in the SSE header only on Windows and macOS, hence the forced include.
add_compile_options(-msse -msse2 "SHELL:-include emmintrin.h")
add_compile_definitions(BT_USE_SSE BT_USE_SSE_IN_API BT_USE_SIMD_VECTOR3)
