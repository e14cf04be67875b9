# The desktop runner `tarvelo`: a library of its testable parts (tarvelo/) and the program.
find_package(SDL2 REQUIRED)
find_package(jsoncpp CONFIG REQUIRED)

# Where the runner looks for the resource pack when --resources is not given.
set(TARVELO_PACK_DIR "${PROJECT_BINARY_DIR}/resources/pack" CACHE PATH "Default resource pack of the desktop runner")

file(GLOB TARVELO_DESKTOP_RUNNER_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/tarvelo/*.cpp")
tarvelo_add_library(tarvelo_desktop_runner
  SOURCES ${TARVELO_DESKTOP_RUNNER_SOURCES}
  LIBS tarvelo_startup tarvelo_profile tarvelo_app tarvelo_engine tarvelo_engine_render tarvelo_engine_controls
       tarvelo_scenekit tarvelo_host tarvelo_host_desktop tarvelo_net tarvelo_service tarvelo_images tarvelo_sync
       JsonCpp::JsonCpp SDL2::SDL2)
target_include_directories(tarvelo_desktop_runner PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_compile_definitions(tarvelo_desktop_runner PRIVATE TARVELO_DEFAULT_PACK="${TARVELO_PACK_DIR}")

add_executable(tarvelo_desktop "${CMAKE_CURRENT_LIST_DIR}/tarvelo_main.cpp")
set_target_properties(tarvelo_desktop PROPERTIES OUTPUT_NAME tarvelo
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/bin")
target_compile_options(tarvelo_desktop PRIVATE ${TARVELO_WARNINGS})
target_link_libraries(tarvelo_desktop PRIVATE tarvelo_desktop_runner)
