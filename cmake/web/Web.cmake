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
