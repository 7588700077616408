# The About box and the hot-link label.
add_library(aboutbox_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/aboutbox.cpp ${CMAKE_CURRENT_LIST_DIR}/aboutbox.h
  ${CMAKE_CURRENT_LIST_DIR}/internetlabel.cpp ${CMAKE_CURRENT_LIST_DIR}/internetlabel.h)
set_target_properties(aboutbox_lib PROPERTIES AUTOMOC ON)
set(QUILLON_CONTACT "info@example.com" CACHE STRING "Contact address shown in the About box")
target_compile_definitions(aboutbox_lib PRIVATE QUILLON_CONTACT="${QUILLON_CONTACT}")
target_include_directories(aboutbox_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR}/.. ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(aboutbox_lib PUBLIC common_qt Qt6::Widgets)
