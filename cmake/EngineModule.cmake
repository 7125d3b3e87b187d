# One engine module = one folder engine/<name> = one static library engine_<name>.
#
#   jobrunner_engine_module(<name>
#     SOURCES   a.cpp b.cpp ...          the folder's sources
#     DEPENDS   core math ...            engine modules its headers include (linked PUBLIC)
#     PRIVATE_DEPENDS ...                engine modules only its sources include
#     PUBLIC_LIBS  ...                   outside libraries its headers need (glm for math)
#     PRIVATE_LIBS ...                   outside libraries only its sources use (SDL2::SDL2, Bullet, ...)
#   )
#
# The layering is a build error, not a habit: a module sees the headers of its own folder and of the modules
# it links, and nothing else. Each module publishes its folder through a directory of its own in the build
# tree (build/<preset>/include/engine_<name>/engine/<name> -> engine/<name>), so `#include "engine/ui/X.h"`
# from a module that does not link engine_ui fails to compile. Outside headers that every target can see
# (OpenGL, OpenSSL, the JSON library, all in /usr/include) are held by the `layering` test instead
# (cmake/CheckLayering.cmake).
#
# Every module joins the aggregate target `engine`, which the game, the app and the tests link.
function(jobrunner_engine_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(target engine_${name})
  add_library(${target} STATIC ${M_SOURCES})
  jobrunner_publish_folder(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} engine/${name})
  target_compile_definitions(${target} PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
  foreach(dep IN LISTS M_DEPENDS)
    target_link_libraries(${target} PUBLIC engine_${dep})
  endforeach()
  foreach(dep IN LISTS M_PRIVATE_DEPENDS)
    target_link_libraries(${target} PRIVATE engine_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  jobrunner_warnings(${target})

  set_property(GLOBAL APPEND PROPERTY JOBRUNNER_ENGINE_MODULES ${name})
  set_property(GLOBAL PROPERTY JOBRUNNER_ENGINE_MODULE_DEPS_${name} ${M_DEPENDS} ${M_PRIVATE_DEPENDS})
endfunction()

# Lets `target` include the files of `folder` as "<as>/X.h", and nothing else of the source tree: a link
# build/<preset>/include/<target>/<as> -> folder, on the target's include path.
function(jobrunner_publish_folder target scope folder as)
  set(inc ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${inc}/${as} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${inc}/${as})
    file(CREATE_LINK ${folder} ${inc}/${as} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${inc})
endfunction()

# Adds every folder of `dir` that has a CMakeLists.txt, in name order: adding a module or a test folder is
# making the folder, nothing else.
function(jobrunner_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# After every module is declared: a dependency on a module that does not exist is a configure error (it would
# otherwise become a bare `-lengine_x` at link time), and `engine` links them all.
function(jobrunner_finish_engine_modules)
  get_property(modules GLOBAL PROPERTY JOBRUNNER_ENGINE_MODULES)
  foreach(m IN LISTS modules)
    get_property(deps GLOBAL PROPERTY JOBRUNNER_ENGINE_MODULE_DEPS_${m})
    foreach(d IN LISTS deps)
      if(NOT TARGET engine_${d})
        message(FATAL_ERROR "engine/${m} depends on engine/${d}, which is not a module")
      endif()
    endforeach()
    target_link_libraries(engine INTERFACE engine_${m})
  endforeach()
endfunction()
