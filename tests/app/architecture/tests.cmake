orvanta_add_test(app_architecture_tests
    SOURCES featurelayers_test.cpp plaintext_test.cpp boundaries_test.cpp
    LIBS orvanta_app)
target_compile_definitions(app_architecture_tests PRIVATE ORVANTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANTA_BINARY_DIR="${PROJECT_BINARY_DIR}" ORVANTA_CMAKE="${CMAKE_COMMAND}")
