# Libraries, lowest first: each may use only those above it.
swarm_module(platform_log platform/log fmt::fmt spdlog::spdlog)
# Files (capped reads, JSON and PNG files) sit beneath the engine, so that every loader reads the same way.
swarm_module(platform_files platform/files platform_log glm::glm PkgConfig::STB nlohmann_json::nlohmann_json)
swarm_module(engine_core engine/core platform_log platform_files glm::glm)
target_compile_definitions(engine_core PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
swarm_module(engine_assets engine/assets engine_core nlohmann_json::nlohmann_json)

# Physics
swarm_module(engine_physics engine/physics engine_assets bullet nlohmann_json::nlohmann_json)

# Animation, UI, input
swarm_module(engine_anim engine/anim engine_assets nlohmann_json::nlohmann_json)
swarm_module(engine_input engine/input engine_core nlohmann_json::nlohmann_json)
swarm_module(engine_audio engine/audio engine_core nlohmann_json::nlohmann_json SDL2::SDL2)
swarm_module(engine_ui engine/ui engine_input engine_assets engine_audio)

# Drawing
swarm_module(engine_render engine/render engine_ui SDL2::SDL2 PkgConfig::EPOXY PkgConfig::STB)

# Platform services
swarm_module(platform_sqlite platform/sqlite platform_log SQLite::SQLite3)
swarm_module(platform_prefs platform/prefs platform_sqlite)
swarm_module(platform_outbox platform/outbox platform_sqlite platform_files nlohmann_json::nlohmann_json)
swarm_module(platform_social platform/social platform_outbox platform_files)
swarm_module(platform_attribution platform/attribution platform_outbox)

# Game: the crowd (game/) and the wall objects on top of it (track/)
swarm_module(game game engine_physics engine_anim engine_render)
swarm_module(track track game)

# Flow and services
swarm_module(services services engine_assets engine_ui platform_prefs platform_social platform_attribution platform_files)
swarm_module(flow flow services game engine_ui engine_input engine_assets)

# The program.
file(GLOB app_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/*.cpp")
list(FILTER app_sources EXCLUDE REGEX "/main\\.cpp$")
add_library(swarm_app STATIC ${app_sources})
target_link_libraries(swarm_app PUBLIC engine_assets engine_physics engine_anim engine_ui engine_render
  platform_files platform_outbox platform_social platform_attribution game track flow services)
target_compile_definitions(swarm_app PRIVATE SWARMCLIMB_ASSET_DIR="${SWARMCLIMB_ASSET_DIR}")
add_executable(swarmclimb app/main.cpp)
target_link_libraries(swarmclimb PRIVATE swarm_app)

# Tests.
swarm_module(swarm_test_support tests/support engine_assets GTest::gtest)
target_link_libraries(swarm_test_support PUBLIC platform_social platform_attribution)
swarm_tests(test_platform tests/platform platform_log
  platform_prefs platform_files platform_outbox platform_social platform_attribution)
swarm_tests(test_engine tests/engine engine_assets)
swarm_tests(test_physics tests/physics engine_physics)
swarm_tests(test_anim tests/anim engine_anim)
swarm_tests(test_input tests/input engine_input)
swarm_tests(test_ui tests/ui engine_ui)
swarm_tests(test_audio tests/audio engine_audio)
swarm_tests(test_render tests/render engine_render)
swarm_module(crowd_test_support tests/support/crowd swarm_app swarm_test_support)
swarm_tests(test_game tests/game crowd_test_support)
swarm_tests(test_track tests/track crowd_test_support)
swarm_tests(test_services tests/services services)
swarm_tests(test_flow tests/flow flow)
swarm_tests(test_app tests/app swarm_app nlohmann_json::nlohmann_json)
target_compile_definitions(test_app PRIVATE SWARMCLIMB_BINARY="$<TARGET_FILE:swarmclimb>" SWARMCLIMB_ASSETS="${SWARMCLIMB_ASSET_DIR}")
add_dependencies(test_app swarmclimb)
# The enemy ragdoll prefabs are made from the climber's by a script: they must be current.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME RagdollPrefabsAreCurrent COMMAND ${Python3_EXECUTABLE} scripts/ragdolls.py --check WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# Benchmarks: one program per file, each with the whole game at hand.
if(SWARMCLIMB_BENCH)
  file(GLOB bench_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/benchmarks/*.cpp")
  foreach(src ${bench_sources})
    get_filename_component(bench_name ${src} NAME_WE)
    add_executable(${bench_name} ${src})
    target_link_libraries(${bench_name} PRIVATE swarm_app benchmark::benchmark)
  endforeach()
  # bench_app times the real program.
  target_compile_definitions(bench_app PRIVATE SWARMCLIMB_BINARY="$<TARGET_FILE:swarmclimb>")
  add_dependencies(bench_app swarmclimb)
  # Merges the programs' figures into one table (not bench_*: ./bench runs those).
  add_executable(benchtable benchmarks/report/BenchTable.cpp)
  target_link_libraries(benchtable PRIVATE nlohmann_json::nlohmann_json)
endif()

# Fuzz targets (clang): scripts/fuzz.sh builds and runs them.
if(SWARMCLIMB_FUZZ)
  file(GLOB fuzz_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp")
  foreach(src ${fuzz_sources})
    get_filename_component(fuzz_name ${src} NAME_WE)
    add_executable(${fuzz_name} ${src})
    target_link_libraries(${fuzz_name} PRIVATE swarm_app)
    target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()

# Reliability: a driver that saves what the game saves, killed at random by the crash test.
add_executable(save_driver tests/crash/driver/SaveDriver.cpp)
target_link_libraries(save_driver PRIVATE platform_prefs platform_outbox platform_files)
swarm_tests(test_crash tests/crash platform_files SQLite::SQLite3 nlohmann_json::nlohmann_json)
target_compile_definitions(test_crash PRIVATE SAVE_DRIVER="$<TARGET_FILE:save_driver>")
add_dependencies(test_crash save_driver)
