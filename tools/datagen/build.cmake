# The data generator: Cairo draws the pictures, FreeType renders the fonts
# from the DejaVu faces, libvorbisenc encodes the sounds and the music.
pkg_check_modules(CAIRO IMPORTED_TARGET cairo cairo-ft)
pkg_check_modules(FREETYPE2 IMPORTED_TARGET freetype2)

option(QOR_GENERATE_DATA "Generate the game's data folder during the build" ON)

if(NOT CAIRO_FOUND OR NOT FREETYPE2_FOUND)
  message(WARNING "datagen needs cairo and freetype2; the data folder is not generated")
  set_target_properties(datagen PROPERTIES EXCLUDE_FROM_ALL TRUE)
  return()
endif()
target_link_libraries(datagen PRIVATE PkgConfig::CAIRO PkgConfig::FREETYPE2 PkgConfig::VORBISENC)

# What the generated files depend on: the generator's own sources and the
# definitions it writes through (glyph tables, level records, the imaging
# kit's savers). The executable itself is not an input, so that a relink
# after a change elsewhere in the game library does not run it again.
file(GLOB DATAGEN_INPUTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tools/datagen/*.cpp ${CMAKE_SOURCE_DIR}/tools/datagen/*.h
     ${CMAKE_SOURCE_DIR}/engine/text/FontGlyphs.cpp
     ${CMAKE_SOURCE_DIR}/game/level/LevelFile.h ${CMAKE_SOURCE_DIR}/game/level/Alien.h
     ${CMAKE_SOURCE_DIR}/game/level/Paths.h
     ${CMAKE_SOURCE_DIR}/platform/imaging/*.cpp ${CMAKE_SOURCE_DIR}/platform/core/resources.h)
list(APPEND DATAGEN_INPUTS ${CMAKE_SOURCE_DIR}/tools/datagen/build.cmake)

# Sanitizer builds: the libraries the generator calls keep caches for the
# whole run, which the leak checker would report.
set(DATAGEN_ENV ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

# The program's resources: always made (small and fast), since the program
# links them.
set(DATAGEN_RESOURCES ${CMAKE_BINARY_DIR}/generated/program_resources.cpp)
add_custom_command(OUTPUT ${DATAGEN_RESOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${DATAGEN_ENV} $<TARGET_FILE:datagen> --resources ${DATAGEN_RESOURCES}
  DEPENDS ${DATAGEN_INPUTS}
  COMMENT "Generating the program's resources"
  VERBATIM)
add_library(qor_program_resources OBJECT ${DATAGEN_RESOURCES})
target_include_directories(qor_program_resources PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(qor_program_resources datagen)

if(QOR_GENERATE_DATA)
  set(DATAGEN_STAMP ${CMAKE_BINARY_DIR}/generated/data.stamp)
  add_custom_command(OUTPUT ${DATAGEN_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${DATAGEN_ENV} $<TARGET_FILE:datagen> --data ${CMAKE_BINARY_DIR}/data
            --testdata ${CMAKE_BINARY_DIR}/testdata --sheet ${CMAKE_BINARY_DIR}/contact-sheet.png
            --stamp ${DATAGEN_STAMP}
    DEPENDS ${DATAGEN_INPUTS}
    COMMENT "Generating the game's data folder"
    VERBATIM)
  add_custom_target(game_data ALL DEPENDS ${DATAGEN_STAMP})
  add_dependencies(game_data datagen)
endif()
