orvanta_add_test(captions_tests
    SOURCES captionchunker_test.cpp captioncontroller_test.cpp
    LIBS orvanta_app)
orvanta_add_test(captions_documents_tests
    SOURCES documenttextfeed_test.cpp
    LIBS orvanta_app orvanta_host)
orvanta_add_test(captions_ui_tests DISPLAY
    SOURCES captionui_test.cpp
    LIBS orvanta_app orvanta_host Qt6::Quick)
target_compile_definitions(captions_ui_tests PRIVATE
    ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANTA_HARNESS="${CMAKE_CURRENT_LIST_DIR}/CaptionHarness.qml"
    ORVANTA_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
orvanta_add_test(captions_recogniser_tests
    SOURCES captionrestart_test.cpp
    LIBS orvanta_app orvanta_host)
target_compile_definitions(captions_recogniser_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
