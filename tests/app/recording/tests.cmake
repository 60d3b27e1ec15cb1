orvanta_add_test(app_recording_tests
    SOURCES filenamepattern_test.cpp recordingsession_test.cpp nativerecorder_test.cpp recordingcontroller_test.cpp
    LIBS orvanta_app)
