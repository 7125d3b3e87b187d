# Runs the game headless on the shipped level and checks its play trace. -DGAME=<jobrunner> -DWORK=<folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A small surface without edge smoothing: the play is the same at any size, and drawing is most of the cost.
execute_process(COMMAND ${GAME} --headless --seconds 5 --data-dir ${WORK}/data --trace ${WORK}/trace.jsonl
                        --set window.width=180 --set window.height=320 --set render.samples=1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless run failed (${rc}):\n${err}")
endif()
file(STRINGS ${WORK}/trace.jsonl gates REGEX "\"event\":\"gate\"")
file(STRINGS ${WORK}/trace.jsonl takes REGEX "\"event\":\"tool\".*\"action\":\"take\"")
file(STRINGS ${WORK}/trace.jsonl upgrades REGEX "\"event\":\"tool\".*\"action\":\"upgrade\"")
foreach(what gates takes upgrades)
  list(LENGTH ${what} n)
  if(n EQUAL 0)
    message(FATAL_ERROR "the trace of the shipped level shows no ${what}; it has:\n${gates}\n${takes}")
  endif()
  message(STATUS "${what}: ${n}")
endforeach()
