# The program: frontend/main.cpp linked with the desktop host, beside the
# generated data folder in the build folder, with the program's resources
# (the start dialog's picture, the window icon) when the data generator
# makes them.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/frontend/main.cpp)
  return()
endif()
add_executable(tarvok ${CMAKE_SOURCE_DIR}/frontend/main.cpp)
target_include_directories(tarvok PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(tarvok PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
qor_link(tarvok qor_host_desktop)

# The resource table is made later in the configuration (with the tools),
# so it is linked once the whole top-level file has been read. The layer
# holds weak empty defaults of the table, which would keep an archive's
# member out of the link: the table goes in whole.
function(tarvok_link_resources)
  if(TARGET qor_program_resources)
    get_target_property(kind qor_program_resources TYPE)
    if(kind STREQUAL "OBJECT_LIBRARY")
      target_link_libraries(tarvok PRIVATE qor_program_resources)
    else()
      target_link_libraries(tarvok PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qor_program_resources>")
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvok_link_resources)
