# Measurements that scripts/test-windows prints under Wine; the first also runs natively.
kaleidra_add_measurement(password_length_ratio
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/password_length_ratio.cpp
  LIBS kaleidra_settings kaleidra_system_passwords)
if(WIN32)
  kaleidra_add_measurement(win32_gdi_batch_ratio
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_gdi_batch_ratio.cpp
    LIBS kaleidra_win32 kaleidra_raster kaleidra_batches)
  kaleidra_add_measurement(win32_present_cost
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_present_cost.cpp
    LIBS kaleidra_win32 kaleidra_saver)
endif()
