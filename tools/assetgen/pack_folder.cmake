# Packs every file of FOLDER into the archive OUT, in sorted name order, with sk-pack.
# cmake -DPACK=sk-pack -DWORD_KEY=W -DPOSITION_KEY=P -DFOLDER=DIR -DOUT=ARCHIVE -P pack_folder.cmake
file(GLOB entries LIST_DIRECTORIES false "${FOLDER}/*")
if(NOT entries)
  message(FATAL_ERROR "nothing to pack in ${FOLDER}")
endif()
list(SORT entries)
execute_process(
  COMMAND ${PACK} --word-key ${WORD_KEY} --position-key ${POSITION_KEY} --out ${OUT} ${entries}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sk-pack failed (${rc})")
endif()
