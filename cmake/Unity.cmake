# Unity builds: the files of a target are compiled in batches, each batch as one translation unit,
# so the standard, JSON and googletest templates every file instantiates are parsed, instantiated and
# optimised once per batch instead of once per file. File-local names must therefore be distinct
# across a target's files. A batch of VORN_UNITY_BATCH_SIZE files keeps four jobs busy on the larger
# targets; larger batches save little more and make an edit rebuild more.
option(VORN_UNITY_BUILD "Compile each target's files in batches (unity build)" ON)
set(VORN_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch")
if(VORN_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VORN_UNITY_BATCH_SIZE})
endif()
