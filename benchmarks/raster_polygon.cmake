if(NOT CMAKE_CROSSCOMPILING)
  kaleidra_add_benchmark(raster_polygon
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_polygon.cpp
    LIBS kaleidra_raster kaleidra_batches)
endif()
