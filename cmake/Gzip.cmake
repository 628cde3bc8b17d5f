# cmake -DIN=FILE -DOUT=FILE.gz -P Gzip.cmake: compresses as the distribution does (gzip -9n).
execute_process(COMMAND gzip -9n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "gzip ${IN}: ${status}")
endif()
