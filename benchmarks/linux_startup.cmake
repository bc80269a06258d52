if(NOT CMAKE_CROSSCOMPILING AND TARGET kaleidra_qt)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  kaleidra_add_measurement(map_timer SOURCES ${CMAKE_CURRENT_LIST_DIR}/map_timer.cpp
                           LIBS PkgConfig::XCB)
  kaleidra_add_measurement(bare_qt_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/bare_qt_window.cpp
                           LIBS kaleidra_qt)
endif()
