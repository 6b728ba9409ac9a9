# QML modules, one per area.
#
# Every area folder Quillar/<area>/ that holds QML files (qml/*.qml), C++ models (models/*.cpp) or C++ items
# (views/*.cpp), at its root or inside its concern folders at any depth (Quillar/foundation/interface/qml/,
# Quillar/library/catalog/models/), becomes
# the QML module Quillar.<Area> (first letter upper-cased: Quillar.Foundation, Quillar.App),
# backed by a static library quillar_<area>_qml. Models and items carry QML_ELEMENT (or QML_SINGLETON) in their
# header and are registered by the module, so `import Quillar.<Area>` gives both the area's QML components and its
# C++ types, and qmllint knows them through the module's generated .qmltypes.
#
# The modules are static plugins: QuillarQmlPlugins.h (generated) imports all of them; include it once in a
# program's entry file and add the import path "qrc:/" to its engine (see Quillar/app/main.cpp).
#
# Targets made here:
#   quillar_models  every area's models and items with their QML registrations (the old two layers share one
#                   library per area, because QML registers types per backing library)
#   quillar_views   quillar_models plus Qt Quick (what the app and the tests link)
# Module files (qmldir, .qmltypes) land in <build>/qml/Quillar/<Area>/, which scripts/qmllint-all passes to qmllint.
set(QT_QML_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml)

# CMake 3.25's moc step under Ninja does not notice a file added to an existing target (a new model header, a
# test that includes its .moc): it reruns only for files it has already seen. When the set of such files changes,
# every moc stamp is removed so that moc, and with it the QML type registration, runs again.
function(quillar_rerun_moc_when_files_change)
  file(GLOB_RECURSE mocced CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Quillar/*.cpp ${CMAKE_SOURCE_DIR}/Quillar/*.h
    ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h)
  list(FILTER mocced INCLUDE REGEX "(/(models|views)/[^/]+$|/tests/)")
  set(listed ${CMAKE_BINARY_DIR}/generated/moc-inputs.txt)
  if(EXISTS ${listed})
    file(READ ${listed} before)
    if(NOT before STREQUAL "${mocced}")
      file(GLOB_RECURSE stamps ${CMAKE_BINARY_DIR}/*timestamp)
      list(FILTER stamps INCLUDE REGEX "_autogen/timestamp$")
      if(stamps)
        file(REMOVE ${stamps})
      endif()
    endif()
  endif()
  file(CONFIGURE OUTPUT ${listed} CONTENT "${mocced}")
endfunction()

function(quillar_require_unique_names area)
  set(seen)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    if(name IN_LIST seen)
      message(FATAL_ERROR "QML module of area '${area}': more than one file is named ${name}; rename one of them.")
    endif()
    list(APPEND seen ${name})
  endforeach()
endfunction()

function(quillar_add_area_qml_modules)
  quillar_rerun_moc_when_files_change()
  # Watched so that a new area's first QML file or model re-runs the configuration.
  file(GLOB_RECURSE watched CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Quillar/*.qml ${CMAKE_SOURCE_DIR}/Quillar/*.cpp)
  file(GLOB AREA_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/Quillar/*)
  set(module_targets)
  set(plugin_imports "")
  foreach(dir ${AREA_DIRS})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(area ${dir} NAME)
    # An area's qml/, models/ and views/ sit at its root or inside its concern folders, at any depth.
    file(GLOB_RECURSE area_qml RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${dir}/*.qml)
    list(FILTER area_qml INCLUDE REGEX "/qml/[^/]+\\.qml$")
    file(GLOB_RECURSE area_cpp CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(FILTER area_cpp INCLUDE REGEX "/(models|views)/[^/]+\\.(cpp|h)$")
    # Files sit at the module's root and headers are included by file name: a name twice in a module would
    # silently shadow the other.
    quillar_require_unique_names("${area}" ${area_qml} ${area_cpp})
    if(NOT area_qml AND NOT area_cpp)
      continue()
    endif()
    string(SUBSTRING ${area} 0 1 first)
    string(SUBSTRING ${area} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(Area "${first}${rest}")
    set(target quillar_${area}_qml)
    # Each file sits at the module's root (qrc:/Quillar/<Area>/<File>.qml), not under its source path.
    foreach(file ${area_qml})
      get_filename_component(name ${file} NAME)
      set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()

    add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    # The generated type registrations include the headers by file name.
    set(header_dirs)
    foreach(file ${area_cpp})
      get_filename_component(folder ${file} DIRECTORY)
      list(APPEND header_dirs ${folder})
    endforeach()
    list(REMOVE_DUPLICATES header_dirs)
    target_include_directories(${target} PRIVATE ${header_dirs})
    target_link_libraries(${target} PUBLIC quillar_core Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2)
    if(QCoro6_FOUND)
      target_link_libraries(${target} PUBLIC QCoro6::Core)
    endif()
    if(area STREQUAL "app")
      # The single instance's local socket.
      target_link_libraries(${target} PRIVATE Qt6::Network)
    endif()
    qt_add_qml_module(${target}
      URI Quillar.${Area}
      VERSION 1.0
      RESOURCE_PREFIX /
      PLUGIN_TARGET ${target}plugin
      CLASS_NAME Quillar${Area}Plugin
      DEPENDENCIES QtQml QtQuick
      QML_FILES ${area_qml}
      SOURCES ${area_cpp})
    list(APPEND module_targets ${target} ${target}plugin)
    string(APPEND plugin_imports "Q_IMPORT_QML_PLUGIN(Quillar${Area}Plugin)\n")
  endforeach()

  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/QuillarQmlPlugins.h CONTENT
"#pragma once
// Generated by cmake/QuillarQml.cmake: imports every area's static QML module.
// Include once in a program's entry file.
#include <QtQml/qqmlextensionplugin.h>

${plugin_imports}")

  add_library(quillar_models INTERFACE)
  # Areas use each other's models, so the static libraries are linked as one group.
  string(JOIN "," grouped ${module_targets})
  target_link_libraries(quillar_models INTERFACE "$<LINK_GROUP:RESCAN,${grouped}>" quillar_core Qt6::Core Qt6::Gui Qt6::Qml)
  if(QCoro6_FOUND)
    target_link_libraries(quillar_models INTERFACE QCoro6::Core)
  endif()
  add_library(quillar_views INTERFACE)
  target_link_libraries(quillar_views INTERFACE quillar_models Qt6::Quick Qt6::QuickControls2)
endfunction()
