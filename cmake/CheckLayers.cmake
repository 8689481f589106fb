# The layer check of one library, run at build time by tt_module (cmake -DCONFIG=... -P):
# every quoted include that names a file under src/ must lie in the library's own folders
# or in those of the libraries it depends on, so includes only ever run down the layers.
# CONFIG sets TT_NAME, TT_SRC (the src/ folder), TT_ALLOWED (folders, relative to src/),
# TT_FILES (the sources and headers to read) and TT_STAMP (written when all is well).
include(${CONFIG})
set(bad "")
foreach(f IN LISTS TT_FILES)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    if(NOT EXISTS ${TT_SRC}/${inc})
      continue()  # not one of the game's or engine's files
    endif()
    set(ok FALSE)
    foreach(dir IN LISTS TT_ALLOWED)
      string(FIND "${inc}" "${dir}/" at)
      if(at EQUAL 0)
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      file(RELATIVE_PATH rel ${TT_SRC} ${f})
      string(APPEND bad "\n  src/${rel} includes \"${inc}\"")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" " " allowed "${TT_ALLOWED}")
  message(FATAL_ERROR "${TT_NAME} may include only from ${allowed}; these reach up or across:${bad}")
endif()
file(WRITE ${TT_STAMP} "")
