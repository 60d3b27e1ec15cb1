orvanta_add_test(transcript_unit_tests
    SOURCES transcriptwriter_test.cpp
    LIBS orvanta_host)

# The recorder and the recogniser together, with the virtual microphone speaking.
orvanta_add_test(transcript_vmic_tests DISPLAY TIMEOUT 600
    SOURCES transcriptvmic_test.cpp
    LIBS orvanta_host Qt6::Quick Qt6::Qml Qt6::Test)
target_include_directories(transcript_vmic_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../recorder)
target_compile_definitions(transcript_vmic_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_tests_properties(transcript_vmic_tests PROPERTIES RESOURCE_LOCK "display;virtual_microphone")
