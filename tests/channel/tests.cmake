orvanta_add_test(channel_tests
    SOURCES codec_test.cpp corruption_test.cpp methodchannel_test.cpp eventchannel_test.cpp contracts_test.cpp
        contractsdocs_test.cpp
    LIBS orvanta_channel)
target_compile_definitions(channel_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
