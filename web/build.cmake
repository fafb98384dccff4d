# The web build, included by the top-level CMakeLists.txt under Emscripten (the `web` preset): the
# engine, the game and the runner compiled to WebAssembly, and the page in web/. No tests, benchmarks
# or desktop window are built here; ./check drives the page from the default build's tests.

# The page's files are served from the virtual file system the data package fills.
set(HUNT_ASSETS_DIR "/assets")

# Clang 14 finds the coroutine traits of web/compat/coroutine under their old name, and says so.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Debian's emscripten ships a libc++ without <memory_resource>: web/compat has the part the engine uses.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)

# nlohmann-json is header-only; only its own folder goes on the include path, since the whole system
# include folder would put the host's C library in front of emscripten's.
find_path(HUNT_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_root ${CMAKE_BINARY_DIR}/third_party)
file(MAKE_DIRECTORY ${json_root})
file(CREATE_LINK ${HUNT_JSON_DIR}/nlohmann ${json_root}/nlohmann SYMBOLIC)
add_library(hunt_nlohmann_json INTERFACE)
target_include_directories(hunt_nlohmann_json SYSTEM INTERFACE ${json_root})
add_library(nlohmann_json::nlohmann_json ALIAS hunt_nlohmann_json)

add_subdirectory(engine)
add_subdirectory(game)
add_subdirectory(app)
# The page has no executable to find its data from: it reads the data package's folder.
target_compile_definitions(hunt_startup PRIVATE HUNT_ASSETS_DIR="${HUNT_ASSETS_DIR}")
add_subdirectory(paint)
add_subdirectory(web)
