# Adds every subfolder of the current folder that has a CMakeLists.txt.
# BUSLINE_ONLY (a list of folder names) limits a developer build to some folders.
function(busline_add_subfolders)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(BUSLINE_ONLY AND NOT dir IN_LIST BUSLINE_ONLY)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
