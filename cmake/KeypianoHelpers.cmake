# keypiano_library(NAME [QT] [SUBDIRS ...] [LIBS ...]): a static library of every .cpp in this
# folder (and in the SUBDIRS listed), with the repository root as include base. QT turns on moc.
function(keypiano_library name)
    cmake_parse_arguments(ARG "QT" "" "SUBDIRS;LIBS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(sub ${ARG_SUBDIRS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

# keypiano_test(NAME [QT] [LIBS ...]): one GoogleTest executable from every *.cpp in this folder
# and its subfolders, registered with ctest test by test.
function(keypiano_test name)
    cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "keypiano_test(${name}): ${CMAKE_CURRENT_SOURCE_DIR} holds no tests")
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        KEYPIANO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KEYPIANO_BINARY_DIR="${PROJECT_BINARY_DIR}")
    if(ARG_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
    # GoogleTest's discovery writes each list element of a property as its own argument, so a
    # two-entry ENVIRONMENT would lose its second entry: each variable gets a property of its own.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()
