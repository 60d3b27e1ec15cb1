orvanta_add_test(host_window_tests
    SOURCES hostchannels_test.cpp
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
