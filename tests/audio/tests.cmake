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
