# Two headless runs of the track sample with the same options must write the same play trace, byte for
# byte, and the trace must hold the sample's events. Run by CTest with -DJOBRUNNER=<exe> -DWORK=<folder>.
set(events trigger follower joystick removed jump rotate camera screenshot)
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/data-${run})
  execute_process(
    COMMAND ${JOBRUNNER} --headless --seconds 9.5 --data-dir ${WORK}/data-${run}
            --screenshots ${WORK}/shots --every 4 --trace ${WORK}/trace-${run}.jsonl
            --set dev.open_scene=TrackSample --set window.width=90 --set window.height=160
            --set render.samples=1
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${result}):\n${err}")
  endif()
endforeach()
file(READ ${WORK}/trace-a.jsonl a)
file(READ ${WORK}/trace-b.jsonl b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two identical runs wrote different traces: diff ${WORK}/trace-a.jsonl ${WORK}/trace-b.jsonl")
endif()
foreach(e IN LISTS events)
  string(FIND "${a}" "\"event\":\"${e}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace holds no '${e}' event: ${WORK}/trace-a.jsonl")
  endif()
endforeach()
string(LENGTH "${a}" size)
message(STATUS "identical traces of ${size} bytes")
