# What the settings screen shows and opens: the version from project(VERSION), and the project's web
# address (EDGEFALL_HOMEPAGE, top CMakeLists) the terms and privacy pages hang off when no copy is
# installed beside the game.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/scenes/SettingController.cpp TARGET_DIRECTORY edgefall_scenes
             APPEND PROPERTY COMPILE_DEFINITIONS
             EDGEFALL_VERSION="${PROJECT_VERSION}" EDGEFALL_HOMEPAGE="${EDGEFALL_HOMEPAGE}")
