orvanta_add_test(app_format_tests
    SOURCES format_test.cpp identitymarks_test.cpp visual_test.cpp
    LIBS orvanta_app Qt6::Quick Qt6::Qml)
