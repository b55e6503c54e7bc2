# The lint reads the folders the data generator writes into the build
# folder, and runs the generator itself for its determinism checks.
target_compile_definitions(test_tools_datagen PRIVATE
  QOR_GENERATED_DATA_DIR="${CMAKE_BINARY_DIR}/data"
  QOR_GENERATED_TEST_DATA_DIR="${CMAKE_BINARY_DIR}/testdata"
  QOR_DATAGEN_PROGRAM="$<TARGET_FILE:datagen>")
if(TARGET game_data)
  add_dependencies(test_tools_datagen game_data)
endif()
target_link_libraries(test_tools_datagen PRIVATE PkgConfig::VORBISFILE)
