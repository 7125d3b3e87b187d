# The soak: a headless play with dev.reload_at_end=1, which reopens the level at each end of it, checked for
# what a long play must keep: no error line; every lap starting with as many objects alive as the first one;
# resident memory at the lap starts after MEMORY_AFTER seconds of play growing by less than MEMORY_GROWTH_KB
# (from the log's `[soak]` lines: the trace holds only the objects, as it must be the same bytes each time);
# a save that reads. Run with -DJOBRUNNER=<exe> -DWORK=<folder> [-DSECONDS=60] [-DMEMORY_AFTER=60]
# [-DMEMORY_GROWTH_KB=1024, or -1 to report the growth only] [-DOPTIONS="--more --options"]. Prints the
# laps' figures.
if(NOT SECONDS)
  set(SECONDS 60)
endif()
if(NOT DEFINED MEMORY_AFTER)
  set(MEMORY_AFTER 60)
endif()
if(NOT MEMORY_GROWTH_KB)
  set(MEMORY_GROWTH_KB 1024)
endif()
separate_arguments(options UNIX_COMMAND "${OPTIONS}")

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${JOBRUNNER} --headless --seconds ${SECONDS} --data-dir ${WORK}/data --trace ${WORK}/trace.jsonl
          --set dev.reload_at_end=1 --set window.width=90 --set window.height=160 --set render.samples=1
          ${options}
  RESULT_VARIABLE result ERROR_FILE ${WORK}/log.txt OUTPUT_FILE ${WORK}/out.txt)
file(STRINGS ${WORK}/log.txt errors REGEX "\\[error\\]")
if(errors OR NOT result EQUAL 0)
  list(JOIN errors "\n" shown)
  message(FATAL_ERROR "the soak failed (${result}), see ${WORK}/log.txt:\n${shown}")
endif()

# Laps from the trace: {"t":..,"frame":..,"event":"lap","lap":N,"action":"start","objects":K}.
file(STRINGS ${WORK}/trace.jsonl laps REGEX "\"event\":\"lap\"")
set(first "")
set(starts "")
set(ended 0)
foreach(line IN LISTS laps)
  if(NOT line MATCHES "\"lap\":([0-9]+),\"action\":\"([a-z]+)\",\"objects\":([0-9]+)")
    message(FATAL_ERROR "unreadable lap line in ${WORK}/trace.jsonl: ${line}")
  endif()
  set(lap ${CMAKE_MATCH_1})
  set(objects ${CMAKE_MATCH_3})
  if(CMAKE_MATCH_2 STREQUAL "start")
    list(APPEND starts ${objects})
    if(first STREQUAL "")
      set(first ${objects})
    elseif(NOT objects EQUAL first)
      message(FATAL_ERROR "lap ${lap} starts with ${objects} objects alive, the first lap with ${first}: "
                          "something outlives its lap (${WORK}/trace.jsonl)")
    endif()
  else()
    math(EXPR ended "${ended} + 1")
  endif()
endforeach()
if(ended LESS 1)
  message(FATAL_ERROR "no lap ended in ${SECONDS} s of play: the level never reached its end (${WORK}/trace.jsonl)")
endif()

# Resident memory from the log: "[soak] lap N start at T s: K objects alive, resident memory M kB". The base
# is the first lap start at or after MEMORY_AFTER seconds of play; a run no longer than that measures from
# the second lap's start, after the first lap has warmed every cache.
file(STRINGS ${WORK}/log.txt memory REGEX "\\[soak\\] lap [0-9]+ start")
set(base "")
set(baseAt 0)
set(most 0)
set(index 0)
foreach(line IN LISTS memory)
  if(NOT line MATCHES "lap ([0-9]+) start at ([0-9.e+-]+) s: [0-9]+ objects alive, resident memory (-?[0-9]+) kB")
    message(FATAL_ERROR "unreadable lap line in ${WORK}/log.txt: ${line}")
  endif()
  math(EXPR index "${index} + 1")
  if(base STREQUAL "")
    if(SECONDS GREATER MEMORY_AFTER AND CMAKE_MATCH_2 LESS MEMORY_AFTER)
      continue()
    elseif(NOT SECONDS GREATER MEMORY_AFTER AND index LESS 2)
      continue()
    endif()
    set(base ${CMAKE_MATCH_3})
    set(baseAt ${CMAKE_MATCH_2})
  endif()
  if(CMAKE_MATCH_3 GREATER most)
    set(most ${CMAKE_MATCH_3})
  endif()
endforeach()
if(base STREQUAL "" OR base LESS 0)
  message(FATAL_ERROR "no lap start to measure resident memory from in the soak's log (${WORK}/log.txt)")
endif()
math(EXPR growth "${most} - ${base}")
if(MEMORY_GROWTH_KB GREATER -1 AND NOT growth LESS MEMORY_GROWTH_KB)
  message(FATAL_ERROR "resident memory grew by ${growth} kB after ${baseAt} s (from ${base} kB to ${most} kB), "
                      "the limit is ${MEMORY_GROWTH_KB} kB (${WORK}/log.txt)")
endif()

execute_process(COMMAND ${JOBRUNNER} --data-dir ${WORK}/data save show
                RESULT_VARIABLE shown OUTPUT_QUIET ERROR_VARIABLE showError)
if(NOT shown EQUAL 0)
  message(FATAL_ERROR "the save after the soak does not read: ${showError}")
endif()

list(LENGTH starts count)
message(STATUS "${count} laps begun, ${ended} ended in ${SECONDS} s; every lap starts with ${first} objects; "
               "resident memory ${base} kB at ${baseAt} s, at most ${most} kB after (+${growth} kB); the save reads")
