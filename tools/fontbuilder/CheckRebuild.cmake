# Builds the stroke font from the package's source and compares it with the
# committed file, byte for byte.
file(REMOVE ${OUTPUT})
if(NOT EXISTS ${SOURCE})
  message(FATAL_ERROR "${SOURCE} is missing: install hershey-fonts-data (scripts/setup-deps)")
endif()
execute_process(COMMAND ${BUILDER} --source ${SOURCE} --output ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fontbuilder failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from the font built from ${SOURCE}")
endif()
