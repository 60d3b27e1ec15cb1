orvanta_add_test(host_power_tests
    SOURCES sleepinhibitor_test.cpp ../../support/standinbuses.h
    LIBS orvanta_host Qt6::DBus)
