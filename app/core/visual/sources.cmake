# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/softshadow.h ${CMAKE_CURRENT_LIST_DIR}/softshadow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/roundedimage.h ${CMAKE_CURRENT_LIST_DIR}/roundedimage.cpp
)
