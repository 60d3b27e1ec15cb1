orvanta_add_test(host_window_tests
    SOURCES hostchannels_test.cpp scenerenderer_test.cpp
    LIBS orvanta_host)

orvanta_add_test(host_bookmarks_tests
    SOURCES bookmarks_test.cpp
    LIBS orvanta_host Qt6::DBus)

orvanta_add_test(host_permissions_tests
    SOURCES permissions_test.cpp
    LIBS orvanta_host)
set_tests_properties(host_permissions_tests PROPERTIES RESOURCE_LOCK virtual_microphone)

orvanta_add_test(host_webcam_tests
    SOURCES webcam_test.cpp
    LIBS orvanta_host)

orvanta_add_test(host_webcontent_tests DISPLAY WEBENGINE
    SOURCES webcontent_test.cpp
    LIBS orvanta_host Qt6::Quick Qt6::Network)

add_executable(instance_child ${CMAKE_CURRENT_LIST_DIR}/instancechild.cpp)
target_link_libraries(instance_child PRIVATE orvanta_host orvanta_warnings)
orvanta_add_test(host_instance_tests
    SOURCES instance_test.cpp
    LIBS orvanta_host)
target_compile_definitions(host_instance_tests PRIVATE ORVANTA_INSTANCE_CHILD="$<TARGET_FILE:instance_child>")
add_dependencies(host_instance_tests instance_child)
