orvanta_add_test(speech_unit_tests
    SOURCES speechunit_test.cpp documentmodel_test.cpp recognitionworker_test.cpp
    LIBS orvanta_host)
target_compile_definitions(speech_unit_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# Needs the virtual microphone (scripts/test); skips without it.
orvanta_add_test(speech_vmic_tests TIMEOUT 240
    SOURCES speechvmic_test.cpp
    LIBS orvanta_host)
target_compile_definitions(speech_vmic_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_tests_properties(speech_vmic_tests PROPERTIES RESOURCE_LOCK virtual_microphone)
# The same executable with no reachable sound server: the microphone cannot start.
add_test(NAME speech_nomic_tests COMMAND speech_unit_tests --gtest_filter=SpeechWithoutMicrophone.*)
set_tests_properties(speech_nomic_tests PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PULSE_SERVER=unix:/nonexistent/orvanta")
