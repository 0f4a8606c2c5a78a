# sarvo_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [ARGS <args...>]
#                [LABELS <labels...>] [ENVIRONMENT <VAR=value...>])
# Builds a Qt Test executable linked against the SDK and registers it with ctest, run
# through tests/isolated.sh so that it gets a private home and XDG directories; labelled
# `cpp` (ctest -L cpp runs the C++ tests alone; the target sarvo_cpp_tests builds them alone).
function(sarvo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;ARGS;LABELS;ENVIRONMENT" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    if(NOT TARGET sarvo_cpp_tests)
        add_custom_target(sarvo_cpp_tests)
    endif()
    add_dependencies(sarvo_cpp_tests ${name})
    target_link_libraries(${name} PRIVATE sarvo Qt6::Test ${ARG_LIBRARIES})
    sarvo_register_test(${name} $<TARGET_FILE:${name}> ARGS ${ARG_ARGS}
                        LABELS cpp ${ARG_LABELS} ENVIRONMENT ${ARG_ENVIRONMENT})
endfunction()

# sarvo_register_test(<name> <command> [ARGS ...] [LABELS ...] [ENVIRONMENT ...])
# Registers an already built command as an isolated test.
function(sarvo_register_test name command)
    cmake_parse_arguments(ARG "" "" "ARGS;LABELS;ENVIRONMENT" ${ARGN})
    add_test(NAME ${name}
             COMMAND sh "${PROJECT_SOURCE_DIR}/tests/isolated.sh" ${command} ${ARG_ARGS}
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    sarvo_set_test_timeout(${name} 300)
endfunction()

# Tests built with the sanitizers run some times slower; their time limits are this many times
# the limits given here (tools/run-sanitized-tests.sh sets it).
set(SARVO_TEST_TIME_FACTOR 1 CACHE STRING "Factor of every test's time limit")

# sarvo_set_test_timeout(<name> <seconds>)
# The time limit of a registered test: ctest's, and tests/isolated.sh's a little before it,
# which writes out the stacks of a test that hangs. Qt Test's limit of one test function
# (300 s unless QTEST_FUNCTION_TIMEOUT says otherwise) follows the test's when that is longer,
# unless the test was registered with a limit of its own: on a loaded machine one function
# may take most of the test's time.
function(sarvo_set_test_timeout name seconds)
    math(EXPR seconds "${seconds} * ${SARVO_TEST_TIME_FACTOR}")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${seconds})
    get_test_property(${name} ENVIRONMENT environment)
    if(NOT environment)
        set(environment "")
    endif()
    list(FILTER environment EXCLUDE REGEX "^SARVO_TEST_TIMEOUT=")
    list(APPEND environment "SARVO_TEST_TIMEOUT=${seconds}")
    get_property(derived GLOBAL PROPERTY SARVO_FUNCTION_TIMEOUT_FOLLOWS)
    set(own "${environment}")
    list(FILTER own INCLUDE REGEX "^QTEST_FUNCTION_TIMEOUT=")
    if(NOT own OR ${name} IN_LIST derived)
        list(FILTER environment EXCLUDE REGEX "^QTEST_FUNCTION_TIMEOUT=")
        if(seconds GREATER 300)
            math(EXPR milliseconds "${seconds} * 1000")
            list(APPEND environment "QTEST_FUNCTION_TIMEOUT=${milliseconds}")
            set_property(GLOBAL APPEND PROPERTY SARVO_FUNCTION_TIMEOUT_FOLLOWS ${name})
        endif()
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# sarvo_register_gc_test(<name> <command> [ARGS ...] [ENVIRONMENT ...])
# Registers a QML test a second time, as <name>_gc with the label `gc`, with the script
# engine's collector running at every allocation (QV4_MM_AGGRESSIVE_GC=1): an object handed to
# scripts that nothing holds for a moment is then freed at once, and one that is freed too
# late shows as well. Such a run is many times slower, so ARGS may end with the functions to
# run (TestCase::function) where the whole file would take too long.
function(sarvo_register_gc_test name command)
    cmake_parse_arguments(ARG "" "" "ARGS;ENVIRONMENT" ${ARGN})
    sarvo_register_test(${name}_gc ${command} ARGS ${ARG_ARGS} LABELS gc
                        ENVIRONMENT QV4_MM_AGGRESSIVE_GC=1 ${ARG_ENVIRONMENT})
    # A loaded machine slows the collector's runs most.
    sarvo_set_test_timeout(${name}_gc 600)
endfunction()

# sarvo_add_qml_test(<name> DIR <directory of tst_*.qml> [SOURCES <extra C++>]
#                    [LIBRARIES ...] [ENVIRONMENT ...])
# A Qt Quick Test runner whose engine is prepared by SarvoApplication::initialize; each
# tst_*.qml file of DIR runs as its own ctest test (and process) named <name>_<file>.
function(sarvo_add_qml_test name)
    cmake_parse_arguments(ARG "" "DIR" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS" ${ARGN})
    get_filename_component(dir "${ARG_DIR}" ABSOLUTE)
    qt_add_executable(${name} "${PROJECT_SOURCE_DIR}/tests/quicktest/quicktestmain.cpp"
                      ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE sarvo store_commits Qt6::QuickTest Qt6::Widgets
                          ${ARG_LIBRARIES})
    target_compile_definitions(${name} PRIVATE SARVO_QUICK_TEST_NAME="${name}")
    file(GLOB qml_tests CONFIGURE_DEPENDS "${dir}/tst_*.qml")
    foreach(qml_test IN LISTS qml_tests)
        get_filename_component(test_base "${qml_test}" NAME_WE)
        sarvo_register_test(${name}_${test_base} $<TARGET_FILE:${name}>
                            ARGS -input "${qml_test}" -import "${dir}"
                            LABELS ${ARG_LABELS} ENVIRONMENT ${ARG_ENVIRONMENT})
    endforeach()
endfunction()

# sarvo_test_certificate(<prefix>)
# Makes, once per build directory, a self-signed certificate for 127.0.0.1 and its key in the
# current binary directory, for test servers that speak TLS; no client trusts it unless the
# test adds it. Sets <prefix>_CERTIFICATE and <prefix>_KEY to their paths.
function(sarvo_test_certificate prefix)
    find_program(OPENSSL_PROGRAM openssl REQUIRED)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/tls")
    if(NOT EXISTS "${dir}/server.pem")
        file(MAKE_DIRECTORY "${dir}")
        execute_process(
            COMMAND "${OPENSSL_PROGRAM}" req -x509 -newkey rsa:2048 -nodes -days 3650
                    -keyout "${dir}/server.key" -out "${dir}/server.pem"
                    -subj "/O=Sarvo Test/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1"
            RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Could not make the test certificate with openssl")
        endif()
    endif()
    set(${prefix}_CERTIFICATE "${dir}/server.pem" PARENT_SCOPE)
    set(${prefix}_KEY "${dir}/server.key" PARENT_SCOPE)
endfunction()
