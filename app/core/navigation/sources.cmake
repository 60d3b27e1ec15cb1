# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/shellpages.h
    ${CMAKE_CURRENT_LIST_DIR}/rootnavigator.h ${CMAKE_CURRENT_LIST_DIR}/rootnavigator.cpp
)
