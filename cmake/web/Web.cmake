# The web game: build/web/www holds the page (index.html), its script, the wasm and the packed
# assets, ready for any static host. The assets are the desktop build's (TT_WEB_ASSETS): its
# tools generate the sounds and the packs, which a wasm build cannot run.
set(TT_WEB_ASSETS "" CACHE PATH "A desktop build's staged assets folder (build/release/assets)")
if(NOT TT_WEB_ASSETS OR NOT EXISTS ${TT_WEB_ASSETS}/Fonts)
  message(FATAL_ERROR "TT_WEB_ASSETS must name a desktop build's assets folder (./run web builds one)")
endif()
set(tt_www ${PROJECT_BINARY_DIR}/www)
set_target_properties(trinket-tray PROPERTIES
  OUTPUT_NAME index SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${tt_www})
target_link_options(trinket-tray PRIVATE
  "SHELL:--preload-file ${TT_WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config@/config"
  -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  # The frame loop stays a loop: each frame's present waits for the browser's next
  # animation frame (engine/window), which Asyncify turns into a return to the browser.
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1 -sENVIRONMENT=web -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/rename-fix.js"
  # malloc for texts handed from JS (the fetch).
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
set_property(TARGET trinket-tray APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web/rename-fix.js)
# The page itself is a plain file that loads index.js.
add_custom_target(tt_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/cmake/web/index.html ${tt_www}/index.html)
add_dependencies(tt_web_page trinket-tray)

# The save folder and the page's life (cmake/web/saves.js, built into index.js ahead of the
# game): IndexedDB at /data, copied out after each change; hidden is the background. The page
# calls the game's side by name, which nothing in the game references, so the linker is told.
target_link_options(trinket-tray PRIVATE "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/web/saves.js"
  -Wl,-u,tt_page_hidden -Wl,-u,tt_saves_copied -Wl,-u,tt_saves_changed)
set_property(TARGET trinket-tray APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/web/saves.js)

# Installable and offline: the manifest, the icon at the two sizes home screens ask for (drawn
# by the desktop build's icon tool, TT_WEB_ICON_TOOL, beside TT_WEB_ASSETS unless named), and
# the service worker, written last with every file of the page and its digest
# (cmake/web/ServiceWorker.cmake). A target that adds a file to the page folder makes
# tt_web_offline depend on it, so the worker lists it.
get_filename_component(tt_release_dir ${TT_WEB_ASSETS} DIRECTORY)
set(TT_WEB_ICON_TOOL ${tt_release_dir}/tools/tt_icon CACHE FILEPATH "The desktop build's icon tool (tt_icon)")
if(NOT EXISTS ${TT_WEB_ICON_TOOL})
  message(FATAL_ERROR "TT_WEB_ICON_TOOL must name the desktop build's tt_icon (./run web builds it)")
endif()
add_custom_command(
  OUTPUT ${tt_www}/icon-192.png ${tt_www}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tt_www}
  COMMAND ${TT_WEB_ICON_TOOL} ${tt_www}/icon-192.png 192
  COMMAND ${TT_WEB_ICON_TOOL} ${tt_www}/icon-512.png 512
  DEPENDS ${TT_WEB_ICON_TOOL}
  COMMENT "Drawing the web icons"
  VERBATIM)
add_custom_target(tt_web_install ALL
  DEPENDS ${tt_www}/icon-192.png ${tt_www}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/cmake/web/manifest.webmanifest
          ${tt_www}/manifest.webmanifest)
add_custom_target(tt_web_offline ALL
  COMMAND ${CMAKE_COMMAND} -DWWW=${tt_www} -DTEMPLATE=${PROJECT_SOURCE_DIR}/cmake/web/sw.js.in
          -P ${PROJECT_SOURCE_DIR}/cmake/web/ServiceWorker.cmake
  COMMENT "Writing the service worker")
add_dependencies(tt_web_offline trinket-tray tt_web_page tt_web_install)
