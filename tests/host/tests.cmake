orvanta_add_test(host_window_tests
    SOURCES hostchannels_test.cpp
    LIBS orvanta_host)
