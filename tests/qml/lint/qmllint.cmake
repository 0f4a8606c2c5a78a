# Runs qmllint over every document of one QML module, as copied to the tools' import path
# (with the module's type information beside its qmldir), and fails on any warning.
#   cmake -DQMLLINT=... -DIMPORT_PATH=... -DMODULE=Sarvo -P qmllint.cmake
foreach(_var IN ITEMS QMLLINT IMPORT_PATH MODULE)
    if(NOT DEFINED ${_var})
        message(FATAL_ERROR "${_var} is not set")
    endif()
endforeach()

set(_module_dir "${IMPORT_PATH}/${MODULE}")
if(NOT EXISTS "${_module_dir}/qmldir")
    message(FATAL_ERROR "${_module_dir}/qmldir is missing: build the target qml_import_path")
endif()
file(STRINGS "${_module_dir}/qmldir" _typeinfo REGEX "^typeinfo ")
string(REPLACE "typeinfo " "" _typeinfo "${_typeinfo}")
if(NOT _typeinfo OR NOT EXISTS "${_module_dir}/${_typeinfo}")
    message(FATAL_ERROR "The type information named by ${_module_dir}/qmldir is missing")
endif()

file(GLOB_RECURSE _documents RELATIVE "${IMPORT_PATH}" "${_module_dir}/*.qml")
list(SORT _documents)
list(LENGTH _documents _count)
if(_count EQUAL 0)
    message(FATAL_ERROR "No documents under ${_module_dir}")
endif()

# Unqualified access is not checked: the documents reach the application's functions and
# objects (dp(), sp(), the theme, `system`, `nativeUtils`, the data model, the navigation)
# through the scope chain and the root context by design.
execute_process(
    COMMAND "${QMLLINT}" --ignore-settings --unqualified disable
            -I "${IMPORT_PATH}" ${_documents}
    WORKING_DIRECTORY "${IMPORT_PATH}"
    RESULT_VARIABLE _result
    OUTPUT_VARIABLE _output
    ERROR_VARIABLE _output)
message("${_output}")
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "qmllint found faults in ${MODULE} (${_count} documents checked)")
endif()
message(STATUS "qmllint: ${_count} documents of ${MODULE} are clean")
