# The web process extension: a module that WebKit loads into each web process from the folder
# "web-extensions" beside the program file (in the build tree and in the installed program folder).
pkg_check_modules(WEBKIT_EXTENSION REQUIRED IMPORTED_TARGET webkit2gtk-web-extension-4.1)
add_library(tarnvale_web_extension MODULE "${CMAKE_CURRENT_SOURCE_DIR}/src/web_extension/memory_release_extension.cpp")
target_include_directories(tarnvale_web_extension PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
target_link_libraries(tarnvale_web_extension PRIVATE PkgConfig::WEBKIT_EXTENSION)
set_target_properties(tarnvale_web_extension PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/web-extensions"
  C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
tarnvale_strict(tarnvale_web_extension)
# The program is of no use without it: building the program builds the extension.
cmake_language(DEFER CALL add_dependencies tarnvale tarnvale_web_extension)
install(TARGETS tarnvale_web_extension LIBRARY DESTINATION "${tarnvale_program_folder}/web-extensions")
