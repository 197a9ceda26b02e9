# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
file(GLOB keypiano_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
foreach(child ${keypiano_children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
        add_subdirectory(${child})
    endif()
endforeach()
