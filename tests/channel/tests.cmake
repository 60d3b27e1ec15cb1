orvanta_add_test(channel_tests
    SOURCES codec_test.cpp corruption_test.cpp methodchannel_test.cpp eventchannel_test.cpp
    LIBS orvanta_channel)
