find_package(spdlog REQUIRED)
orvanta_add_test(io_tests
    SOURCES durablefile_test.cpp
    LIBS orvanta_io spdlog::spdlog)
