orvanta_add_test(audio_rules_tests
    SOURCES audiorules_test.cpp
    LIBS orvanta_host)

orvanta_add_test(audio_files_tests
    SOURCES audiofiles_test.cpp audiotestsupport.h mediaprobe.h
    LIBS orvanta_host)
