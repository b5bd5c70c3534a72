# Adds every direct sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so that a new test, tool or benchmark folder needs no edit of its parent.
macro(orvo_add_child_folders)
  file(GLOB _orvo_children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _orvo_children)
  foreach(_orvo_child IN LISTS _orvo_children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_orvo_child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_orvo_child}/CMakeLists.txt")
      add_subdirectory(${_orvo_child})
    endif()
  endforeach()
endmacro()
