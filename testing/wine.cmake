# Starts and stops Wine around a Windows test run, as CTest fixtures:
#   cmake -D WINE=<wine> -D WINESERVER=<wineserver> -D ACTION=start|stop
#         -P wine.cmake
# start keeps one Wine server for the whole run and brings up the prefix
# and the processes that Wine starts on first use. Their output goes
# nowhere: they outlive the start, and whichever test started them would
# otherwise hold their output open, and last, until the run's end. stop
# ends the server and every Wine process with it.
if(ACTION STREQUAL "start")
  # The server needs its prefix's folder; wineboot fills it.
  if(DEFINED ENV{WINEPREFIX})
    file(MAKE_DIRECTORY $ENV{WINEPREFIX})
  else()
    file(MAKE_DIRECTORY $ENV{HOME}/.wine)
  endif()
  execute_process(COMMAND ${WINESERVER} --persistent
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null
                  RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(COMMAND ${WINE} wineboot --init
                    OUTPUT_FILE /dev/null ERROR_FILE /dev/null
                    RESULT_VARIABLE status)
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} --kill
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  execute_process(COMMAND ${WINESERVER} --wait RESULT_VARIABLE status
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  set(status 0)
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Wine did not ${ACTION}: ${status}")
endif()
