# Type information of the QML module `Sarvo` for Qt's tools (included where `sarvo` is defined).
#
# The engine registers the SDK's C++ types imperatively at start-up, so nothing in the build
# describes them to qmllint, qmlls or a designer. qmltyperegistrar writes that description from
# the metatypes of the SDK's libraries and a header (sdk/qml/typeinfo/sarvotypeinfo.h) that
# names each registered type the way the engine does. Only the .qmltypes file is kept: the
# registration code qmltyperegistrar also writes is never compiled.
#
# The file is placed beside the qmldir that names it in the resources; ZoluTypeInfo.cmake lays
# out the import path for tools.

set(SARVO_TYPEINFO_DIR "${PROJECT_BINARY_DIR}/typeinfo")
set(_sarvo_typeinfo_dir "${SARVO_TYPEINFO_DIR}")

# The SDK's C++ classes are spread over its libraries: every library of this project that
# `sarvo` gathers (directly or not) contributes its metatypes.
function(_sarvo_project_libraries out target)
    set(_seen ${${out}})
    get_target_property(_links ${target} LINK_LIBRARIES)
    get_target_property(_interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(_lib IN LISTS _links _interface_links)
        if(NOT TARGET "${_lib}" OR "${_lib}" IN_LIST _seen)
            continue()
        endif()
        get_target_property(_imported ${_lib} IMPORTED)
        if(_imported)
            continue()
        endif()
        list(APPEND _seen ${_lib})
        _sarvo_project_libraries(_seen ${_lib})
    endforeach()
    set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Collects what automoc found in `target` into one metatypes file, the way qt_extract_metatypes
# does, but with every rule in this directory so it works whichever directory defines the target.
function(_sarvo_collect_metatypes out target)
    get_target_property(_binary_dir ${target} BINARY_DIR)
    set_property(TARGET ${target} APPEND PROPERTY AUTOMOC_MOC_OPTIONS "--output-json")
    set(_list "${_sarvo_typeinfo_dir}/${target}_json_files.txt")
    set(_raw "${_sarvo_typeinfo_dir}/${target}_metatypes_raw.json")
    set(_json "${_sarvo_typeinfo_dir}/${target}_metatypes.json")
    add_custom_command(OUTPUT "${_list}"
        COMMAND Qt6::cmake_automoc_parser
            --cmake-autogen-cache-file "${_binary_dir}/CMakeFiles/${target}_autogen.dir/ParseCache.txt"
            --cmake-autogen-info-file "${_binary_dir}/CMakeFiles/${target}_autogen.dir/AutogenInfo.json"
            --output-file-path "${_list}"
            --timestamp-file-path "${_list}.timestamp"
            --cmake-autogen-include-dir-path "${_binary_dir}/${target}_autogen/include"
        DEPENDS Qt6::cmake_automoc_parser "${_binary_dir}/${target}_autogen/timestamp"
        VERBATIM)
    add_custom_command(OUTPUT "${_raw}"
        COMMAND Qt6::moc -o "${_raw}" --collect-json "@${_list}"
        DEPENDS Qt6::moc "${_list}"
        VERBATIM)
    add_custom_command(OUTPUT "${_json}"
        COMMAND "${CMAKE_COMMAND}" "-DINPUT=${_raw}" "-DOUTPUT=${_json}"
            -P "${PROJECT_SOURCE_DIR}/cmake/QualifyMetatypes.cmake"
        DEPENDS "${_raw}" "${PROJECT_SOURCE_DIR}/cmake/QualifyMetatypes.cmake"
        VERBATIM)
    set(${out} "${_json}" PARENT_SCOPE)
endfunction()

set(_sarvo_libraries)
_sarvo_project_libraries(_sarvo_libraries sarvo)
set(_sarvo_metatypes)
foreach(_lib IN LISTS _sarvo_libraries)
    get_target_property(_type ${_lib} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        continue()
    endif()
    get_target_property(_automoc ${_lib} AUTOMOC)
    # The object libraries qt_add_resources makes hold no classes.
    if(_automoc AND NOT _lib MATCHES "_resources_[0-9]+$")
        _sarvo_collect_metatypes(_json ${_lib})
        list(APPEND _sarvo_metatypes "${_json}")
    endif()
endforeach()

# Qt's own metatypes, for the types the SDK's classes derive from or hand out.
get_target_property(_qt_core_location Qt6::Core LOCATION)
get_filename_component(_qt_libdir "${_qt_core_location}" DIRECTORY)
set(_qt_metatypes)
foreach(_module IN ITEMS core gui network qml qmlmodels quick quicktemplates2 quickcontrols2
                         websockets bluetooth positioning)
    set(_file "${_qt_libdir}/metatypes/qt6${_module}_none_metatypes.json")
    if(EXISTS "${_file}")
        list(APPEND _qt_metatypes "${_file}")
    endif()
endforeach()

list(JOIN _sarvo_metatypes "," _foreign)
list(JOIN _qt_metatypes "," _qt_foreign)

# One module's description header, through moc alone, and then qmltyperegistrar.
function(_sarvo_describe_module module header qmltypes)
    get_filename_component(_stem "${header}" NAME_WE)
    set(_json "${_sarvo_typeinfo_dir}/${_stem}.json")
    add_custom_command(OUTPUT "${_json}"
        COMMAND Qt6::moc --output-json
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Qml,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            -o "${_sarvo_typeinfo_dir}/moc_${_stem}.cpp" "${header}"
        COMMAND "${CMAKE_COMMAND}" -E rename "${_sarvo_typeinfo_dir}/moc_${_stem}.cpp.json"
            "${_json}"
        DEPENDS Qt6::moc "${header}"
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_custom_command(OUTPUT "${qmltypes}"
        COMMAND Qt6::qmltyperegistrar
            --generate-qmltypes "${qmltypes}"
            --import-name ${module} --major-version 4 --minor-version 0
            --foreign-types "${_foreign},${_qt_foreign}"
            -o "${_sarvo_typeinfo_dir}/${_stem}_unused_registration.cpp"
            "${_json}"
        DEPENDS Qt6::qmltyperegistrar "${_json}" ${_sarvo_metatypes}
        COMMENT "Generating the type information of the ${module} module"
        VERBATIM)
endfunction()

set(_sarvo_qmltypes "${_sarvo_typeinfo_dir}/sarvo.qmltypes")
set(_internal_qmltypes "${_sarvo_typeinfo_dir}/sarvointernal.qmltypes")
_sarvo_describe_module(Sarvo "${PROJECT_SOURCE_DIR}/sdk/qml/typeinfo/sarvotypeinfo.h"
    "${_sarvo_qmltypes}")
_sarvo_describe_module(SarvoInternal
    "${PROJECT_SOURCE_DIR}/sdk/qml/typeinfo/sarvointernaltypeinfo.h" "${_internal_qmltypes}")
add_custom_target(sarvo_qmltypes DEPENDS "${_sarvo_qmltypes}" "${_internal_qmltypes}")

# Beside the qmldir that names it in the resources, held by the object library that reaches
# every program.
qt_add_resources(sarvo_types "sarvo_typeinfo" PREFIX "/qml/Sarvo" BASE "${_sarvo_typeinfo_dir}"
    FILES "${_sarvo_qmltypes}")
