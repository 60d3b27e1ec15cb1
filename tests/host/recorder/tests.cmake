orvanta_add_test(recorder_window_tests DISPLAY TIMEOUT 600
    SOURCES recorder_test.cpp mediaprobe.h recorderfixture.h
    LIBS orvanta_host Qt6::Quick Qt6::Qml Qt6::Test)
