# QML modules of the application. The app's own module carries the main window.
function(quillar_add_qml_modules target)
  file(GLOB APP_QML RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Quillar/app/qml/*.qml)
  qt_add_qml_module(${target}
    URI Quillar.App
    VERSION 1.0
    QML_FILES ${APP_QML})
endfunction()
