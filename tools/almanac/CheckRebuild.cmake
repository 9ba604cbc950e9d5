# Builds the declination tables afresh and compares them with the committed
# file, byte for byte.
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${BUILDER} --output ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "almanac failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} differs from the tables built by tools/almanac")
endif()
