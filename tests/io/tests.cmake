orvanta_add_test(io_tests
    SOURCES durablefile_test.cpp
    LIBS orvanta_io orvanta_app)
