# The web build's packages: the same targets the desktop build finds, made from the wasm
# libraries scripts/web-deps.sh built from Debian's sources (TT_WEB_DEPS lists their folders),
# emscripten's own OpenAL and WebGL 2, and the header-only packages from the system.
set(TT_WEB_DEPS "" CACHE STRING "The wasm libraries' folders (the last line of scripts/web-deps.sh)")

function(tt_web_prefix var pkg)
  foreach(dir ${TT_WEB_DEPS})
    get_filename_component(name ${dir} NAME)
    if(name MATCHES "^${pkg}-" AND EXISTS ${dir}/.built)
      set(${var} ${dir} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no wasm ${pkg} in TT_WEB_DEPS (pass the last line of scripts/web-deps.sh)")
endfunction()

tt_web_prefix(tt_sdl2 libsdl2)
tt_web_prefix(tt_bullet_dir bullet)
tt_web_prefix(tt_freetype freetype)
tt_web_prefix(tt_sqlite sqlite3)

# The header-only packages: only their own folders, never the host's /usr/include whole
# (its C library headers would shadow emscripten's).
set(tt_web_headers ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${tt_web_headers})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "missing headers /usr/include/${dir} (run scripts/install-deps.sh)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${tt_web_headers}/${dir} SYMBOLIC)
endforeach()

function(tt_web_target name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS;OPTIONS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDES})
    set_property(TARGET ${name} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${W_INCLUDES})
  endif()
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${W_LIBS})
  set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_OPTIONS ${W_OPTIONS})
  set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${W_LINK_OPTIONS})
endfunction()

tt_web_target(PkgConfig::SDL2 INCLUDES ${tt_sdl2}/include/SDL2 ${tt_sdl2}/include
              LIBS ${tt_sdl2}/lib/libSDL2.a)
# GLES 3 through WebGL 2: emscripten's own headers; no loader.
tt_web_target(PkgConfig::EPOXY LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
tt_web_target(PkgConfig::OPENAL LIBS openal)
tt_web_target(PkgConfig::FREETYPE INCLUDES ${tt_freetype}/include/freetype2
              LIBS ${tt_freetype}/lib/libfreetype.a)
tt_web_target(PkgConfig::SQLITE3 INCLUDES ${tt_sqlite}/include LIBS ${tt_sqlite}/lib/libsqlite3.a)
# No curl: remote values and the network services go through the browser's fetch.
tt_web_target(PkgConfig::CURL)
tt_web_target(glm::glm INCLUDES ${tt_web_headers})
tt_web_target(nlohmann_json::nlohmann_json INCLUDES ${tt_web_headers})
add_library(tt_bullet INTERFACE)
target_include_directories(tt_bullet SYSTEM INTERFACE ${tt_bullet_dir}/include/bullet)
target_link_libraries(tt_bullet INTERFACE ${tt_bullet_dir}/lib/libBulletDynamics.a
  ${tt_bullet_dir}/lib/libBulletCollision.a ${tt_bullet_dir}/lib/libLinearMath.a)
add_library(tt_stb INTERFACE)
target_include_directories(tt_stb SYSTEM INTERFACE ${tt_web_headers}/stb)

# No threads on the web (no SharedArrayBuffer without cross-origin isolation): what runs on
# workers on the desktop runs as main-loop work there. Threads::Threads is an empty target
# so the libraries link alike.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# What this libc++ lacks (<coroutine>) comes from the web compatibility headers.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
# The game reports failures as exceptions (JSON parsing among them): catch them in wasm too.
add_compile_options(-fexceptions)
