# Type information of the QML module `Zolu` (included where `zolu_module` is defined), and an
# import path for Qt's tools that holds a copy of both modules laid out as in the resources,
# with their type information beside each qmldir:
#   qmllint -I build/qml build/qml/Zolu/qml/pages/TimingPage.qml

set(SARVO_TYPEINFO_DIR "${PROJECT_BINARY_DIR}/typeinfo")
set(SARVO_QML_IMPORT_PATH "${PROJECT_BINARY_DIR}/qml" CACHE INTERNAL
    "Import path of the QML modules for tools")

# The application registers no C++ types of its own: its module is described as empty.
set(_zolu_qmltypes "${SARVO_TYPEINFO_DIR}/appZolu.qmltypes")
file(GENERATE OUTPUT "${_zolu_qmltypes}" CONTENT "import QtQuick.tooling 1.2

// The Zolu module's types are all QML documents; it registers no C++ types.

Module {}
")
qt_add_resources(zolu_module "zolu_typeinfo" PREFIX "/" BASE "${SARVO_TYPEINFO_DIR}"
    FILES "${_zolu_qmltypes}")
qt_add_resources(zolu_module "zolu_typeinfo_module" PREFIX "/Zolu" BASE "${SARVO_TYPEINFO_DIR}"
    FILES "${_zolu_qmltypes}")

# The SDK's documents import `SarvoInternal`, which the engine knows from its registration
# alone; the tools need a qmldir for it.
set(_internal_qmldir "${SARVO_TYPEINFO_DIR}/SarvoInternal.qmldir")
file(GENERATE OUTPUT "${_internal_qmldir}" CONTENT "module SarvoInternal
typeinfo sarvointernal.qmltypes
depends QtQuick
")

file(GLOB_RECURSE _sarvo_documents CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/sdk/qml/Sarvo/*")
file(GLOB_RECURSE _zolu_documents CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/app/qml/*")
set(_icon_type "${PROJECT_BINARY_DIR}/sdk/qml/Sarvo/styles/IconType.qml")
set(_stamp "${SARVO_TYPEINFO_DIR}/import-path.stamp")
add_custom_command(OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${SARVO_QML_IMPORT_PATH}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/sdk/qml/Sarvo"
        "${SARVO_QML_IMPORT_PATH}/Sarvo"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_icon_type}"
        "${SARVO_QML_IMPORT_PATH}/Sarvo/styles/IconType.qml"
    COMMAND "${CMAKE_COMMAND}" -E copy "${SARVO_TYPEINFO_DIR}/sarvo.qmltypes"
        "${SARVO_QML_IMPORT_PATH}/Sarvo/sarvo.qmltypes"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_internal_qmldir}"
        "${SARVO_QML_IMPORT_PATH}/SarvoInternal/qmldir"
    COMMAND "${CMAKE_COMMAND}" -E copy "${SARVO_TYPEINFO_DIR}/sarvointernal.qmltypes"
        "${SARVO_QML_IMPORT_PATH}/SarvoInternal/sarvointernal.qmltypes"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/app/qml"
        "${SARVO_QML_IMPORT_PATH}/Zolu/qml"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/app/qmldir"
        "${SARVO_QML_IMPORT_PATH}/Zolu/qmldir"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_zolu_qmltypes}"
        "${SARVO_QML_IMPORT_PATH}/Zolu/appZolu.qmltypes"
    COMMAND "${CMAKE_COMMAND}" -E touch "${_stamp}"
    DEPENDS ${_sarvo_documents} ${_zolu_documents} "${_icon_type}"
        "${SARVO_TYPEINFO_DIR}/sarvo.qmltypes" "${SARVO_TYPEINFO_DIR}/sarvointernal.qmltypes"
        "${_internal_qmldir}" "${_zolu_qmltypes}" "${PROJECT_SOURCE_DIR}/app/qmldir"
    COMMENT "Laying out the QML import path for tools"
    VERBATIM)
add_custom_target(qml_import_path ALL DEPENDS "${_stamp}")
add_dependencies(qml_import_path sarvo_qmltypes sarvo)
