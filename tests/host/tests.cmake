orvanta_add_test(host_window_tests
    SOURCES hostchannels_test.cpp
    LIBS orvanta_host)

orvanta_add_test(host_bookmarks_tests
    SOURCES bookmarks_test.cpp
    LIBS orvanta_host Qt6::DBus)
