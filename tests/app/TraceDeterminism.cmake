# Two headless runs with the same options must write the same play trace, byte for byte, and the trace must
# hold the events the play is known for. Run by CTest with -DJOBRUNNER=<exe> -DWORK=<folder>, and for a
# play other than the track sample's -DOPTIONS="<jobrunner options>" -DEVENTS="<event names>".
if(NOT DEFINED OPTIONS)
  set(OPTIONS "--seconds 9.5 --screenshots ${WORK}/shots --every 4 --set dev.open_scene=TrackSample")
  set(EVENTS "trigger follower joystick removed jump rotate camera screenshot")
endif()
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
separate_arguments(events UNIX_COMMAND "${EVENTS}")
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/data-${run})
  execute_process(
    COMMAND ${JOBRUNNER} --headless --data-dir ${WORK}/data-${run} --trace ${WORK}/trace-${run}.jsonl
            --set window.width=90 --set window.height=160 --set render.samples=1 ${options}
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
