# WebAssembly beyond its first version, as every browser with SIMD runs it (Chrome and Firefox
# since 2021, Safari 16.4): 128-bit vectors, float-to-int conversions without a range test around
# each one, sign extension in one instruction. The game and Bullet (web/deps.sh) both take it.
set(web_features -msimd128 -mnontrapping-fptoint -msign-ext)
add_compile_options(${web_features})
add_link_options(${web_features})
