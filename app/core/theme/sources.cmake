# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tokenlist.h
    ${CMAKE_CURRENT_LIST_DIR}/apptokens.h ${CMAKE_CURRENT_LIST_DIR}/apptokens.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themepresetregistry.h ${CMAKE_CURRENT_LIST_DIR}/themepresetregistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themealgorithms.h ${CMAKE_CURRENT_LIST_DIR}/themealgorithms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themeresolution.h ${CMAKE_CURRENT_LIST_DIR}/themeresolution.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apptheme.h ${CMAKE_CURRENT_LIST_DIR}/apptheme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/previewthemeprovider.h ${CMAKE_CURRENT_LIST_DIR}/previewthemeprovider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themeobject.h ${CMAKE_CURRENT_LIST_DIR}/themeobject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/themescope.h ${CMAKE_CURRENT_LIST_DIR}/themescope.cpp
    ${CMAKE_CURRENT_LIST_DIR}/savedtheme.h ${CMAKE_CURRENT_LIST_DIR}/savedtheme.cpp
)
