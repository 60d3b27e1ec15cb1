orvanta_add_test(audio_rules_tests
    SOURCES audiorules_test.cpp
    LIBS orvanta_host)

orvanta_add_test(audio_files_tests
    SOURCES audiofiles_test.cpp audiotestsupport.h audioprobe.h
    LIBS orvanta_host)

# Needs the virtual microphone that scripts/test starts.
orvanta_add_test(audio_vmic_tests
    SOURCES audiovmic_test.cpp audiotestsupport.h audioprobe.h
    LIBS orvanta_host)
target_compile_definitions(audio_vmic_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_tests_properties(audio_vmic_tests PROPERTIES RESOURCE_LOCK virtual_microphone)

# Real recordings through the recorder channel, with the virtual microphone.
orvanta_add_test(audio_recorder_tests DISPLAY TIMEOUT 600
    SOURCES recorderaudio_test.cpp audioprobe.h
    LIBS orvanta_host Qt6::Quick Qt6::Qml Qt6::Test)
target_include_directories(audio_recorder_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/host/recorder)
target_compile_definitions(audio_recorder_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANTA_CRASH_HELPER="$<TARGET_FILE:recorder_crash_helper>")
add_dependencies(audio_recorder_tests recorder_crash_helper)
set_tests_properties(audio_recorder_tests PROPERTIES RESOURCE_LOCK "display;virtual_microphone")

orvanta_add_test(audio_clock_tests
    SOURCES clockcorrector_test.cpp
    LIBS orvanta_host)
