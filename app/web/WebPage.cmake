# The game as a web page (included by app/CMakeLists.txt under Emscripten). Everything the browser loads lands
# in <build>/site: index.html (the phone-first page), jobrunner.js, jobrunner.wasm and jobrunner.data, the
# assets packed to be found at /assets. scripts/web-serve serves that folder.
set(JOBRUNNER_SITE_DIR ${PROJECT_BINARY_DIR}/site CACHE INTERNAL "where the web build's page is put together")
set_target_properties(jobrunner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${JOBRUNNER_SITE_DIR})
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${JOBRUNNER_ASSETS_DIR}/*)
target_link_options(jobrunner PRIVATE
  "SHELL:--preload-file ${JOBRUNNER_ASSETS_DIR}@/assets"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js"
  "SHELL:-s ENVIRONMENT=web")
set_property(TARGET jobrunner APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js ${web_assets})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${JOBRUNNER_SITE_DIR}/index.html COPYONLY)
