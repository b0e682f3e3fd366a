# cmake -DKVNAMES=... -DKVCOMPLETE=... -DSHELL_NAME=bash|zsh|fish
#       -DTEMPLATE=... -DOUTPUT=... -P Write.cmake
#
# One of kvctl's shell completions: the equipment-type and connection names
# as kvnames writes them from wire/ (the dissector's generator), the rest by
# kvcomplete from kvctl's own tables.
foreach(which types connections)
  execute_process(COMMAND ${KVNAMES} words ${which}
                  OUTPUT_VARIABLE ${which} OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kvnames words ${which} failed: ${status}")
  endif()
endforeach()
execute_process(COMMAND ${KVCOMPLETE} ${SHELL_NAME} ${TEMPLATE} ${OUTPUT} "${types}" "${connections}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kvcomplete ${SHELL_NAME} failed: ${status}")
endif()
