# Runs the desktop runner headless on a scenario in a fresh folder, then checks what it left there:
#   -DRUNNER=... -DSCENARIO=... -DWORKDIR=... -DEXPECT="file|text;file|text;..."
# Each expectation names an output file that must exist and, when text is given, contain it.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(
  COMMAND "${RUNNER}" --headless --script "${SCENARIO}" --data "${WORKDIR}/data" --host-log "${WORKDIR}/host.log"
  WORKING_DIRECTORY "${WORKDIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the runner failed (${status}): ${out}${err}")
endif()
foreach(expectation IN LISTS EXPECT)
  string(REPLACE "|" ";" parts "${expectation}")
  list(GET parts 0 name)
  if(NOT EXISTS "${WORKDIR}/${name}")
    message(FATAL_ERROR "${name} was not written")
  endif()
  list(LENGTH parts n)
  if(n GREATER 1)
    list(GET parts 1 text)
    file(READ "${WORKDIR}/${name}" content)
    string(FIND "${content}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name} lacks '${text}'")
    endif()
  endif()
endforeach()
