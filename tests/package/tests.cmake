# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, checks its dependencies and metadata, installs it system-wide, starts the
# installed program and purges it. Alone: no other test may see the installed copy.
add_test(NAME package_install_tests
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
set_tests_properties(package_install_tests PROPERTIES
    RUN_SERIAL TRUE TIMEOUT 1200 SKIP_RETURN_CODE 77 RESOURCE_LOCK display)
