# plankrun_add_subdirs(): add every direct subfolder that has a CMakeLists.txt,
# in name order, so that a new kit family or test area never edits a shared list.
function(plankrun_add_subdirs)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(dir ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt
       AND NOT dir STREQUAL "support")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
