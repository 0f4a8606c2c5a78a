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
# through the scope chain and the root context by design. Other findings that are deliberate
# are silenced in the document, on their line.
execute_process(
    COMMAND "${QMLLINT}" --ignore-settings --unqualified disable --json -
            -I "${IMPORT_PATH}" ${_documents}
    WORKING_DIRECTORY "${IMPORT_PATH}"
    OUTPUT_VARIABLE _json
    ERROR_VARIABLE _errors)
string(JSON _files ERROR_VARIABLE _invalid LENGTH "${_json}" files)
if(_invalid)
    message(FATAL_ERROR "qmllint did not report: ${_errors}")
endif()

# Debian's Qt5Compat.GraphicalEffects names a private type information file it does not
# ship; the module's public types are complete, so that import warning says nothing about
# the documents.
set(_packaging_faults
    "^Warnings occurred while importing module \"Qt5Compat\\.GraphicalEffects\""
    "^QML types file does not exist: .*/Qt5Compat/GraphicalEffects/private/")

set(_findings 0)
math(EXPR _last_file "${_files} - 1")
foreach(_f RANGE ${_last_file})
    string(JSON _name GET "${_json}" files ${_f} filename)
    string(JSON _warnings LENGTH "${_json}" files ${_f} warnings)
    if(_warnings EQUAL 0)
        continue()
    endif()
    math(EXPR _last_warning "${_warnings} - 1")
    foreach(_w RANGE ${_last_warning})
        string(JSON _type GET "${_json}" files ${_f} warnings ${_w} type)
        string(JSON _message GET "${_json}" files ${_f} warnings ${_w} message)
        string(JSON _line ERROR_VARIABLE _no_line GET "${_json}" files ${_f} warnings ${_w} line)
        if(_type STREQUAL "info")
            continue()
        endif()
        set(_known FALSE)
        foreach(_fault IN LISTS _packaging_faults)
            if(_message MATCHES "${_fault}")
                set(_known TRUE)
            endif()
        endforeach()
        if(_known)
            continue()
        endif()
        file(RELATIVE_PATH _relative "${IMPORT_PATH}" "${_name}")
        message("${_relative}:${_line}: ${_type}: ${_message}")
        math(EXPR _findings "${_findings} + 1")
    endforeach()
endforeach()

if(_findings GREATER 0)
    message(FATAL_ERROR "qmllint: ${_findings} findings in ${MODULE} (${_count} documents)")
endif()
message(STATUS "qmllint: ${_count} documents of ${MODULE} are clean")
