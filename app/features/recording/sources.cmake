# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(${ORVANTA_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/domain/filenamepattern.h ${CMAKE_CURRENT_LIST_DIR}/domain/filenamepattern.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/elapsedtext.h ${CMAKE_CURRENT_LIST_DIR}/domain/elapsedtext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/recordingoutput.h ${CMAKE_CURRENT_LIST_DIR}/domain/recordingoutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/domain/outputpath.h ${CMAKE_CURRENT_LIST_DIR}/domain/outputpath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/nativerecorder.h ${CMAKE_CURRENT_LIST_DIR}/data/nativerecorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/recordingsessionstores.h ${CMAKE_CURRENT_LIST_DIR}/application/recordingsessionstores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/recordingelapsedprovider.h ${CMAKE_CURRENT_LIST_DIR}/application/recordingelapsedprovider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/elapsedtimermodel.h ${CMAKE_CURRENT_LIST_DIR}/application/elapsedtimermodel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/application/recordingcontroller.h ${CMAKE_CURRENT_LIST_DIR}/application/recordingcontroller.cpp
)
list(APPEND ORVANTA_QML_FILES features/recording/qml/ElapsedTimer.qml)
