# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/intents.h
    ${CMAKE_CURRENT_LIST_DIR}/domain/shortcutdescriptor.h ${CMAKE_CURRENT_LIST_DIR}/domain/shortcutdescriptor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/actiontargets.h ${CMAKE_CURRENT_LIST_DIR}/application/actiontargets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/shortcutactions.h ${CMAKE_CURRENT_LIST_DIR}/application/shortcutactions.cpp
)
