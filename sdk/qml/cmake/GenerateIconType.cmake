# Writes the IconType singleton from FontAwesome's published name-to-code-point map
# (the less variables file of FontAwesome 4.7.0).
#
#   cmake -DVARIABLES=<variables.less> -DOUTPUT=<IconType.qml> -P GenerateIconType.cmake
#
# Every name whose glyph lies in U+F000..U+F23A becomes one property: the published name
# without hyphens, `print` and `try` with a trailing underscore. The properties stand in
# the order of the published names. `piedpiper` and `genderless` keep the glyphs of the
# earlier maps, and the aliases that later maps added to glyphs of the range are left out.
cmake_minimum_required(VERSION 3.21)

if(NOT VARIABLES OR NOT OUTPUT)
    message(FATAL_ERROR "VARIABLES and OUTPUT must be given")
endif()

set(_first 61440) # U+F000
set(_last 62010)  # U+F23A

# Names that later maps added to glyphs that already had theirs: the module's table was fixed
# before them, and holds no other names.
set(_later_aliases feed intersex pied-piper-pp resistance y-combinator-square yc-square)

file(STRINGS "${VARIABLES}" _lines REGEX "^@fa-var-[a-z0-9-]+: *\"\\\\f[0-9a-f]+\";")

set(_entries "")
set(_names "")
set(_count 0)
foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^@fa-var-([a-z0-9-]+):.*$" "\\1" _published "${_line}")
    string(REGEX REPLACE "^.*\"\\\\(f[0-9a-f]+)\";.*$" "\\1" _hex "${_line}")
    # Two names left their glyphs after the map the module's names were fixed by: 4.4 gave
    # genderless a glyph of its own (before, it named circle-thin's), 4.7 moved pied-piper
    # and gave its old glyph the name pied-piper-pp. The names keep the glyphs they named.
    if(_published IN_LIST _later_aliases)
        continue()
    endif()
    if(_published STREQUAL "pied-piper")
        set(_hex "f1a7")
    elseif(_published STREQUAL "genderless")
        set(_hex "f1db")
    endif()
    math(EXPR _code "0x${_hex}")
    if(_code LESS _first OR _code GREATER _last)
        continue()
    endif()
    string(REPLACE "-" "" _name "${_published}")
    if(_name STREQUAL "print" OR _name STREQUAL "try")
        string(APPEND _name "_")
    endif()
    if(NOT _name MATCHES "^[a-z][a-z0-9_]*$")
        message(FATAL_ERROR "FontAwesome name '${_published}' gives no property name")
    endif()
    if(_name IN_LIST _names)
        message(FATAL_ERROR "FontAwesome names collide as '${_name}'")
    endif()
    list(APPEND _names "${_name}")
    string(APPEND _entries "    property string ${_name}: \"\\u${_hex}\"\n")
    math(EXPR _count "${_count} + 1")
endforeach()

if(_count EQUAL 0)
    message(FATAL_ERROR "No icon names found in ${VARIABLES}")
endif()

file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from FontAwesome's published name-to-code-point map; do not edit.
// ${_count} names of the glyphs U+F000 to U+F23A.
pragma Singleton
import QtQml

QtObject {
${_entries}}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
