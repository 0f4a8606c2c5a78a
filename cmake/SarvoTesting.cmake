# sarvo_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [ARGS <args...>]
#                [LABELS <labels...>] [ENVIRONMENT <VAR=value...>])
# Builds a Qt Test executable linked against the SDK and registers it with ctest, run
# through tests/isolated.sh so that it gets a private home and XDG directories.
function(sarvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ARGS;LABELS;ENVIRONMENT" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE sarvo Qt6::Test ${ARG_LIBRARIES})
    sarvo_register_test(${name} $<TARGET_FILE:${name}> ARGS ${ARG_ARGS}
                        LABELS ${ARG_LABELS} ENVIRONMENT ${ARG_ENVIRONMENT})
endfunction()

# sarvo_register_test(<name> <command> [ARGS ...] [LABELS ...] [ENVIRONMENT ...])
# Registers an already built command as an isolated test.
function(sarvo_register_test name command)
    cmake_parse_arguments(ARG "" "" "ARGS;LABELS;ENVIRONMENT" ${ARGN})
    add_test(NAME ${name}
             COMMAND sh "${PROJECT_SOURCE_DIR}/tests/isolated.sh" ${command} ${ARG_ARGS}
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
endfunction()
