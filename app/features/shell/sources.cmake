# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/application/shellrouter.h ${CMAKE_CURRENT_LIST_DIR}/application/shellrouter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/shellconfigbinding.h ${CMAKE_CURRENT_LIST_DIR}/application/shellconfigbinding.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/appmenus.h ${CMAKE_CURRENT_LIST_DIR}/application/appmenus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/orvantaapp.h ${CMAKE_CURRENT_LIST_DIR}/application/orvantaapp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/shortcutmap.h ${CMAKE_CURRENT_LIST_DIR}/application/shortcutmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/quitcontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/quitcontroller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/hostlifecycle.h ${CMAKE_CURRENT_LIST_DIR}/data/hostlifecycle.cpp
)
