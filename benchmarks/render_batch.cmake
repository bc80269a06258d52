if(TARGET kaleidra_batches AND TARGET kaleidra_raster)
  kaleidra_add_measurement(batch_pairs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/batch_pairs.cpp
    LIBS kaleidra_batches kaleidra_raster)
  kaleidra_add_measurement(shape_reuse
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/shape_reuse.cpp
    LIBS kaleidra_batches kaleidra_raster)
  if(TARGET benchmark::benchmark_main)
    kaleidra_add_benchmark(render_batch
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_batch.cpp
      LIBS kaleidra_batches kaleidra_raster)
  endif()
endif()
