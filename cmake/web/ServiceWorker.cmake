# Writes the service worker (sw.js) for the page folder WWW from TEMPLATE: every other file in
# the folder with its SHA-256, and a version made of them. Run by the web build after every
# file of the page is in place; the worker is rewritten only when a file changed, so an
# unchanged build keeps its worker and its cache.
#   cmake -DWWW=<folder> -DTEMPLATE=<sw.js.in> -P ServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${WWW} ${WWW}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(entries "")
set(all "")
foreach(f ${files})
  file(SHA256 ${WWW}/${f} digest)
  string(APPEND entries "  '${f}': '${digest}',\n")
  string(APPEND all "${f} ${digest}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 TT_WEB_VERSION)
string(REGEX REPLACE ",\n$" "" TT_WEB_FILES "${entries}")
configure_file(${TEMPLATE} ${WWW}/sw.js @ONLY)
