# The `layering` test: outside headers that every target can see (they live in /usr/include) may only be
# included by the modules that own that library. Engine modules among themselves are held by the build (see
# EngineModule.cmake); this covers the rest. Run as `cmake -DROOT=<source dir> -P CheckLayering.cmake`.
#
# Each rule: a name, a regular expression on the included path, and the folders allowed to include it.
set(rules
  "OpenGL|^(GL|GLES2|GLES3|EGL|KHR)/|^glcorearb|engine/render/ engine/platform/"
  "SDL|^SDL|engine/render/ engine/audio/ engine/platform/"
  "SDL_mixer|^SDL_mixer|engine/audio/"
  "Bullet|^(bt[A-Z]|LinearMath/|BulletCollision/|BulletDynamics/|BulletSoftBody/|BulletInverseDynamics/)|engine/physics/"
  "the JSON library|^nlohmann/|engine/io/ game/data/"
  "OpenSSL|^openssl/|engine/io/ game/data/"
  "stb|^stb_|engine/render/"
  "the browser's API|^emscripten|engine/platform/"
  "the game|^game/|game/ app/"
)

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/game/*.h
     ${ROOT}/game/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
set(failures 0)
foreach(f IN LISTS files)
  file(STRINGS ${ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    foreach(rule IN LISTS rules)
      string(REPLACE "|" ";" parts "${rule}")
      list(GET parts 0 what)
      list(LENGTH parts n)
      math(EXPR last "${n} - 1")
      list(GET parts ${last} allowed)
      list(REMOVE_AT parts 0 ${last})
      string(REPLACE ";" "|" pattern "${parts}")
      if(header MATCHES "${pattern}")
        set(ok FALSE)
        string(REPLACE " " ";" allowed "${allowed}")
        foreach(prefix IN LISTS allowed)
          string(FIND "${f}" "${prefix}" at)
          if(at EQUAL 0)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          string(REPLACE ";" " " where "${allowed}")
          message("${f}: includes <${header}>: ${what} belongs to ${where}")
          math(EXPR failures "${failures} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) break the layering (README, Architecture)")
endif()
message("layering: every outside header is included only where it belongs")
