orvanta_add_test(recorder_window_tests DISPLAY TIMEOUT 600
    SOURCES recorder_test.cpp recorderfaults_test.cpp contentarea_test.cpp snapshot_test.cpp webcamrecording_test.cpp chapters_window_test.cpp keepawake_test.cpp
        captions_window_test.cpp
        mediaprobe.h recorderfixture.h testscene.h ../../support/smalldisk.h ../../support/standinbuses.h
    LIBS orvanta_host Qt6::Quick Qt6::Qml Qt6::Test Qt6::DBus)

add_executable(recorder_crash_helper ${CMAKE_CURRENT_LIST_DIR}/crashhelper.cpp ${CMAKE_CURRENT_LIST_DIR}/testscene.h)
target_link_libraries(recorder_crash_helper PRIVATE orvanta_host orvanta_warnings Qt6::Quick Qt6::Qml Qt6::Test)
orvanta_add_test(recorder_crash_tests DISPLAY TIMEOUT 300
    SOURCES crash_test.cpp mediaprobe.h)
target_compile_definitions(recorder_crash_tests PRIVATE ORVANTA_CRASH_HELPER="$<TARGET_FILE:recorder_crash_helper>")
add_dependencies(recorder_crash_tests recorder_crash_helper)

orvanta_add_test(recorder_unit_tests
    SOURCES cameracomposer_test.cpp cursorcompositor_test.cpp framepacer_test.cpp recordingfiles_test.cpp recordingsession_test.cpp chapters_test.cpp diskforecast_test.cpp
    LIBS orvanta_host)

# Every recording also records the microphone when one exists.
set_tests_properties(recorder_window_tests recorder_crash_tests PROPERTIES RESOURCE_LOCK "display;virtual_microphone")
