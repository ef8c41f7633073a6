# The libraries of the browser build, as scripts/web leaves them in STARVANE_WEB_DEPS: SDL2 and
# FreeType built from their Debian sources, SQLite's amalgamation generated from its Debian source,
# ImGui's sources, and the header-only libraries the desktop build takes from the system.
if(NOT STARVANE_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs -DSTARVANE_WEB_DEPS=<folder>: run scripts/web")
endif()
set(deps ${STARVANE_WEB_DEPS})
enable_language(C)  # SQLite

# The page's game code is built at -O2, not -O3: the bot's steps ran a few percent faster in the
# browser over long runs (less inlining, less code to compile before the hot functions run at full
# speed) and the module is smaller. The link (the module's optimiser) follows the same level.
foreach(lang C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()

# SQLite for the save, as on the desktop. One thread and exclusive locking: the page is the file's
# only user, and with the lock held the write-ahead log keeps its index in memory instead of the
# shared-memory file the browser's file system cannot map.
add_library(web_sqlite STATIC ${deps}/sqlite-gen/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${deps}/sqlite-gen)
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_DEFAULT_LOCKING_MODE=1
                                              SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
# Built for size: the store runs at a commit, not in a step, and a smaller module is less for the
# browser to fetch and compile before the first frame.
target_compile_options(web_sqlite PRIVATE -w -Os)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${deps}/include)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
# No worker threads in the page: what runs on one at the desktop runs inline (src/web/README note).
add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)

# libc++ 14 lacks the floating-point conversions of <charconv>; the shim gives them, for the game
# and its tests alike, before any other header.
string(APPEND CMAKE_CXX_FLAGS " -include ${PROJECT_SOURCE_DIR}/src/web/LibcxxShim.h")
