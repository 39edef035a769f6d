# One short fuzz run for the test suite: the seed corpus is copied into a fresh folder of the
# build, so whatever the fuzzer adds or finds stays there and the repository is never written.
# cmake -DFUZZER=PROGRAM -DCORPUS=DIR -DREGRESSIONS=DIR -DDICT=FILE -DWORK=DIR -DSECONDS=N -DRUNS=N
#       -P smoke.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${CORPUS}/*)
if(NOT seeds)
  message(FATAL_ERROR "no seed inputs in ${CORPUS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
# Inputs that once found a fault are read as a second corpus; new inputs go to the first only.
set(dirs ${WORK}/corpus)
if(IS_DIRECTORY ${REGRESSIONS})
  list(APPEND dirs ${REGRESSIONS})
endif()
set(options)
if(EXISTS ${DICT})
  list(APPEND options -dict=${DICT})
endif()
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -runs=${RUNS} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/ ${options} ${dirs}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
string(REGEX MATCH "stat::number_of_executed_units: [0-9]+" executed "${out}")
if(NOT status EQUAL 0)
  message("${out}")
  message(FATAL_ERROR "the fuzzer found a fault (exit ${status}); its input is in ${WORK}/artifacts")
endif()
message("${executed}")
