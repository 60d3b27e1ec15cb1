# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(orvanta_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/recstate.h
    ${CMAKE_CURRENT_LIST_DIR}/application/recordingstatenotifier.h
    ${CMAKE_CURRENT_LIST_DIR}/domain/filenamepattern.h ${CMAKE_CURRENT_LIST_DIR}/domain/filenamepattern.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/elapsedtext.h ${CMAKE_CURRENT_LIST_DIR}/domain/elapsedtext.cpp
)
