set(_cfg ${CMAKE_CURRENT_LIST_DIR})
target_sources(${ORVANTA_TARGET} PRIVATE
    ${_cfg}/clearable.h ${_cfg}/hashing.h
    ${_cfg}/timestamp.h ${_cfg}/timestamp.cpp
    ${_cfg}/jsonread.h ${_cfg}/jsonread.cpp
    ${_cfg}/jsonwrite.h ${_cfg}/jsonwrite.cpp
    ${_cfg}/enums.h ${_cfg}/enums.cpp
    ${_cfg}/securityscopedbookmark.h ${_cfg}/securityscopedbookmark.cpp
    ${_cfg}/presenteridentity.h ${_cfg}/presenteridentity.cpp
    ${_cfg}/globalsettings.h ${_cfg}/globalsettings.cpp
    ${_cfg}/slot.h ${_cfg}/slot.cpp
    ${_cfg}/recordingpolicy.h ${_cfg}/recordingpolicy.cpp
    ${_cfg}/webcamplacement.h ${_cfg}/webcamplacement.cpp
    ${_cfg}/themetokens.h ${_cfg}/themetokens.cpp
    ${_cfg}/themeoverride.h ${_cfg}/themeoverride.cpp
    ${_cfg}/workspace.h ${_cfg}/workspace.cpp
    ${_cfg}/appconfig.h ${_cfg}/appconfig.cpp
    ${_cfg}/appfolders.h ${_cfg}/appfolders.cpp
    ${_cfg}/migrations.h ${_cfg}/migrations.cpp
    ${_cfg}/configrepo.h ${_cfg}/configrepo.cpp
)
find_package(nlohmann_json REQUIRED)
find_package(simdjson REQUIRED)
target_link_libraries(${ORVANTA_TARGET} PUBLIC nlohmann_json::nlohmann_json PRIVATE simdjson::simdjson)
