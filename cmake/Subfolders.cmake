# BUSLINE_ONLY (a list of folder names) limits a developer build to some
# folders: the named ones build, with their tests and benchmarks.

# Whether BUSLINE_ONLY leaves `dir` out of the build.
function(busline_left_out dir out)
  if(BUSLINE_ONLY AND NOT dir IN_LIST BUSLINE_ONLY)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
# With ON_DEMAND (libraries), a folder BUSLINE_ONLY does not name is still
# added but left out of the default build: its library builds only when
# something named links it.
function(busline_add_subfolders)
  cmake_parse_arguments(PARSE_ARGV 0 arg "ON_DEMAND" "" "")
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS dirs)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      continue()
    endif()
    busline_left_out(${dir} left_out)
    if(NOT left_out)
      add_subdirectory(${dir})
    elseif(arg_ON_DEMAND)
      add_subdirectory(${dir} EXCLUDE_FROM_ALL)
    endif()
  endforeach()
endfunction()
