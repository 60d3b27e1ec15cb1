orvanta_add_test(captions_tests
    SOURCES captionchunker_test.cpp captioncontroller_test.cpp
    LIBS orvanta_app)
