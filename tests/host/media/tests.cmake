orvanta_add_test(media_unit_tests
    SOURCES mp4finish_test.cpp ../transcript/vttprobe.h
    LIBS orvanta_host)
