# Plays the shipped level headless and undrawn with the default autoplay for 120 s of game time and checks
# that its trace shows every outcome. -DGAME=<jobrunner> -DWORK=<folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --no-render --autoplay --seconds 120 --data-dir ${WORK}/data
                        --trace ${WORK}/trace.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the autoplay run failed (${rc}):\n${err}")
endif()
file(STRINGS ${WORK}/trace.jsonl stations REGEX "\"event\":\"station\"")
string(JOIN "\n" shown ${stations})
# What 120 s of the default policy must show, each as a piece of a `station` line.
set(wanted
  "\"kind\":\"Artist\",[^\n]*\"outcome\":\"success\""
  "\"kind\":\"Chef\",[^\n]*\"outcome\":\"success\""
  "\"kind\":\"Doctor\",[^\n]*\"outcome\":\"success\""
  "\"kind\":\"Worker\",[^\n]*\"outcome\":\"success\""
  "\"outcome\":\"failure\""
  "\"outcome\":\"refused\""
  "\"kind\":\"Boxer\",[^\n]*\"outcome\":\"beaten\""
  "\"kind\":\"Boxer\",[^\n]*\"outcome\":\"hit\"")
foreach(piece IN LISTS wanted)
  if(NOT shown MATCHES "${piece}")
    message(FATAL_ERROR "no station contact matching ${piece}; the contacts were:\n${shown}")
  endif()
endforeach()
# A hit character is restarted from its boxer's point; failures let figures loose; crates break.
foreach(event "\"event\":\"follower\"[^\n]*\"action\":\"restart\"" "\"event\":\"ragdoll\"[^\n]*\"action\":\"active\""
              "\"event\":\"ragdoll\"[^\n]*\"action\":\"falled\"" "\"event\":\"shatter\""
              "\"event\":\"follower\"[^\n]*\"action\":\"end\"")
  file(STRINGS ${WORK}/trace.jsonl found REGEX "${event}")
  if(NOT found)
    message(FATAL_ERROR "the trace shows no line matching ${event}")
  endif()
endforeach()
list(LENGTH stations n)
message(STATUS "${n} station contacts, every outcome shown")
