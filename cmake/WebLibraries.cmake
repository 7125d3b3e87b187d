# The outside libraries of the web build (included by the top-level CMakeLists.txt under Emscripten).
#
# emcc compiles against its own sysroot, so no folder of the host's /usr/include may reach its command line:
# the host's C library and SDL headers would shadow the sysroot's. So:
#   - the header-only libraries (GLM, the JSON library, stb, the OpenGL API header) are published through
#     folders of links in the build tree that hold just them;
#   - GoogleTest is built from Debian's sources (/usr/src/googletest) with emcc;
#   - SDL2, SDL2_mixer (with libvorbis and libogg) and Bullet come from the cache that scripts/web-deps fills
#     (JOBRUNNER_WEB_LIBS);
#   - stb's truetype and image-writer implementations, which the desktop links from Debian's libstb, are
#     compiled here.
# Each is offered under the target name the desktop's find_package/pkg_check_modules gives it
# (glm::glm, SDL2::SDL2, PkgConfig::BULLET, ...), so the modules link the same names on both.

# The code catches exceptions (bad files, bad JSON): emcc's default would abort on the first throw instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its library has C++20 coroutines under their older, experimental names (engine/platform/Coroutine.h), which
# the compiler accepts with a note that they will go.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(JOBRUNNER_WEB_LIBS "$ENV{HOME}/.cache/jobrunner-web" CACHE PATH
    "Where scripts/web-deps put SDL2, SDL2_mixer, libvorbis, libogg and Bullet built for WebAssembly")

# The newest cached build of a Debian source package (made the way `recipe` names, when given), or a
# configure error that says what to run.
function(jobrunner_web_library out package)
  set(recipe "${ARGN}")
  if(recipe)
    file(GLOB found LIST_DIRECTORIES true "${JOBRUNNER_WEB_LIBS}/${package}-[0-9]*-${recipe}")
  else()
    file(GLOB found LIST_DIRECTORIES true "${JOBRUNNER_WEB_LIBS}/${package}-[0-9]*[0-9]")
  endif()
  set(done "")
  foreach(dir IN LISTS found)
    if(EXISTS "${dir}/.done")
      list(APPEND done "${dir}")
    endif()
  endforeach()
  if(NOT done)
    message(FATAL_ERROR "web build: no ${package} built for WebAssembly in ${JOBRUNNER_WEB_LIBS}; "
                        "run scripts/web-deps first (or set JOBRUNNER_WEB_LIBS to its cache)")
  endif()
  list(SORT done COMPARE NATURAL ORDER DESCENDING)
  list(GET done 0 newest)
  set(${out} "${newest}" PARENT_SCOPE)
endfunction()

# An interface target `name` whose include folder holds links to the given host headers/folders only.
function(jobrunner_web_headers name)
  cmake_parse_arguments(H "" "" "LINKS" ${ARGN})
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(inc "${PROJECT_BINARY_DIR}/web-headers/${folder}")
  foreach(item IN LISTS H_LINKS)
    # "as=path": the link's name inside the folder, and what it points to.
    string(REPLACE "=" ";" pair "${item}")
    list(GET pair 0 as)
    list(GET pair 1 target)
    if(NOT EXISTS "${target}")
      message(FATAL_ERROR "web build: ${target} is missing (scripts/install-deps installs it)")
    endif()
    get_filename_component(parent "${inc}/${as}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${inc}/${as}")
      file(CREATE_LINK "${target}" "${inc}/${as}" SYMBOLIC)
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${inc}")
endfunction()

jobrunner_web_headers(glm::glm LINKS glm=/usr/include/glm)
jobrunner_web_headers(nlohmann_json::nlohmann_json LINKS nlohmann=/usr/include/nlohmann)
# The OpenGL API header gives the renderer its function-pointer types; WebGL2 serves the same functions.
jobrunner_web_headers(jobrunner_web_glapi LINKS GL/glcorearb.h=/usr/include/GL/glcorearb.h)
jobrunner_web_headers(jobrunner_web_stb_headers
  LINKS stb_truetype.h=/usr/include/stb/stb_truetype.h stb_image_write.h=/usr/include/stb/stb_image_write.h
        stb_image.h=/usr/include/stb/stb_image.h)
set(glm_FOUND TRUE)
set(nlohmann_json_FOUND TRUE)

# Debian's libstb, for the web: the implementations the desktop links from it (the engine keeps a private
# PNG-only image reader of its own; the tests read captures back with the shared one).
set(stb_source "${PROJECT_BINARY_DIR}/web-headers/stb_implementations.cpp")
file(WRITE "${stb_source}.in"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n")
configure_file("${stb_source}.in" "${stb_source}" COPYONLY)
add_library(jobrunner_web_stb STATIC "${stb_source}")
target_link_libraries(jobrunner_web_stb PUBLIC jobrunner_web_stb_headers)
add_library(PkgConfig::STB ALIAS jobrunner_web_stb)

jobrunner_web_library(sdl_dir libsdl2)
jobrunner_web_library(mixer_dir libsdl2-mixer vorbisfile)
jobrunner_web_library(ogg_dir libogg)
jobrunner_web_library(vorbis_dir libvorbis)
jobrunner_web_library(bullet_dir bullet)
message(STATUS "web build: ${sdl_dir}, ${mixer_dir}, ${vorbis_dir}, ${ogg_dir}, ${bullet_dir}")

add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES
  IMPORTED_LOCATION "${sdl_dir}/lib/libSDL2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${sdl_dir}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "jobrunner_web_glapi")

set(mixer_js_helpers "${PROJECT_BINARY_DIR}/web-headers/mixer-js-helpers.json")
file(WRITE "${mixer_js_helpers}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_library(PkgConfig::SDL2_MIXER STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES
  IMPORTED_LOCATION "${mixer_dir}/lib/libSDL2_mixer.a"
  INTERFACE_INCLUDE_DIRECTORIES "${mixer_dir}/include/SDL2"
  # OGG through libvorbisfile, as on the desktop.
  INTERFACE_LINK_LIBRARIES "SDL2::SDL2;${vorbis_dir}/lib/libvorbisfile.a;${vorbis_dir}/lib/libvorbis.a;${ogg_dir}/lib/libogg.a"
  # Its audio start-up calls these JavaScript helpers, which the linker must keep. The list goes through a
  # file: its '$' would not survive the build tool and the shell.
  INTERFACE_LINK_OPTIONS "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${mixer_js_helpers}")

add_library(jobrunner_web_linearmath STATIC IMPORTED GLOBAL)
set_target_properties(jobrunner_web_linearmath PROPERTIES IMPORTED_LOCATION "${bullet_dir}/lib/libLinearMath.a")
add_library(jobrunner_web_bulletcollision STATIC IMPORTED GLOBAL)
set_target_properties(jobrunner_web_bulletcollision PROPERTIES
  IMPORTED_LOCATION "${bullet_dir}/lib/libBulletCollision.a" INTERFACE_LINK_LIBRARIES jobrunner_web_linearmath)
add_library(PkgConfig::BULLET STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::BULLET PROPERTIES
  IMPORTED_LOCATION "${bullet_dir}/lib/libBulletDynamics.a"
  INTERFACE_INCLUDE_DIRECTORIES "${bullet_dir}/include/bullet"
  INTERFACE_LINK_LIBRARIES jobrunner_web_bulletcollision)

# GoogleTest from Debian's sources, single-threaded like the rest of the web build.
if(JOBRUNNER_BUILD_TESTS)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "web build: /usr/src/googletest is missing (package googletest)")
  endif()
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  # googletest names its targets GTest::gtest and GTest::gtest_main itself.
endif()
